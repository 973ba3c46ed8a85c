#pragma once
// The value objects that carry property values between the host and the library. The host
// calls them through their virtual tables and releases them itself, so their tables follow
// the host compiler's object model: one deleting-destructor slot, then release, copy, equals
// and classId, all thiscall. The tables are built by hand; GCC's own would not match.
#include <cstddef>
#include <cstdint>

#include "platform/calling_conventions.h"

namespace kesp {

struct PropValue;

struct PropValueTable {
    // Destroys the object; frees its storage when bit 0 of flags is set. Returns the object.
    PropValue*(KESP_THISCALL* deletingDestructor)(PropValue* self, uint32_t flags);
    void(KESP_THISCALL* release)(PropValue* self);
    PropValue*(KESP_THISCALL* copy)(PropValue* self);
    int32_t(KESP_THISCALL* equals)(PropValue* self, PropValue* other);
    uint32_t(KESP_THISCALL* classId)(PropValue* self);
};

struct PropValue {
    const PropValueTable* table;
};

// Each class starts with the table pointer, so an object is reached from its PropValue
// header and back by reinterpret_cast.
struct PropDWordValue {
    PropValue header;
    uint32_t value;
};
struct PropSizeValue {
    PropValue header;
    int32_t width;
    int32_t height;
};
struct PropDataValue {
    PropValue header;
    uint32_t size;
    uint8_t* data;  // null when size is 0
};
static_assert(sizeof(PropDWordValue) == 8 && offsetof(PropDWordValue, value) == 4);
static_assert(sizeof(PropSizeValue) == 12 && offsetof(PropSizeValue, height) == 8);
static_assert(sizeof(PropDataValue) == 12 && offsetof(PropDataValue, data) == 8);

template <class T>
T* valueAs(PropValue* v) {
    return reinterpret_cast<T*>(v);
}

constexpr uint32_t kDWordValueClass = 0x44575244;  // "DWRD"
constexpr uint32_t kSizeValueClass = 0x53495A45;   // "SIZE"
constexpr uint32_t kDataValueClass = 0x44415441;   // "DATA"

// New objects on the library's heap, or null when it is exhausted. A data value whose block
// cannot be allocated is released and null returned.
PropValue* newDWordValue(uint32_t value);
PropValue* newSizeValue(int32_t width, int32_t height);
PropValue* newDataValue(const uint8_t* bytes, uint32_t size);

}  // namespace kesp
