#pragma once
// A named map property's value: an integer, a float or an owned text.
#include <cstdint>

namespace kesp {

enum PropertyType : uint32_t { kPropertyInt = 0, kPropertyFloat = 1, kPropertyText = 2 };

struct MapProperty {
    uint32_t type;
    union {
        int32_t intValue;
        float floatValue;
        char* textValue;  // heap copy owned by the property
    };
};
// Two 32-bit fields in the 32-bit library; a native 64-bit build widens the value to a pointer.
#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(MapProperty) == 8);
#endif

}  // namespace kesp
