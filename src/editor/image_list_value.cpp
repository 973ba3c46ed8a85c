/*
 * Packs the ids in use into a data value and unpacks them again, byte by byte, so the layout does
 * not depend on the machine's byte order.
 */
#include "editor/image_list_value.h"

#include <algorithm>

namespace kesp {

PropValue* makeImageListValue(const EditData& edit) {
    const uint32_t count = imageSlotsInUse(edit);
    uint8_t bytes[2 + 2 * kImageSlots];
    bytes[0] = static_cast<uint8_t>(count);
    bytes[1] = 0;
    for (uint32_t i = 0; i < count; ++i) {
        bytes[2 + 2 * i] = edit.imageIds[i][0];
        bytes[3 + 2 * i] = edit.imageIds[i][1];
    }
    return newDataValue(bytes, 2 + 2 * count);
}

void storeImageListValue(EditData& edit, const PropDataValue& value) {
    if (!value.data || value.size < 2) return;
    const uint32_t declared = static_cast<uint32_t>(value.data[0] | value.data[1] << 8);
    const uint32_t held = (value.size - 2) / 2;
    // A value of 8 bytes holds 3 ids; if it declares 5 and 4 slots are in use, 3 are taken.
    const uint32_t count = std::min({declared, held, imageSlotsInUse(edit)});
    for (uint32_t i = 0; i < count; ++i) {
        edit.imageIds[i][0] = value.data[2 + 2 * i];
        edit.imageIds[i][1] = value.data[3 + 2 * i];
    }
}

}  // namespace kesp
