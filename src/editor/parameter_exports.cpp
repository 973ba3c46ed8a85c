// The library declares no parameter type of its own, so the host's hooks for custom
// parameters do nothing.
#include "platform/calling_conventions.h"

KESP_EXPORT void KESP_STDCALL InitParameter(void*, int, void*) {}
KESP_EXPORT void KESP_STDCALL EditParameter(void*, int, void*) {}
KESP_EXPORT void KESP_STDCALL GetParameterString(void*, int, void*, char*, int) {}
