#pragma once
// The map's plain records, one at a time, on the C heap: made with malloc and ended with
// free, as every other block of the map is. An allocation that fails gives nullptr, and the
// library needs none of the C++ runtime's allocation functions, whose no-throw forms reach
// its exception machinery, the unwinder and the thread support they take with them.
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace kesp {

template <class T, class... Args>
T* newPlain(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "a plain record needs no destructor");
    void* memory = std::malloc(sizeof(T));
    return memory ? ::new (memory) T{std::forward<Args>(args)...} : nullptr;
}

template <class T>
void deletePlain(T* record) {
    static_assert(std::is_trivially_destructible_v<T>, "a plain record needs no destructor");
    std::free(record);
}

}  // namespace kesp
