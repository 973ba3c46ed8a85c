/*
 * Folds any number of generator steps into one multiply-add by repeated squaring, and holds the
 * generator that the whole process shares.
 */
#include "model/random_generator.h"

namespace kesp {

RandomJump RandomJump::over(uint64_t steps) {
    // Square-and-multiply over the affine map s -> s * a + c (mod 2^32).
    RandomJump result;
    RandomJump power{RandomGenerator::kMultiplier, RandomGenerator::kIncrement};
    while (steps) {
        // Applies result first, then power: for 3 steps, one step followed by a two-step jump.
        if (steps & 1) result = {result.multiplier * power.multiplier,
                                 result.increment * power.multiplier + power.increment};
        power = {power.multiplier * power.multiplier, power.increment * power.multiplier + power.increment};
        steps >>= 1;
    }
    return result;
}

namespace {
constinit RandomGenerator generator;
}  // namespace

RandomGenerator& processRandom() { return generator; }

}  // namespace kesp
