#pragma once
// The ordered map of named properties. Names are 8-bit texts ordered as byte strings:
// unsigned bytes, a prefix before the longer name. The map is a height-balanced binary
// search tree; its handle, the root node and the element count, sits inside the Layer
// record (which viewports read by position), so its size is fixed at 8 bytes.
#include <cstdint>

#include "model/map_property.h"

namespace kesp {

struct PropertyNode {
    PropertyNode* left;
    PropertyNode* right;
    int32_t height;
    MapProperty value;
    // The name is stored right after the node, in the same allocation.
    const char* name() const { return reinterpret_cast<const char*>(this + 1); }
};

struct PropertyMap {
    PropertyNode* root;
    uint32_t count;
};
// A native 64-bit build of the map core widens the root pointer and the handle with it.
#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(PropertyMap) == 8);
#endif

PropertyMap* createPropertyMap();  // null when memory cannot be had
void destroyPropertyMap(PropertyMap* map);

// Stores a copy of value under name, replacing any property of that name (and freeing its
// text). Text values are copied. False only when memory ran out; the map is then unchanged.
bool setProperty(PropertyMap& map, const char* name, const MapProperty& value);
// Stores a copy of value only when name is not present yet. False only when memory ran out.
bool insertPropertyIfAbsent(PropertyMap& map, const char* name, const MapProperty& value);
// Removes the property of that name, if any; true when one was removed.
bool removeProperty(PropertyMap& map, const char* name);
void clearProperties(PropertyMap& map);

// The property of exactly that name, or null.
const MapProperty* findProperty(const PropertyMap& map, const char* name);

// In-order traversal: the first node, and the node after a given one (null past the last).
// A node stays valid until its property is removed.
const PropertyNode* firstProperty(const PropertyMap& map);
const PropertyNode* nextProperty(const PropertyMap& map, const PropertyNode* node);

}  // namespace kesp
