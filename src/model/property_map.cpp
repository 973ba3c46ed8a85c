#include "model/property_map.h"

#include <cstdlib>

#include "model/map_property.h"

namespace kesp {

// Nodes of the ordered map, in name order.
struct PropertyNode {
    PropertyNode* next;
    char* name;
    MapProperty value;
};

PropertyMap* createPropertyMap() { return new PropertyMap{nullptr, 0}; }

void clearProperties(PropertyMap& map) {
    for (PropertyNode* node = map.head; node;) {
        PropertyNode* next = node->next;
        if (node->value.type == kPropertyText) std::free(node->value.textValue);
        std::free(node->name);
        delete node;
        node = next;
    }
    map.head = nullptr;
    map.count = 0;
}

void destroyPropertyMap(PropertyMap* map) {
    if (!map) return;
    clearProperties(*map);
    delete map;
}

}  // namespace kesp
