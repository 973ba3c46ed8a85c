#pragma once
// The static property table the host draws the property sheet from, with the lists its
// entries point to.
#include <cstddef>
#include <cstdint>

#include "frame/edit_data.h"

namespace kesp {

enum PropertyId : uint32_t {
    kPropFileIo = 0x80001,
    kPropPropertyBlock = 0x80002,
    kPropTilesetBlock = 0x80003,
    kPropLayerBlock = 0x80004,
    kPropTilesetOrigin = 0x80005,
    kPropData = 0x80006,
    kPropDefaultTileSize = 0x80007,
    kPropTilesets = 0x80008,
    kPropDeleteAll = 0x80009,
};

// The host's codes for the kinds of entry a property sheet shows.
enum SheetPropertyType : uint32_t {
    kPropTypeButton = 4,
    kPropTypeDropDown = 7,
    kPropTypeSize = 8,
    kPropTypeCheckBox = 10,
    kPropTypeGroup = 14,
    kPropTypeImageList = 23,
};

struct PropertyEntry {
    uint32_t id;  // 0 ends the table
    const char* name;
    const char* info;
    uint32_t type;
    uint32_t options;
    const void* createParam;
};
static_assert(sizeof(PropertyEntry) == 24);
static_assert(offsetof(PropertyEntry, createParam) == 20);

struct PresetSize {
    int32_t width;
    int32_t height;
};

extern const PropertyEntry kPropertyTable[];
extern const char* const kTilesetOriginTexts[];
extern const PresetSize kPresetTileSizes[];
extern const char* const kImageSlotTitles[kImageSlots];

}  // namespace kesp
