// Every benchmark run says how its code ran: natively, or under qemu's user-mode emulator,
// whose times are not results. A 32-bit program on this machine runs natively unless that
// emulator is registered for 32-bit programs, which then takes every one of them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

std::string execution() {
    if (sizeof(void*) != 4) return "native";
    std::ifstream registration("/proc/sys/fs/binfmt_misc/qemu-i386");
    std::string state;
    return registration >> state && state == "enabled" ? "emulated (qemu-i386 user mode): times are not results"
                                                       : "native";
}

const bool kAdded = [] {
    benchmark::AddCustomContext("execution", execution());
    return true;
}();

}  // namespace
