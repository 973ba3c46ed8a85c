// Edit-time exports the host calls around the object's life in the editor. The object has
// no file, no text, no dependencies and no record version to upgrade, so they do nothing.
#include <cstdint>

#include "frame/edit_data.h"
#include "platform/calling_conventions.h"

using kesp::EditData;

KESP_EXPORT int32_t KESP_STDCALL EditObject(void*, EditData*, void*, void*) { return 1; }
KESP_EXPORT int32_t KESP_STDCALL IsTransparent(void*, void*, EditData*, int32_t, int32_t) {
    return 0;
}
KESP_EXPORT int32_t KESP_STDCALL UsesFile(void*, void*) { return 0; }
KESP_EXPORT void KESP_STDCALL CreateFromFile(void*, void*, EditData*) {}
KESP_EXPORT void KESP_STDCALL DuplicateObject(void*, void*, EditData*) {}
KESP_EXPORT int32_t KESP_STDCALL LoadObject(void*, void*, EditData*, int32_t) { return 0; }
KESP_EXPORT void KESP_STDCALL UnloadObject(void*, EditData*, int32_t) {}
KESP_EXPORT int32_t KESP_STDCALL UpdateEditStructure(void*, void*) { return 0; }
KESP_EXPORT void KESP_STDCALL UpdateFileNames(void*, void*, EditData*, void*) {}
KESP_EXPORT void* KESP_STDCALL GetDependencies() { return nullptr; }
KESP_EXPORT void KESP_STDCALL PutObject(void*, void*, EditData*, uint16_t) {}
KESP_EXPORT void KESP_STDCALL RemoveObject(void*, void*, EditData*, uint16_t) {}
KESP_EXPORT void KESP_STDCALL PrepareToWriteObject(void*, EditData*, void*) {}
