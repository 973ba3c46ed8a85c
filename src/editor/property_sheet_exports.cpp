// Edit-time exports that hand the property table to the host and answer for its check boxes.
#include <cstdint>

#include "editor/editor_services.h"
#include "editor/property_table.h"
#include "frame/edit_data.h"

using namespace kesp;

namespace {

// The flags-byte bit behind each block check box, or 0 for any other property.
uint8_t blockBitOf(uint32_t id) {
    switch (id) {
        case kPropPropertyBlock: return blockOptionsFlags(kWithProperties);
        case kPropLayerBlock: return blockOptionsFlags(kWithLayers);
        case kPropTilesetBlock: return blockOptionsFlags(kWithTilesets);
        default: return 0;
    }
}

}  // namespace

KESP_EXPORT int32_t KESP_STDCALL GetProperties(void* services, EditData* edit, int32_t) {
    callGeneralService(services, edit, kServiceSetProperties,
                       reinterpret_cast<uintptr_t>(kPropertyTable), 1, 1);
    return 1;
}

KESP_EXPORT void KESP_STDCALL ReleaseProperties(void*, EditData*, int32_t) {}

// The creation parameters stand in the table itself.
KESP_EXPORT void* KESP_STDCALL GetPropCreateParam(void*, EditData*, uint32_t) { return nullptr; }
KESP_EXPORT void KESP_STDCALL ReleasePropCreateParam(void*, EditData*, uint32_t, void*) {}

KESP_EXPORT int32_t KESP_STDCALL IsPropEnabled(void*, EditData*, uint32_t) { return 1; }

KESP_EXPORT int32_t KESP_STDCALL GetPropCheck(void*, EditData* edit, uint32_t id) {
    const uint8_t bit = blockBitOf(id);
    return bit && (edit->flags & bit) ? 1 : 0;
}

KESP_EXPORT void KESP_STDCALL SetPropCheck(void*, EditData* edit, uint32_t id, int32_t checked) {
    const uint8_t bit = blockBitOf(id);
    if (!bit) return;
    edit->flags = static_cast<uint8_t>(checked ? edit->flags | bit : edit->flags & ~bit);
}
