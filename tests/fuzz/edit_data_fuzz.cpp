// libFuzzer target: edit data as the editor stores it, 58 bytes of anything, and which
// enumerated image the host refuses. Creating the run-time object from the record,
// enumerating its images and handing out its image list must stay inside the record and
// its sixteen slots, whatever the count field (five bits, up to 31) says.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/prop_value.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/host/graphics_substitute.h"
#include "tests/host/map_invariants.h"
#include "tests/host/sim_host.h"

namespace {

using namespace kesp;
using namespace kesp::test;

constexpr uint32_t kBankImages = 4;  // the bank holds ids 0 to 3
// Two different values, so that passing them on in the wrong order is noticed.
constexpr uint32_t kValue1 = 0x11111111, kValue2 = 0x22222222;
constexpr int32_t kRefusal = 7;

struct Call {
    // The address handed to the callback, compared later with the address of the slot in the
    // record; the id stored there is not what identifies the call.
    const uint8_t* slot;
    bool undo;
};
// The callbacks get no pointer to a context of the test, so calls and refusal are kept in globals,
// which checkEnumeration resets before each run.
std::vector<Call> gCalls;
// Index of the enumeration call to refuse; -1 refuses none, as call indexes start at 0.
int gRefuseAt = -1;

int32_t KESP_STDCALL enumerate(uint8_t* id, int32_t type, uint32_t value1, uint32_t value2) {
    require(type == 0 && value1 == kValue1 && value2 == kValue2, "enumeration arguments");
    gCalls.push_back({id, false});
    id[0] ^= 0x5A;  // the host may replace the id in place
    return static_cast<int>(gCalls.size()) - 1 == gRefuseAt ? kRefusal : 0;
}

int32_t KESP_STDCALL undo(uint8_t* id, int32_t type, uint32_t value1, uint32_t value2) {
    require(type == 0 && value1 == kValue1 && value2 == kValue2, "undo arguments");
    gCalls.push_back({id, true});
    // The same XOR a second time brings back the id that enumerate changed.
    id[0] ^= 0x5A;
    return 0;
}

void checkRunObject(const EditData& edit, uint32_t slots) {
    SimHost host;
    require(host.create(edit) == 0, "creation refused");
    const MapObject& map = host.record();
    require(brokenInvariant(map).empty(), "after creation: " + brokenInvariant(map));
    require(arrayCount(*map.tilesets) == slots, "one tileset per slot in use");
    // With no slot in use there must be no current tileset.
    require(map.currentTileset == (slots ? map.tilesets->first : nullptr), "tileset 0 current");
    for (uint32_t i = 0; i < slots; ++i)
        require((map.tilesets->first[i].image != nullptr) == (readU16(edit.imageIds[i]) < kBankImages),
                "an image exactly for the ids the bank holds");
    require(map.defaultTileWidth == readU16(edit.defaultTileWidth) && map.defaultTileHeight == edit.defaultTileHeight &&
                map.blockOptions == blockOptionsOf(edit) && map.tilesetOrigin == edit.tilesetOrigin,
            "settings from the record");
    host.destroy();
}

void checkEnumeration(EditData* edit, uint32_t slots, int refuseAt) {
    gCalls.clear();
    // The input byte can be up to 255; a value at or past the slots in use means that nothing is
    // refused.
    gRefuseAt = refuseAt < static_cast<int>(slots) ? refuseAt : -1;
    const EditData before = *edit;
    const int32_t result = static_cast<int32_t>(callExport("EnumElts", nullptr, edit, &enumerate, &undo, kValue1, kValue2));
    const uint32_t enumerated = gRefuseAt < 0 ? slots : static_cast<uint32_t>(gRefuseAt) + 1;
    require(result == (gRefuseAt < 0 ? 0 : kRefusal), "EnumElts result");
    // With 4 slots and a refusal at 2, slots 0, 1 and 2 are enumerated and then 1 and 0 undone: 3
    // + 2 = 5 calls. The refused slot itself is not undone. Without a refusal there is one call
    // per slot.
    require(gCalls.size() == enumerated + (enumerated - (gRefuseAt < 0 ? enumerated : 1)), "number of calls");
    for (uint32_t i = 0; i < gCalls.size(); ++i) {
        // In that example, call 3 gives 3 - 2 - 0 = slot 1 and call 4 gives 3 - 2 - 1 = slot 0.
        const uint32_t slot = i < enumerated ? i : enumerated - 2 - (i - enumerated);
        require(gCalls[i].slot == edit->imageIds[slot] && gCalls[i].undo == (i >= enumerated),
                "slot " + std::to_string(i) + " in order, undone in reverse");
    }
    const auto* now = reinterpret_cast<const uint8_t*>(edit);
    const auto* was = reinterpret_cast<const uint8_t*>(&before);
    // The ids are left out of the comparison because the callbacks change them on purpose.
    require(std::memcmp(now, was, offsetof(EditData, imageIds)) == 0 &&
                std::memcmp(now + offsetof(EditData, flags), was + offsetof(EditData, flags), 2) == 0,
            "enumeration touches nothing but the ids");
}

void checkImageList(EditData* edit, uint32_t slots) {
    auto* value = reinterpret_cast<PropValue*>(callExport("GetPropValue", nullptr, edit, 0x80008));
    require(value != nullptr, "image list value");
    const auto* data = valueAs<PropDataValue>(value);
    // The count takes two bytes, low byte first, and each id two more: 3 slots give 8 bytes.
    require(data->size == 2 + 2 * slots && data->data[0] == slots && data->data[1] == 0, "count then ids");
    require(std::memcmp(data->data + 2, edit->imageIds, 2 * slots) == 0, "the ids in use");
    value->table->release(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer calls this function many times in one process; the static makes the bank's images
    // only once.
    static const bool bank = [] {
        const uint32_t pixels[4] = {1, 2, 3, 4};
        for (uint32_t id = 0; id < kBankImages; ++id) kespSubstituteAddBankImage(id, 2, 2, pixels, 0);
        return true;
    }();
    (void)bank;
    // The record is followed by one more byte, which chooses the slot to refuse; shorter inputs
    // are skipped.
    if (size < sizeof(EditData) + 1) return 0;
    // In memory of exactly its size, so that a read or write past the record is seen.
    auto* edit = static_cast<EditData*>(std::malloc(sizeof(EditData)));
    std::memcpy(edit, data, sizeof(EditData));
    const uint32_t slots = imageSlotsInUse(*edit);
    checkRunObject(*edit, slots);
    checkImageList(edit, slots);
    // Runs last because its callbacks change the ids in the record, which the two checks before it
    // read as the input gave them.
    checkEnumeration(edit, slots, data[sizeof(EditData)]);
    requireHostContent();
    std::free(edit);
    return 0;
}
