#pragma once
// What the fuzz targets share: a check that ends the run with a message, and a check that
// the simulated host found nothing amiss (it reports through the test framework, which no
// test runs inside a fuzz target).
#include <string>

namespace kesp::test {

// Aborts with the message unless the condition holds.
void require(bool holds, const std::string& what);
// Aborts when the simulated host or the stand-in graphics library recorded a failure.
void requireHostContent();

}  // namespace kesp::test
