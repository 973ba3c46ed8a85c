#pragma once
// The map's pseudo-random numbers: a 32-bit linear congruential state that starts at 1 when
// the process starts and is never reseeded, so a game draws the same sequence on every run.
#include <cstdint>

namespace kesp {

struct RandomGenerator {
    uint32_t state = 1;

    // Advances the state once and yields a number from 0 to 32767.
    uint32_t next() {
        state = state * kMultiplier + kIncrement;
        return drawOf(state);
    }

    static constexpr uint32_t kMultiplier = 214013;
    static constexpr uint32_t kIncrement = 2531011;
    static uint32_t drawOf(uint32_t state) { return (state >> 16) & 0x7FFF; }
};

// The state after `steps` draws, as one multiply-add: lets a loop visit cells in memory
// order while each cell still receives the draw its position in the sequence gives it.
struct RandomJump {
    uint32_t multiplier = 1;
    uint32_t increment = 0;

    static RandomJump over(uint64_t steps);
    uint32_t apply(uint32_t state) const { return state * multiplier + increment; }
};

// The one generator of the process, shared by placement and sub-layer randomising.
RandomGenerator& processRandom();

}  // namespace kesp
