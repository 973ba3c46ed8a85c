// Property values travelling between the host's sheet and the edit data.
#include <cstdint>

#include "editor/editor_services.h"
#include "editor/image_list_value.h"
#include "editor/property_table.h"
#include "frame/edit_data.h"

using namespace kesp;

// Builds a new value object from the edit data for the three properties handled here. Groups, the
// button and the check boxes fall to the default and give null.
KESP_EXPORT PropValue* KESP_STDCALL GetPropValue(void*, EditData* edit, uint32_t id) {
    switch (id) {
        case kPropTilesetOrigin: return newDWordValue(edit->tilesetOrigin);
        case kPropDefaultTileSize:
            // The width is read as a 16-bit number through readU16, while the height is a single
            // byte.
            return newSizeValue(readU16(edit->defaultTileWidth), edit->defaultTileHeight);
        case kPropTilesets: return makeImageListValue(*edit);
        default: return nullptr;
    }
}

KESP_EXPORT void KESP_STDCALL SetPropValue(void* services, EditData* edit, uint32_t id,
                                           PropValue* value) {
    switch (id) {
        case kPropTilesetOrigin:
            // Only the low byte of the 32-bit value is kept; the drop-down's choices 0 to 4 fit.
            edit->tilesetOrigin = static_cast<uint8_t>(valueAs<PropDWordValue>(value)->value);
            break;
        case kPropDefaultTileSize: {
            // A size below 1 becomes 1; the height keeps only its low 8 bits.
            const auto* size = valueAs<PropSizeValue>(value);
            // The lower bound is applied before narrowing, so a width of 0 is stored as 1.
            writeU16(edit->defaultTileWidth, static_cast<uint16_t>(size->width < 1 ? 1 : size->width));
            edit->defaultTileHeight = static_cast<uint8_t>(size->height < 1 ? 1 : size->height);
            break;
        }
        case kPropTilesets: storeImageListValue(*edit, *valueAs<PropDataValue>(value)); break;
        // Returns instead of breaking, so an id that stored nothing does not reach the service
        // call below.
        default: return;
    }
    callGeneralService(services, edit, kServiceValueStored);
}
