#pragma once
// Reading and writing fields of records that other modules own (the host's run header and
// services records, viewport and Surface object records) by byte position. The copies make
// no assumption about the alignment of the host's memory.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kesp {

template <class T>
T readField(const void* record, size_t position) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + position, sizeof value);
    return value;
}

// T may be a pointer: the field then is the pointer itself, not what it points at.
template <class T>
void writeField(void* record, size_t position, T value) {
    std::memcpy(static_cast<uint8_t*>(record) + position, &value, sizeof(T));  // NOLINT(bugprone-sizeof-expression)
}

}  // namespace kesp
