#pragma once
// The ordered map of named properties: a handle of two 32-bit fields, a pointer to the
// map's head node and the element count. It sits inside the Layer record (which
// viewports read by position), so its size is fixed at 8 bytes.
#include <cstdint>

namespace kesp {

struct PropertyNode;

struct PropertyMap {
    PropertyNode* head;
    uint32_t count;
};
static_assert(sizeof(PropertyMap) == 8);

}  // namespace kesp

namespace kesp {

PropertyMap* createPropertyMap();
void clearProperties(PropertyMap& map);
void destroyPropertyMap(PropertyMap* map);

}  // namespace kesp
