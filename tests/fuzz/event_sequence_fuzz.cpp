// libFuzzer target: event sequences. Actions, conditions and expressions called in any order
// through the simulated host, each parameter hostile: extreme integers, float bit patterns
// (NaN, infinities, denormals), empty and 5,000-character texts, characters above U+00FF,
// no object or the wrong one. Events that run inside a trigger make calls of their own.
// After every call the map object holds its invariants and the reader by byte position
// agrees with the expressions; loads and saves raise exactly one of their triggers; an
// input leaves the product holding no block it did not hold before, once the object is
// destroyed.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "model/random_generator.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/product_held_blocks.h"
#include "tests/host/fake_surface_object.h"
#include "tests/host/graphics_substitute.h"
#include "tests/host/map_invariants.h"
#include "tests/host/png_writer.h"
#include "tests/host/reference_reader.h"

namespace {

using namespace kesp;
using namespace kesp::test;

constexpr int32_t kNumbers[] = {
    0, 1, -1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 31, 100, 200, 255, 256, -255, -256, 0x7FFF, 0x8000, 65535, 65536, -65536,
    INT32_MAX, INT32_MIN,
    // Floats, by their bits: 1.0, 0.5, -1.5, 1e30, a denormal, the largest, NaN, -NaN, infinities.
    0x3F800000, 0x3F000000, static_cast<int32_t>(0xBFC00000), 0x7149F2CA, 0x00000001, 0x7F7FFFFF, 0x7FC00000,
    static_cast<int32_t>(0xFFC00000), 0x7F800000, static_cast<int32_t>(0xFF800000)};

const std::u16string kTexts[] = {u"",
                                 u"a",
                                 u"hp",
                                 u"name",
                                 u" 42abc",
                                 u"1e3x",
                                 u"map.kmap",
                                 u"other.kmap",
                                 u"tiles.png",
                                 u"missing.png",
                                 u"ab\u0100cd",
                                 u"\u00e9t\u00e9",
                                 u"\uffff",
                                 std::u16string(5000, u'a'),
                                 std::u16string(5000, u'\u00ff'),
                                 std::u16string(300, u'x') + u"\u0101"};

const std::string kTexts8[] = {"", "a", "hp", "name", "\xff\xfe", std::string(5000, 'a'), std::string(255, 'a')};

// A folder of its own for the files that loads and saves use, made afresh for every input
// so that no input sees another's files, and removed when the process ends. It lies under
// TMPDIR when that is set: on a memory file system a save's flush to disk costs nothing.
struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void freshFolder() {
    static const ScratchFolder folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "kesp_events_XXXXXX").string();
        require(mkdtemp(name.data()) != nullptr, "scratch folder");
        return ScratchFolder{name};
    }();
    std::filesystem::remove_all(folder.path);
    std::filesystem::create_directory(folder.path);
    require(chdir(folder.path.c_str()) == 0, "into the scratch folder");
    writePng("tiles.png", 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
}

class Events {
public:
    Events(FuzzedDataProvider& in, SimHost& host, std::vector<const void*> objects)
        : in_(in), host_(host), objects_(std::move(objects)) {
        host_.onRaise = [this](int32_t id) { onRaise(id); };
    }
    ~Events() { host_.onRaise = nullptr; }

    // One call made by the host's event loop, with the checks that follow it.
    void topLevelCall() {
        raised_.clear();
        const uint32_t properties = host_.record().mapProperties->count;
        const Made made = call();
        requireHostContent();
        const std::string broken = brokenInvariant(host_.record());
        require(broken.empty(), made.what + ": " + broken);
        // The corners and a diagonal of every grid: each call may change any cell, and
        // comparing them all would cost most of the run.
        const std::string disagreement = readerDisagreement(host_, 0);
        require(disagreement.empty(), made.what + ": reader and expressions disagree: " + disagreement);
        if (made.kind == 'A' && made.id == action::kLoadMap)
            require(raised_ == std::vector<int32_t>{condition::kFileLoaded} ||
                        raised_ == std::vector<int32_t>{condition::kLoadingFileFailed},
                    "a load raises one of its triggers");
        else if (made.kind == 'A' && made.id == action::kSaveMap)
            require(raised_ == std::vector<int32_t>{condition::kFileSaved} ||
                        raised_ == std::vector<int32_t>{condition::kSavingFileFailed},
                    "a save raises one of its triggers");
        else if (made.kind == 'A' && made.id == action::kIterateMapProperties)
            require(raised_.size() <= properties &&
                        raised_ == std::vector<int32_t>(raised_.size(), condition::kOnMapProperty),
                    "an iteration raises one event per property at most");
        else
            require(raised_.empty(), made.what + " raised a trigger");
    }

private:
    struct Made {
        char kind;
        int id;
        std::string what;
    };

    // The events of a trigger may call the object again, twice deep at most.
    void onRaise(int32_t id) {
        if (depth_ == 0) raised_.push_back(id);
        if (depth_ >= 2 || !in_.ConsumeBool()) return;
        ++depth_;
        for (int n = in_.ConsumeIntegralInRange(0, 3); n > 0 && in_.remaining_bytes() > 0; --n) call();
        --depth_;
    }

