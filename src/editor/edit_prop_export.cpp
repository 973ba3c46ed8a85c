// The two properties that run an editor of their own: the "Delete all" button and the
// tileset image list.
#include <cstdint>
#include <cstring>

#include "editor/editor_services.h"
#include "editor/image_list_request.h"
#include "editor/property_table.h"
#include "frame/edit_data.h"
#include "platform/yes_no_question.h"

using namespace kesp;

namespace {

void refreshImageList(void* services, EditData* edit) {
    callGeneralService(services, edit, kServiceRefreshProperty, kPropTilesets, 1, 0);
}

// A refusal returns 0 before the host is called or the record is touched. Otherwise the ids and
// their count are both cleared first, so the refresh is asked for only once they agree.
int32_t deleteAllTilesets(void* services, EditData* edit) {
    if (!platform::askYesNo("Do you really want to delete all tilesets?", "Warning")) return 0;
    callGeneralService(services, edit, kServiceValueStored);
    std::memset(edit->imageIds, 0, sizeof edit->imageIds);
    edit->flags &= static_cast<uint8_t>(~kTilesetCountMask);
    refreshImageList(services, edit);
    return 1;
}

int32_t editImageList(void* services, EditData* edit) {
    callGeneralService(services, edit, kServiceValueStored);
    // Zeroes the reserved fields, which are not set below.
    ImageListRequest request{};
    request.size = sizeof request;
    request.imageCount = imageSlotsInUse(*edit);
    request.maxImages = kImageSlots;
    // The editor works on the record's own ids, not on a copy, so its changes are already in the
    // record when the call returns.
    request.imageIds = &edit->imageIds[0][0];
    request.slotTitles = kImageSlotTitles;
    request.value32 = kImageListValue;
    request.value36 = kImageListValue;
    const auto editor = readField<ImageListEditor>(services, kImageListEditorPosition);
    const int32_t result =
        editor(edit, &request, readField<uint32_t>(services, kImageListValuePosition));
    // The count shares its byte with other flags: the old count bits are cleared, and the new
    // count is masked so that it cannot spill into the rest. This happens whatever result the
    // editor returns.
    edit->flags = static_cast<uint8_t>((edit->flags & ~uint32_t{kTilesetCountMask}) |
                                       (request.imageCount & kTilesetCountMask));
    refreshImageList(services, edit);
    return result;
}

}  // namespace

KESP_EXPORT int32_t KESP_STDCALL EditProp(void* services, EditData* edit, uint32_t id) {
    switch (id) {
        case kPropDeleteAll: return deleteAllTilesets(services, edit);
        case kPropTilesets: return editImageList(services, edit);
        default: return 0;
    }
}
