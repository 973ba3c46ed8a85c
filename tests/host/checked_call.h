#pragma once
// Calls into the library through a thunk that checks the stack pointer afterwards, so a
// routine or export with the wrong calling convention fails its test at the call.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

extern "C" uint32_t kespCallStdcall(const void* fn, const uint32_t* args, uint32_t count,
                                    int32_t* stackDelta);

namespace kesp::test {

template <class T>
uint32_t toWord(T value) {
    static_assert(sizeof(T) <= 4, "every argument is one 32-bit slot");
    uint32_t word = 0;
    if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        word = static_cast<uint32_t>(static_cast<int32_t>(value));
    } else {
        std::memcpy(&word, &value, sizeof value);
    }
    return word;
}

template <class... Args>
uint32_t callStdcall(const void* fn, Args... args) {
    const uint32_t words[sizeof...(Args) + 1] = {toWord(args)..., 0};
    int32_t delta = 0;
    const uint32_t result = kespCallStdcall(fn, words, sizeof...(Args), &delta);
    EXPECT_EQ(delta, 0) << "callee left the stack " << delta << " bytes off";
    return result;
}

}  // namespace kesp::test
