#pragma once
// Walking the property map while the walk's own callback may change it. The names are
// copied first, in name order, into a block owned by the walk; each name is handed to the
// callback only if its property is still present when its turn comes. So the walk never
// touches a removed entry, properties added during the walk are not visited, and the name
// handed out stays valid until the walk returns, whatever the callback removes.
#include "model/property_map.h"

namespace kesp {

using PropertyNameVisitor = void (*)(void* context, const char* name);

// False when the copy of the names could not be allocated (nothing is visited then).
bool visitPropertyNames(PropertyMap& map, PropertyNameVisitor visit, void* context);

}  // namespace kesp
