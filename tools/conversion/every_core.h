#pragma once
// Independent work done on every core the machine has: pieces that each thread takes in turn
// until none is left, the caller's thread among them; or two tasks, one beside the other.
// With one core (JavaScript has no threads), or where the system starts no more threads, the
// caller does what is left in order. The first exception the work throws is thrown again once
// every thread has ended.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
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
    threads.reserve(helpers);
    for (size_t i = 1; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads started, the caller's among them, take every piece
        }
    }
    work();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

// Runs `background` on a thread of its own while the caller runs `foreground`, and returns
// once both are done. Each may itself work on every core: the machine shares its cores
// between them, so that neither leaves a core idle while the other still has work.
template <class Background, class Foreground>
void besideEachOther(Background&& background, Foreground&& foreground) {
    std::exception_ptr failure;
    std::thread thread;
    if (coreCount() > 1) {
        try {
            thread = std::thread([&] {
                try {
                    background();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // no thread to be had: the two run one after the other below
        }
    }
    if (!thread.joinable()) {
        foreground();
        background();
        return;
    }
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
