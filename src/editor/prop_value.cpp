// The three value classes. Objects and data blocks live on the C heap: release and the
// deleting destructor free them from there, whoever calls them.
#include "editor/prop_value.h"

#include <cstdlib>
#include <cstring>

namespace kesp {
namespace {

template <class T>
T* allocateValue(const PropValueTable* table) {
    // Zeroed memory makes a new data value a valid empty one, with size 0 and no block, before its
    // bytes are allocated.
    T* v = static_cast<T*>(std::calloc(1, sizeof(T)));
    if (v) v->header.table = table;
    return v;
}

PropValue* KESP_THISCALL destroyPlain(PropValue* self, uint32_t flags) {
    if (flags & 1) std::free(self);
    return self;
}
void KESP_THISCALL releasePlain(PropValue* self) { destroyPlain(self, 1); }

// Frees the block first, since destroyPlain may free the object that points to it. Clearing the
// fields matters when bit 0 of flags is clear: the object's storage then stays, and a later
// release must not free the block twice.
PropValue* KESP_THISCALL destroyData(PropValue* self, uint32_t flags) {
    auto* v = valueAs<PropDataValue>(self);
    std::free(v->data);
    v->data = nullptr;
    v->size = 0;
    return destroyPlain(self, flags);
}
void KESP_THISCALL releaseData(PropValue* self) { destroyData(self, 1); }

PropValue* KESP_THISCALL copyDWord(PropValue* self) {
    return newDWordValue(valueAs<PropDWordValue>(self)->value);
}
PropValue* KESP_THISCALL copySize(PropValue* self) {
    auto* v = valueAs<PropSizeValue>(self);
    return newSizeValue(v->width, v->height);
}
// Declared ahead because copyData needs the table and the table needs copyData.
extern const PropValueTable kDataTable;
PropValue* KESP_THISCALL copyData(PropValue* self) {
    auto* v = valueAs<PropDataValue>(self);
    auto* c = allocateValue<PropDataValue>(&kDataTable);
    // Null means that the object itself could not be had; a missing block gives an empty copy
    // instead, unlike in newDataValue.
    if (!c) return nullptr;
    // A copy whose block cannot be had keeps the count 0.
    c->data = v->size && v->data ? static_cast<uint8_t*>(std::malloc(v->size)) : nullptr;
    if (c->data) {
        std::memcpy(c->data, v->data, v->size);
        c->size = v->size;
    }
    return &c->header;
}

// Here and in the two functions below the cast of other is unchecked, so both values must be of
// the same class.
int32_t KESP_THISCALL equalsDWord(PropValue* self, PropValue* other) {
    return valueAs<PropDWordValue>(self)->value == valueAs<PropDWordValue>(other)->value;
}
int32_t KESP_THISCALL equalsSize(PropValue* self, PropValue* other) {
    auto* a = valueAs<PropSizeValue>(self);
    auto* b = valueAs<PropSizeValue>(other);
    return a->width == b->width && a->height == b->height;
}
int32_t KESP_THISCALL equalsData(PropValue* self, PropValue* other) {
    auto* a = valueAs<PropDataValue>(self);
    auto* b = valueAs<PropDataValue>(other);
    if (a->size != b->size) return 0;
    // Two empty values are equal whatever their pointers, so this comes before the null checks.
    if (a->size == 0) return 1;
    return a->data && b->data && std::memcmp(a->data, b->data, a->size) == 0;
}

uint32_t KESP_THISCALL classDWord(PropValue*) { return kDWordValueClass; }
uint32_t KESP_THISCALL classSize(PropValue*) { return kSizeValueClass; }
uint32_t KESP_THISCALL classData(PropValue*) { return kDataValueClass; }

// Entries follow the slot order of PropValueTable. The first two classes own no block and share
// the plain destructor and release.
const PropValueTable kDWordTable{destroyPlain, releasePlain, copyDWord, equalsDWord, classDWord};
const PropValueTable kSizeTable{destroyPlain, releasePlain, copySize, equalsSize, classSize};
const PropValueTable kDataTable{destroyData, releaseData, copyData, equalsData, classData};

}  // namespace

PropValue* newDWordValue(uint32_t value) {
    auto* v = allocateValue<PropDWordValue>(&kDWordTable);
    if (!v) return nullptr;
    v->value = value;
    return &v->header;
}

PropValue* newSizeValue(int32_t width, int32_t height) {
    auto* v = allocateValue<PropSizeValue>(&kSizeTable);
    if (!v) return nullptr;
    v->width = width;
    v->height = height;
    return &v->header;
}

PropValue* newDataValue(const uint8_t* bytes, uint32_t size) {
    auto* v = allocateValue<PropDataValue>(&kDataTable);
    if (!v) return nullptr;
    // malloc(0) may return null, which the check below would take for exhausted memory.
    if (size == 0) return &v->header;
    v->data = static_cast<uint8_t*>(std::malloc(size));
    if (!v->data) {
        // The block is null here, so this frees just the object.
        releaseData(&v->header);
        return nullptr;
    }
    std::memcpy(v->data, bytes, size);
    v->size = size;
    return &v->header;
}

}  // namespace kesp
