#include "model/property_iteration.h"

#include <cstdlib>
#include <cstring>

namespace kesp {

bool visitPropertyNames(PropertyMap& map, PropertyNameVisitor visit, void* context) {
    // An empty map ends here, since malloc(0) may return null and would then pass for a failed
    // allocation.
    if (map.count == 0) return true;
    // Every name already lives in its own allocation, so the sum cannot overflow.
    size_t total = 0;
    for (const PropertyNode* n = firstProperty(map); n; n = nextProperty(map, n))
        total += std::strlen(n->name()) + 1;
    char* names = static_cast<char*>(std::malloc(total));
    if (!names) return false;
    char* end = names;
    for (const PropertyNode* n = firstProperty(map); n; n = nextProperty(map, n)) {
        const size_t size = std::strlen(n->name()) + 1;
        std::memcpy(end, n->name(), size);
        end += size;
    }
    // The names lie end to end with their terminators: "a" and "bc" fill 5 bytes and start at
    // offsets 0 and 2. Each is looked up again because an earlier callback may have removed it.
    for (const char* name = names; name != end; name += std::strlen(name) + 1)
        if (findProperty(map, name)) visit(context, name);
    std::free(names);
    return true;
}

}  // namespace kesp
