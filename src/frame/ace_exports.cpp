// Exported functions through which the host learns about the extension and its ACEs.
#include <cstring>

#include "frame/edit_data.h"
#include "frame/host_arrays.h"
#include "frame/run_object_info.h"

using namespace kesp;

KESP_EXPORT uint32_t KESP_STDCALL GetInfos(int32_t code) {
    switch (code) {
        case 0: return 768;
        case 2: return 256;
        case 6: return 2;
        case 7: return 251;
        case 8: return 1;
        default: return 0;
    }
}

KESP_EXPORT int32_t KESP_STDCALL Initialize(void*, int32_t) { return 0; }
KESP_EXPORT int32_t KESP_STDCALL Free(void*) { return 0; }

KESP_EXPORT int32_t KESP_STDCALL GetRunObjectInfos(void*, RunObjectInfo* info) {
    info->conditionRoutines = callbackArray(AceKind::Condition);
    info->actionRoutines = callbackArray(AceKind::Action);
    info->expressionRoutines = callbackArray(AceKind::Expression);
    info->conditionCount = condition::kCount;
    info->actionCount = action::kCount;
    info->expressionCount = expression::kCount;
    info->editDataSize = sizeof(EditData);
    info->setting20 = 256;
    info->setting24 = 100;
    info->setting26 = 0;
    info->identifier = kObjectIdentifier;
    info->setting32 = 1;
    return 1;
}

namespace {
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

KESP_EXPORT void KESP_STDCALL GetExpressionParam(void*, int32_t code, int32_t index, char* buffer,
                                                 int32_t) {
    const int16_t c = static_cast<int16_t>(code);
    const int16_t i = static_cast<int16_t>(index);
    if (c < 0 || c >= expression::kCount) return;
    const AceDeclaration& d = kExpressions[c];
    if (i < 0 || i >= d.paramCount) return;
    std::strcpy(buffer, d.params[i].name);
}
