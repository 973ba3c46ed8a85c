#pragma once
// Failure sweeps: an operation runs again and again on the same starting map, the Nth of
// the product's allocations failing in run N (tests/host/product_heap.h), until a run
// meets no failure. After every run the map must hold its invariants and agree with the
// reader by byte position, hold nothing more once destroyed (live bytes, surfaces, locks,
// input files), and be either what the operation makes of it without failures or what it
// was before (with the triggers a refused operation raises), or a partial state the
// operation defines.
#include <functional>
#include <vector>

#include "tests/host/fake_surface_object.h"
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {

struct SweepRig {
    MapFileHost files;  // a created map object: every block, custom tileset origin
    SimHost& host = files.host;
    FakeSurfaceObject surfaces{files.host};
    bool instance = true;  // whether the host holds a created instance
};

struct SweepCase {
    const char* operation;
    std::function<void(SweepRig&)> setUp;
    std::function<void(SweepRig&)> run;
    // What a refused run raises; the map and files are then as they were before.
    std::vector<int32_t> raisedWhenRefused = {};
    // An operation that leaves this state, from the same start, may be all a run achieves.
    std::function<void(SweepRig&)> partial = nullptr;
    // A load that raises "Loading file failed" may leave any map that holds the invariants.
    bool isLoad = false;
    // What the files an operation writes hold, when it writes any.
    std::function<std::string(SweepRig&)> files = nullptr;
};

// Sweeps the case's failure points; returns how many there were (the allocations of a run
// without failures).
int sweepFailures(const SweepCase& c);

}  // namespace kesp::test
