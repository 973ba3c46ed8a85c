// Exported functions through which the host learns about the extension and its ACEs.
#include <cstring>

#include "frame/edit_data.h"
#include "frame/host_arrays.h"
#include "frame/run_object_info.h"

using namespace kesp;

namespace {

// GetInfos' answer to each info code it knows; any other code gets 0. The meanings are the
// host's.
struct InfoAnswer {
    int32_t code;
    uint32_t answer;
};
// Code and answer pairs, searched in order by GetInfos: code 7 gives 251, while code 1 is not
// listed and gives 0.
constexpr InfoAnswer kInfoAnswers[] = {{0, 768}, {2, 256}, {6, 2}, {7, 251}, {8, 1}};

}  // namespace

KESP_EXPORT uint32_t KESP_STDCALL GetInfos(int32_t code) {
    for (const InfoAnswer& known : kInfoAnswers)
        if (known.code == code) return known.answer;
    return 0;
}

KESP_EXPORT int32_t KESP_STDCALL Initialize(void*, int32_t) { return 0; }
KESP_EXPORT int32_t KESP_STDCALL Free(void*) { return 0; }

// Fills the host's record with the routine arrays and their lengths. The counts come from the same
// constants that size the declaration tables, so they stay in step with them.
KESP_EXPORT int32_t KESP_STDCALL GetRunObjectInfos(void*, RunObjectInfo* info) {
    info->conditionRoutines = callbackArray(AceKind::Condition);
    info->actionRoutines = callbackArray(AceKind::Action);
    info->expressionRoutines = callbackArray(AceKind::Expression);
    info->conditionCount = condition::kCount;
    info->actionCount = action::kCount;
    info->expressionCount = expression::kCount;
    // Follows the structure's size, so a change to EditData's layout also changes what the host is
    // told.
    info->editDataSize = sizeof(EditData);
    info->setting20 = kSetting20;
    info->setting24 = kSetting24;
    info->setting26 = kSetting26;
    info->identifier = kObjectIdentifier;
    info->setting32 = kSetting32;
    return 1;
}

namespace {
// Returns a pointer two 16-bit values, 4 bytes, past the start of the record found, or null when
// there is none. The code is cut to 16 bits for the search.
const int16_t* infoFromCode(AceKind kind, int32_t code) {
    const int16_t* record = findInfoRecord(kind, static_cast<int16_t>(code));
    return record ? record + 2 : nullptr;
}
}  // namespace

KESP_EXPORT const int16_t* KESP_STDCALL GetActionInfos(void*, int32_t code) {
    return infoFromCode(AceKind::Action, code);
}
KESP_EXPORT const int16_t* KESP_STDCALL GetConditionInfos(void*, int32_t code) {
    return infoFromCode(AceKind::Condition, code);
}
KESP_EXPORT const int16_t* KESP_STDCALL GetExpressionInfos(void*, int32_t code) {
    return infoFromCode(AceKind::Expression, code);
}

// Copies a parameter's declared name into the host's buffer. An unknown expression or parameter
// index leaves the buffer as it was.
KESP_EXPORT void KESP_STDCALL GetExpressionParam(void*, int32_t code, int32_t index, char* buffer,
                                                 int32_t) {
    // Both numbers are taken from their low 16 bits, so 65537 selects expression 1. The checks
    // below therefore test the narrowed values, negative ones included.
    const int16_t c = static_cast<int16_t>(code);
    const int16_t i = static_cast<int16_t>(index);
    if (c < 0 || c >= expression::kCount) return;
    const AceDeclaration& d = kExpressions[c];
    if (i < 0 || i >= d.paramCount) return;
    std::strcpy(buffer, d.params[i].name);
}
