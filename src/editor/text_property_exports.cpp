// The object shows no text, so the host's text-property exports report none and ignore
// what they are given.
#include <cstdint>

#include "frame/edit_data.h"
#include "platform/calling_conventions.h"

using kesp::EditData;

KESP_EXPORT uint32_t KESP_STDCALL GetTextCaps(void*, EditData*) { return 0; }
KESP_EXPORT uint32_t KESP_STDCALL GetTextAlignment(void*, EditData*) { return 0; }
KESP_EXPORT uint32_t KESP_STDCALL GetTextClr(void*, EditData*) { return 0; }
KESP_EXPORT int32_t KESP_STDCALL GetTextFont(void*, EditData*, void*, char*, int32_t) {
    return 1;
}
KESP_EXPORT int32_t KESP_STDCALL SetTextFont(void*, EditData*, void*, char*) { return 1; }
KESP_EXPORT void KESP_STDCALL SetTextAlignment(void*, EditData*, uint32_t) {}
KESP_EXPORT void KESP_STDCALL SetTextClr(void*, EditData*, uint32_t) {}
