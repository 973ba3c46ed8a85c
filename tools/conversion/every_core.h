#pragma once
// Independent work done on every core the machine has: pieces that each thread takes in turn
// until none is left, the caller's thread among them; or two tasks, one beside the other.
// With one core (JavaScript has no threads), the caller does everything in order. The first
// exception the work throws is thrown again once every thread has ended.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kesp::tool {

inline size_t coreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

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
    const size_t helpers = std::min(coreCount(), count);
    std::vector<std::thread> threads;
    for (size_t i = 1; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

// Runs `background` on a thread of its own while the caller runs `foreground`, and returns
// once both are done. Each may itself work on every core: the machine shares its cores
// between them, so that neither leaves a core idle while the other still has work.
template <class Background, class Foreground>
void besideEachOther(Background&& background, Foreground&& foreground) {
    if (coreCount() == 1) {
        foreground();
        background();
        return;
    }
    std::exception_ptr failure;
    std::thread thread([&] {
        try {
            background();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    try {
        foreground();
    } catch (...) {
        thread.join();
        throw;
    }
    thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kesp::tool
