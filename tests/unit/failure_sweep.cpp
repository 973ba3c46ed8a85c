/*
 * Runs one operation repeatedly from a fresh start, each time with a later allocation failing, and
 * judges what is left behind. Two runs without failures come first where they apply: one records
 * the start state and the finished state, the other the partial state. Each later run's outcome, a
 * text description plus the triggers raised, is compared with those. Set-up and description stay
 * outside the armed scope, so only the operation's own allocations are counted.
 */
#include "tests/unit/failure_sweep.h"

#include <optional>
#include <ostream>
#include <string>

#include "tests/host/graphics_substitute.h"
#include "tests/host/map_invariants.h"
#include "tests/host/reference_reader.h"
#include "tests/host/product_heap.h"
#include "tests/unit/map_description.h"

// From AddressSanitizer's allocator interface (this compiler ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace kesp::test {
namespace {

struct Outcome {
    std::string state;
    std::vector<int32_t> raised;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << o.state << "raised:";
    for (int32_t id : o.raised) out << " " << id;
    return out << "\n";
}

std::string describeRig(SweepRig& rig, const SweepCase& c) {
    std::string state;
    if (rig.instance) {
        state = describeMap(rig.host.record());
    } else {
        state = "no instance\n";
        // A refused creation holds nothing, whether or not the host destroys the record.
        if (const MapObject* m = rig.host.map();
            m && (m->exprFetch || m->viewports || m->layers || m->tilesets || m->mapProperties))
            state += "a refused creation keeps memory\n";
    }
    if (c.files) state += c.files(rig);
    return state;
}

// The outcome of one run from a fresh start, the failAt-th allocation failing (0: none).
Outcome runOnce(const SweepCase& c, const std::function<void(SweepRig&)>& operation, int failAt, bool& failed,
                Outcome* start = nullptr) {
    SweepRig rig;
    c.setUp(rig);
    // The start is given the triggers of a refusal, so a run that was refused and left the map
    // alone compares equal to it.
    if (start) *start = Outcome{describeRig(rig, c), c.raisedWhenRefused};
    // Set-up may have raised triggers of its own; only those of the operation are to be compared.
    rig.host.raised.clear();
    {
        const AllocationFaults faults(failAt);
        operation(rig);
        failed = faults.failed();
    }
    if (rig.instance) {
        EXPECT_EQ(brokenInvariant(rig.host.record()), "");
        EXPECT_EQ(readerDisagreement(rig.host), "");
    }
    return Outcome{describeRig(rig, c), rig.host.raised};
}

// The member initialisers take the readings, so constructing a Held is the measurement. The byte
// count covers the whole process, the test's own strings included.
struct Held {
    size_t bytes = __sanitizer_get_current_allocated_bytes();
    int32_t surfaces = kespSubstituteLiveSurfaces();
    int32_t inputFiles = kespSubstituteLiveInputFiles();
    int32_t locks = kespSubstituteOpenLocks();
    bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << h.bytes << " bytes, " << h.surfaces << " surfaces, " << h.inputFiles << " input files, " << h.locks
               << " locks";
}

// Failures the running test has recorded so far.
int failuresSoFar() {
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i) failures += result->GetTestPartResult(i).failed();
    return failures;
}

}  // namespace

int sweepFailures(const SweepCase& c) {
    const int failuresBefore = failuresSoFar();
    bool failed = false;
    Outcome unchanged;
    const Outcome complete = runOnce(c, c.run, 0, failed, &unchanged);
    // With start and finished state equal, a run that did nothing would pass as done.
    EXPECT_NE(complete, unchanged) << "the operation changes nothing: the sweep would prove nothing";
    std::optional<Outcome> partial;
    if (c.partial) partial = runOnce(c, c.partial, 0, failed);

    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(testing::Message() << c.operation << ", allocation " << failAt << " failing");
        // Taken after the trace message is built and before the inner block. That block ends
        // before the second reading, so the rig and the strings of the outcome are gone by then
        // and do not count as held.
        const Held before;
        {
            const Outcome got = runOnce(c, c.run, failAt, failed);
            if (!failed) {
                EXPECT_EQ(got, complete);
            } else if (!(c.isLoad && got.raised == std::vector<int32_t>{condition::kLoadingFileFailed})) {
                EXPECT_TRUE(got == complete || got == unchanged || (partial && got == *partial))
                    << "neither done, nor undone, nor the partial state:\n"
                    << got << "done:\n"
                    << complete << "before:\n"
                    << unchanged;
            }
        }
        EXPECT_EQ(Held(), before) << "held after the run";
        // The first run that meets no failure ends the sweep: with three allocations, runs 1 to 3
        // fail one each, run 4 meets none and 3 is returned. A failed expectation ends it early
        // with a smaller number.
        if (failuresSoFar() > failuresBefore || !failed) return failAt - 1;
    }
}

}  // namespace kesp::test
