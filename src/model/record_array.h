#pragma once
// The array record that other modules read by position: three pointers (first element,
// one past the last, end of the reserved storage), elements back to back. Elements are
// plain records that own their resources by pointer, so moving them is a byte copy and
// never duplicates or releases what they own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace kesp {

template <class T>
struct RecordArray {
    T* first;
    T* last;
    T* endOfStorage;
};

template <class T>
[[gnu::always_inline]] inline uint32_t arrayCount(const RecordArray<T>& a) {
    return static_cast<uint32_t>(a.last - a.first);
}

// Element at index, or null when index (unsigned) is not below the count. Always inline: an
// access of the host's calls, a compare and an add. An element is never null, so that the
// caller's test for null is the bounds test itself, not a second one.
template <class T>
[[gnu::always_inline]] inline T* arrayAt(const RecordArray<T>& a, uint32_t index) {
    if (index >= arrayCount(a)) return nullptr;
    T* element = a.first + index;
    if (!element) __builtin_unreachable();
    return element;
}

template <class T>
void arrayInitEmpty(RecordArray<T>& a) {
    a.first = a.last = a.endOfStorage = nullptr;
}

// Makes room for one more element; false when memory cannot be had (the array is unchanged).
template <class T>
bool arrayReserveOneMore(RecordArray<T>& a) {
    static_assert(std::is_trivially_copyable_v<T>, "records move as bytes");
    if (a.last != a.endOfStorage) return true;
    const uint32_t count = arrayCount(a);
    const uint32_t capacity = count < 4 ? 4 : count + count / 2;
    if (capacity > UINT32_MAX / sizeof(T)) return false;
    void* grown = std::realloc(a.first, static_cast<size_t>(capacity) * sizeof(T));
    if (!grown) return false;
    a.first = static_cast<T*>(grown);
    a.last = a.first + count;
    a.endOfStorage = a.first + capacity;
    return true;
}

// Inserts a copy of value at index (clamped to the count); returns the new element or null.
template <class T>
T* arrayInsert(RecordArray<T>& a, uint32_t index, const T& value) {
    if (!arrayReserveOneMore(a)) return nullptr;
    const uint32_t count = arrayCount(a);
    if (index > count) index = count;
    std::memmove(static_cast<void*>(a.first + index + 1), a.first + index,
                 (count - index) * sizeof(T));
    std::memcpy(static_cast<void*>(a.first + index), &value, sizeof(T));
    ++a.last;
    return a.first + index;
}

template <class T>
T* arrayAppend(RecordArray<T>& a, const T& value) {
    return arrayInsert(a, arrayCount(a), value);
}

// Removes the element at index without destroying it (the caller has released what it owns).
template <class T>
void arrayRemove(RecordArray<T>& a, uint32_t index) {
    const uint32_t count = arrayCount(a);
    if (index >= count) return;
    std::memmove(static_cast<void*>(a.first + index), a.first + index + 1,
                 (count - index - 1) * sizeof(T));
    --a.last;
}

// Frees the storage; the elements must have been released already.
template <class T>
void arrayFreeStorage(RecordArray<T>& a) {
    std::free(a.first);
    arrayInitEmpty(a);
}

}  // namespace kesp
