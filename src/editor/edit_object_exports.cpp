// Edit-time exports that create the object's record, enumerate the images it uses, and
// describe it to the editor.
#include <cstdint>
#include <cstring>

#include "editor/object_identity.h"
#include "frame/edit_data.h"
#include "platform/calling_conventions.h"

using namespace kesp;

namespace {

using ElementCallback = int32_t(KESP_STDCALL*)(uint8_t* imageId, int32_t elementType,
                                               uint32_t value1, uint32_t value2);
constexpr int32_t kImageElement = 0;

constexpr int32_t kObjectSize = 32;

// Widens through unsigned char so that a byte above 127 keeps its value: 0xE9 becomes 0x00E9,
// where a signed char would give 0xFFE9. The buffer must have room for the text and its closing 0.
void writeText16(char16_t* buffer, const char* text) {
    while (*text) *buffer++ = static_cast<unsigned char>(*text++);
    *buffer = 0;
}

}  // namespace

KESP_EXPORT int32_t KESP_STDCALL CreateObject(void*, void*, EditData* edit) {
    writeU16(edit->defaultTileWidth, kNewObjectTileSize);
    edit->defaultTileHeight = kNewObjectTileSize;
    edit->tilesetOrigin = kDefaultOrigin;
    std::memset(edit->imageIds, 0, sizeof edit->imageIds);
    // Assigning the whole byte, rather than setting bits in it, also drops any image count it
    // held, which matches the ids cleared above.
    edit->flags = blockOptionsFlags(kNewObjectBlockOptions);  // and no tileset images
    return 0;
}

// The host may replace each id in place; a failed call is undone for the slots before it.
KESP_EXPORT int32_t KESP_STDCALL EnumElts(void*, EditData* edit, ElementCallback enumerate,
                                          ElementCallback undo, uint32_t value1,
                                          uint32_t value2) {
    const uint32_t count = imageSlotsInUse(*edit);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t result = enumerate(edit->imageIds[i], kImageElement, value1, value2);
        if (result == 0) continue;
        // Undo runs backwards from the slot before the failed one: a failure at i = 2 undoes 1,
        // then 0, and one at i = 0 undoes nothing. Testing j before the decrement lets the
        // unsigned index stop at 0.
        for (uint32_t j = i; j-- > 0;) undo(edit->imageIds[j], kImageElement, value1, value2);
        return result;
    }
    return 0;
}

KESP_EXPORT void KESP_STDCALL GetObjInfos(void*, EditData*, char16_t* name, char16_t* author,
                                          char16_t* rights, char16_t* comment, char16_t* web) {
    writeText16(name, kObjectName);
    writeText16(author, "The Kesp developers");
    writeText16(rights, "Copyright (C) 2025 The Kesp developers");
    writeText16(comment, "Renders an attached Kesp object's map. B20251005");
    writeText16(web, "");
}

struct ObjectRect {
    int32_t left, top, right, bottom;
};

// The host supplies left and top, and the other two edges are derived from them: left = 100 gives
// right = 132.
KESP_EXPORT void KESP_STDCALL GetObjectRect(void*, ObjectRect* rect, void*, EditData*) {
    rect->right = rect->left + kObjectSize;
    rect->bottom = rect->top + kObjectSize;
}

KESP_EXPORT const char* KESP_STDCALL GetHelpFileName() { return kHelpFileName; }

// Only bit 0 of flags is passed back: 5 gives 1, 6 gives 0.
KESP_EXPORT int32_t KESP_STDCALL GetFilters(void*, EditData*, uint32_t flags, void*) {
    return static_cast<int32_t>(flags & 1);
}
