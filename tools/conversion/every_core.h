#pragma once
// Independent pieces of work done on every core the machine has: each thread takes the next
// piece until none is left, the caller's thread among them. With one core (JavaScript has no
// threads), the caller does them all in order. The first exception a piece throws is thrown
// again once every thread has ended.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kesp::tool {

template <class Piece>
void onEveryCore(size_t count, Piece&& piece) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                piece(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    std::vector<std::thread> threads;
    for (size_t i = 1; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kesp::tool
