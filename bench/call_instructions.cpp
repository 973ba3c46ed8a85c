// The instructions a host call executes, against its floor's (bench/host_call_shapes.h): each
// shape's routine and its floor called once, single-stepped by the processor's trap flag, one
// trap per instruction executed. The count is exact and the same on any machine, under an
// emulator too, so where the kernel runs no 32-bit code it stands in for the time that
// bench/host_call_bench.cpp measures, which counts only natively. Built with the flags Kesp.dll
// is built with.
#include <signal.h>

#include <cstdio>

#include "bench/host_call_shapes.h"

namespace kesp::bench {
namespace {

volatile uint32_t gSteps = 0;

void onStep(int, siginfo_t*, void*) { gSteps = gSteps + 1; }

// The trap flag (bit 8 of EFLAGS): set, every instruction that follows raises SIGTRAP.
[[gnu::always_inline]] inline void startStepping() { asm volatile("pushfl\n\torl $0x100, (%%esp)\n\tpopfl" ::: "memory", "cc"); }
[[gnu::always_inline]] inline void stopStepping() { asm volatile("pushfl\n\tandl $~0x100, (%%esp)\n\tpopfl" ::: "memory", "cc"); }

template <class Call>
uint32_t stepsOf(Call&& call) {
    gSteps = 0;
    startStepping();
    call();
    stopStepping();
    return gSteps;
}

int run() {
    struct sigaction step {};
    step.sa_sigaction = onStep;
    step.sa_flags = SA_SIGINFO;
    if (sigaction(SIGTRAP, &step, nullptr) != 0) return 1;
    // What stepping itself costs: subtracted from both sides.
    const uint32_t bare = stepsOf([] {});
    std::printf("%-40s %10s %10s %8s\n", "shape/routine", "routine", "floor", "ratio");
    for (size_t i = 0; i < kShapeCount; ++i) {
        const Shape& shape = kShapes[i];
        BenchHost host;
        prepareParameters(host, shape);
        MapObject* const map = host.map;
        uint32_t real, floor;
        if (shape.kind == Kind::kExpression) {
            Expression volatile routine = host.expression(shape.id);
            Expression volatile floorRoutine = shape.expressionFloor;
            routine(map, 7);  // lazy bindings resolved before counting
            floorRoutine(map, 7);
            real = stepsOf([&] { routine(map, 7); }) - bare;
            floor = stepsOf([&] { floorRoutine(map, 7); }) - bare;
        } else {
            Action volatile routine = shape.kind == Kind::kAction ? host.action(shape.id) : host.condition(shape.id);
            Action volatile floorRoutine = shape.actionFloor;
            routine(map, shape.value1, 0);
            floorRoutine(map, shape.value1, 0);
            real = stepsOf([&] { routine(map, shape.value1, 0); }) - bare;
            floor = stepsOf([&] { floorRoutine(map, shape.value1, 0); }) - bare;
        }
        std::printf("%-40s %10u %10u %8.2f\n", shape.name, real, floor, static_cast<double>(real) / floor);
    }
    return 0;
}

}  // namespace
}  // namespace kesp::bench

int main() { return kesp::bench::run(); }
