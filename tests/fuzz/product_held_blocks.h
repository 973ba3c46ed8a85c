#pragma once
// Ends a fuzz run when an input leaves the product holding memory it did not hold before the
// input: a leak (nothing points to the blocks) or memory kept (something still points to
// them: a cache or list that grows with every input). Only the product's own blocks count
// (tests/host/product_heap.h), so what the fuzzer, its threads and the test program allocate
// meanwhile cannot disturb the count. LeakSanitizer, where leak detection is on, tells the
// two apart and prints where a leaked block was allocated.
#include "tests/host/product_heap.h"

namespace kesp::test {

// Aborts, saying which of the two it is, when the product holds more blocks or bytes than
// `before`; `since` names the moment the product should have given them back.
void requireNothingHeldSince(const ProductBlocks& before, const char* since);

}  // namespace kesp::test
