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
static_assert(sizeof(MapProperty) == 8);

}  // namespace kesp
