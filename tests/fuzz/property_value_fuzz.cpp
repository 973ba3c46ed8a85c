// libFuzzer target: values the host's property sheet hands to SetPropValue, over any edit
// data. Image lists come with any count and any number of bytes, or none; sizes and origins
// with any numbers. Only the property's own bytes of the record may change, as the sheet's
// rules say, and the host hears once that a value was stored.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/prop_value.h"
#include "frame/edit_data.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/host/library_binding.h"

namespace {

using namespace kesp;
using namespace kesp::test;

constexpr uint32_t kOrigin = 0x80005, kTileSize = 0x80007, kTilesets = 0x80008;
constexpr uint32_t kIds[] = {kOrigin, kTileSize, kTilesets, 0x80002, 0x80009, 0, 0xFFFFFFFF};

// The host's editor services as the sheet's functions use them: the general service at
// byte 340, which records the codes it is called with.
std::vector<int32_t> gServiceCodes;
const EditData* gEdit = nullptr;
int32_t KESP_STDCALL generalService(EditData* edit, int32_t code, uint32_t a, uint32_t b, uint32_t c) {
    require(edit == gEdit && a == 0 && b == 0 && c == 0, "the general service's arguments");
    gServiceCodes.push_back(code);
    return 0;
}
struct Services {
    uint8_t bytes[400] = {};
    Services() {
        auto* service = &generalService;
        std::memcpy(bytes + 340, &service, sizeof service);
    }
};

// The record after the value, as the sheet's rules make it.
EditData expectedAfter(EditData e, uint32_t id, uint32_t number, int32_t width, int32_t height,
                       const uint8_t* ids, uint32_t size) {
    if (id == kOrigin) e.tilesetOrigin = static_cast<uint8_t>(number);
    if (id == kTileSize) {
        writeU16(e.defaultTileWidth, static_cast<uint16_t>(std::max(width, 1)));
        e.defaultTileHeight = static_cast<uint8_t>(std::max(height, 1));
    }
    if (id == kTilesets && ids && size >= 2) {
        // A leading count, then that many ids, as far as the bytes and the slots in use go.
        const uint32_t count = std::min({uint32_t(ids[0] | ids[1] << 8), (size - 2) / 2, imageSlotsInUse(e)});
        std::memcpy(e.imageIds, ids + 2, 2 * count);
    }
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint32_t id = in.PickValueInArray(kIds);
    Services services;
    gServiceCodes.clear();
    // In memory of exactly its size, so that a write past the record is seen.
    auto* edit = static_cast<EditData*>(std::malloc(sizeof(EditData)));
    const std::vector<uint8_t> record = in.ConsumeBytes<uint8_t>(sizeof(EditData));
    std::memset(edit, 0, sizeof(EditData));
    if (!record.empty()) std::memcpy(edit, record.data(), record.size());
    const EditData before = *edit;
    gEdit = edit;

    const uint32_t number = in.ConsumeIntegral<uint32_t>();
    const int32_t width = in.ConsumeIntegral<int32_t>(), height = in.ConsumeIntegral<int32_t>();
    const bool noData = in.ConsumeBool();
    const uint32_t claimed = in.ConsumeIntegral<uint32_t>();
    std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    // The value's data in memory of exactly its count: reading past it is seen.
    uint8_t* ids = noData || bytes.empty() ? nullptr : static_cast<uint8_t*>(std::malloc(bytes.size()));
    if (ids) std::memcpy(ids, bytes.data(), bytes.size());
    const uint32_t valueSize = ids ? static_cast<uint32_t>(bytes.size()) : claimed;

    // Values as the sheet makes them, their fields then set as the host would hand them.
    auto* image = reinterpret_cast<PropValue*>(callExport("GetPropValue", nullptr, edit, kTilesets));
    auto* origin = reinterpret_cast<PropValue*>(callExport("GetPropValue", nullptr, edit, kOrigin));
    auto* tileSize = reinterpret_cast<PropValue*>(callExport("GetPropValue", nullptr, edit, kTileSize));
    require(image && origin && tileSize, "values of the sheet");
    auto* list = valueAs<PropDataValue>(image);
    uint8_t* ownData = list->data;
    list->data = ids;
    list->size = valueSize;
    valueAs<PropDWordValue>(origin)->value = number;
    valueAs<PropSizeValue>(tileSize)->width = width;
    valueAs<PropSizeValue>(tileSize)->height = height;
    PropValue* given = id == kTilesets ? image : id == kOrigin ? origin : id == kTileSize ? tileSize : image;

    callExport("SetPropValue", services.bytes, edit, id, given);
    const bool stores = id == kOrigin || id == kTileSize || id == kTilesets;
    const EditData expected = stores ? expectedAfter(before, id, number, width, height, ids, valueSize) : before;
    require(std::memcmp(edit, &expected, sizeof expected) == 0, "the record after SetPropValue " + std::to_string(id));
    require(gServiceCodes == (stores ? std::vector<int32_t>{18} : std::vector<int32_t>{}),
            "one call of the general service with code 18 after a stored value");

    list->data = ownData;
    list->size = 2 + 2 * imageSlotsInUse(before);
    // The image list as the sheet handed it out stores back to what it was.
    EditData roundTrip = expected;
    std::memcpy(roundTrip.imageIds, before.imageIds, sizeof roundTrip.imageIds);
    *edit = roundTrip;
    callExport("SetPropValue", services.bytes, edit, kTilesets, image);
    require(std::memcmp(edit, &roundTrip, sizeof roundTrip) == 0, "the image list stored back unchanged");

    for (PropValue* v : {image, origin, tileSize}) v->table->release(v);
    std::free(ids);
    std::free(edit);
    requireHostContent();
    return 0;
}