    Param number() {
        if (in_.ConsumeBool()) return I(in_.PickValueInArray(kNumbers));
        return I(in_.ConsumeIntegralInRange<int32_t>(-1024, 1024));
    }

    Param param(int16_t type) {
        switch (type) {
            case 1: return P(objects_[in_.ConsumeIntegralInRange<size_t>(0, objects_.size() - 1)]);
            case 45:
            case 63: return T(kTexts[in_.ConsumeIntegralInRange<size_t>(0, std::size(kTexts) - 1)]);
            default: return number();
        }
    }

    Param expressionParam(int16_t type) {
        if (type == 3) return S(kTexts8[in_.ConsumeIntegralInRange<size_t>(0, std::size(kTexts8) - 1)]);
        return number();
    }

    // The info record of an ACE: id, flags, parameter count, parameter types.
    static const int16_t* infoOf(const char* lookup, int id) {
        return reinterpret_cast<const int16_t*>(callExport(lookup, nullptr, id));
    }

    Made call() {
        const int kind = in_.ConsumeIntegralInRange(0, 9);
        if (kind <= 5) {
            const int id = in_.ConsumeIntegralInRange(0, action::kCount - 1);
            const int16_t* info = infoOf("GetActionInfos", id);
            std::vector<Param> params;
            for (int i = 0; i < info[2]; ++i) params.push_back(param(info[3 + i]));
            host_.action(id, params);
            return {'A', id, "action " + std::to_string(id)};
        }
        if (kind <= 8) {
            const int id = in_.ConsumeIntegralInRange(0, expression::kCount - 1);
            const int16_t* info = infoOf("GetExpressionInfos", id);
            std::vector<Param> params;
            for (int i = 0; i < info[2]; ++i) params.push_back(expressionParam(info[3 + i]));
            const ExpressionResult r = host_.expression(id, params);
            const std::string what = "expression " + std::to_string(id);
            require(r.isText() == ((info[1] & 1) != 0) && r.isFloat() == ((info[1] & 2) != 0), what + ": result kind");
            if (r.isText()) require(r.asText().size() < 1u << 20, what + ": text result");  // reads it whole
            return {'E', id, what};
        }
        const int id = in_.ConsumeIntegralInRange(0, condition::kCount - 1);
        const int16_t* info = infoOf("GetConditionInfos", id);
        std::vector<Param> params;
        for (int i = 0; i < info[2]; ++i) params.push_back(param(info[3 + i]));
        host_.condition(id, params);
        return {'C', id, "condition " + std::to_string(id)};
    }

    FuzzedDataProvider& in_;
    SimHost& host_;
    std::vector<const void*> objects_;
    std::vector<int32_t> raised_;  // by the top-level call itself
    int depth_ = 0;
};

void runSequence(FuzzedDataProvider& in) {
    EditData edit = SimHost::defaultEditData();
    edit.flags = static_cast<uint8_t>(in.ConsumeIntegral<uint8_t>() & 0xE3);  // blocks, up to 3 image slots
    edit.tilesetOrigin = in.ConsumeIntegralInRange<uint8_t>(0, 5);
    for (uint16_t slot = 0; slot < 3; ++slot) writeU16(edit.imageIds[slot], slot);
    SimHost host;
    require(host.create(edit) == 0, "creation");
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(3, 2, 0x00FF00, 7);
    surfaces.addMissingImage();
    surfaces.addEmptyImage();
    surfaces.addImage(2, 5, 0, 9);
    const auto viewportA = host.makeForeignRecord(), viewportB = host.makeForeignRecord();
    const auto stranger = host.makeForeignRecord();
    stranger->at<uint32_t>(180) = 0x12345678;
    {
        Events events(in, host, {nullptr, surfaces.record(), viewportA->bytes, viewportB->bytes, stranger->bytes});
        for (int calls = 0; calls < 64 && in.remaining_bytes() > 0; ++calls) events.topLevelCall();
    }
    host.destroy();
}

// Runs the input from a fresh folder and the same random numbers as on its own; ends the run
// when the destroyed object left memory or host resources behind.
void runAndRequireNothingHeld(const uint8_t* data, size_t size) {
    freshFolder();
    processRandom().state = 1;
    FuzzedDataProvider in(data, size);
    const ProductBlocks before = productHeldBlocks();
    const int32_t surfacesBefore = kespSubstituteLiveSurfaces();
    runSequence(in);
    requireNothingHeldSince(before, "after the object was destroyed");
    require(kespSubstituteLiveSurfaces() == surfacesBefore && kespSubstituteOpenLocks() == 0 &&
                kespSubstituteLiveInputFiles() == 0,
            "surfaces, locks or input files held after the object was destroyed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        const uint32_t pixels[4] = {1, 2, 3, 4};
        for (uint32_t id = 0; id < 3; ++id) kespSubstituteAddBankImage(id, 2, 2, pixels, 0xFF);
        // What the first run makes once and keeps (the host arrays, the simulated host's own
        // records, the lookups of the exports) is made before any run is measured.
        freshFolder();
        FuzzedDataProvider nothing(nullptr, 0);
        runSequence(nothing);
        requireHostContent();
        return true;
    }();
    (void)ready;
    runAndRequireNothingHeld(data, size);
    requireHostContent();
    return 0;
}
