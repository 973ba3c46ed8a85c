/*
 * Turns a broken expectation into an abort, which the fuzzer reports as a crash: require does so
 * directly, requireHostContent for gtest failures recorded outside a running test, which would
 * otherwise go unnoticed.
 */
#include "tests/fuzz/fuzz_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace kesp::test {

void require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::abort();
}

void requireHostContent() {
    const testing::TestResult& result = testing::UnitTest::GetInstance()->ad_hoc_test_result();
    for (int i = 0; i < result.total_part_count(); ++i)
        require(!result.GetTestPartResult(i).failed(),
                std::string("the simulated host: ") + result.GetTestPartResult(i).message());
}

}  // namespace kesp::test
