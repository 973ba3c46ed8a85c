// How the editor names the ACEs: which declaration a menu item stands for, the display text
// of a declaration and the titles of its parameters' dialogs.
#include <cstdint>

#include "frame/host_arrays.h"
#include "platform/calling_conventions.h"

using namespace kesp;

namespace {

// Counts characters without the terminator, so a display text buffer must have room for 256
// char16_t units.
constexpr int kMaxDisplayLength = 255;

// Walks the kind's info records, one per declaration, comparing their menu ids.
int32_t codeFromMenu(AceKind kind, int32_t itemId) {
    // A record is five fixed words, with the menu id in word 0, the code to return in word 2 and a
    // count in word 4, followed by two words per counted entry. A count of 3 puts the next record
    // 5 + 2 * 3 = 11 words on.
    const InfoBlock block = infoBlock(kind);
    const uint16_t count = declarationCount(kind);
    uint32_t at = 0;
    // The second test keeps the five fixed words inside the block before they are read.
    for (uint16_t i = 0; i < count && at + 5 <= block.wordCount; ++i) {
        const int16_t* record = block.words + at;
        // Both sides are signed 16-bit values, so an id of 40000 is compared as -25536 and still
        // matches. The first match wins.
        if (record[0] == static_cast<int16_t>(itemId)) return record[2];
        at += 5 + 2u * static_cast<uint16_t>(record[4]);
    }
    return -1;
}

// Only the low 16 bits of the id count: 65536 selects declaration 0. An id outside the table gives
// null, which the writers below take as nothing to write.
const AceDeclaration* declarationAt(AceKind kind, int32_t id) {
    const int16_t i = static_cast<int16_t>(id);
    return i >= 0 && i < declarationCount(kind) ? &declarations(kind)[i] : nullptr;
}

void writeDisplayText(AceKind kind, int32_t id, char16_t* buffer) {
    const AceDeclaration* d = declarationAt(kind, id);
    if (!d) return;
    int n = 0;
    // Going through unsigned char keeps bytes above 127 from sign-extending: 0xE9 becomes 0x00E9,
    // not 0xFFE9.
    for (const char* c = d->text; *c && n < kMaxDisplayLength; ++c)
        buffer[n++] = static_cast<unsigned char>(*c);
    buffer[n] = 0;
}

void writeTitle(AceKind kind, int32_t id, int32_t index, char* buffer, int32_t size) {
    const AceDeclaration* d = declarationAt(kind, id);
    const int16_t i = static_cast<int16_t>(index);
    // A rejected request leaves the buffer untouched, without even a terminator.
    if (!d || i < 0 || i >= d->paramCount || size <= 0) return;
    int32_t n = 0;
    // The size includes the terminator: 8 leaves room for seven characters, and 1 yields an empty
    // title.
    for (const char* c = d->params[i].name; *c && n < size - 1; ++c) buffer[n++] = *c;
    buffer[n] = '\0';
}

}  // namespace

KESP_EXPORT int32_t KESP_STDCALL GetActionCodeFromMenu(void*, int32_t itemId) {
    return codeFromMenu(AceKind::Action, itemId);
}
KESP_EXPORT int32_t KESP_STDCALL GetConditionCodeFromMenu(void*, int32_t itemId) {
    return codeFromMenu(AceKind::Condition, itemId);
}
KESP_EXPORT int32_t KESP_STDCALL GetExpressionCodeFromMenu(void*, int32_t itemId) {
    return codeFromMenu(AceKind::Expression, itemId);
}

KESP_EXPORT void KESP_STDCALL GetActionString(void*, int32_t id, char16_t* buffer, int32_t) {
    writeDisplayText(AceKind::Action, id, buffer);
}
KESP_EXPORT void KESP_STDCALL GetConditionString(void*, int32_t id, char16_t* buffer, int32_t) {
    writeDisplayText(AceKind::Condition, id, buffer);
}
KESP_EXPORT void KESP_STDCALL GetExpressionString(void*, int32_t id, char16_t* buffer, int32_t) {
    writeDisplayText(AceKind::Expression, id, buffer);
}

KESP_EXPORT void KESP_STDCALL GetActionTitle(void*, int32_t id, int32_t index, char* buffer,
                                             int32_t size) {
    writeTitle(AceKind::Action, id, index, buffer, size);
}
KESP_EXPORT void KESP_STDCALL GetConditionTitle(void*, int32_t id, int32_t index, char* buffer,
                                                int32_t size) {
    writeTitle(AceKind::Condition, id, index, buffer, size);
}
// Expression parameters carry no titles.
KESP_EXPORT void KESP_STDCALL GetExpressionTitle(void*, int32_t, char*, int32_t) {}
