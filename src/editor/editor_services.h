#pragma once
// The host's editor services record, handed to every edit-time function. Only three of its
// fields are used, read by byte position: a value passed on to the image-list editor, the
// image-list editor and the general service.
#include <cstdint>

#include "frame/edit_data.h"
#include "platform/calling_conventions.h"
#include "platform/record_fields.h"

namespace kesp {

struct ImageListRequest;

using ImageListEditor = int32_t(KESP_STDCALL*)(EditData* edit, ImageListRequest* request,
                                               uint32_t value);
using GeneralEditorService = int32_t(KESP_STDCALL*)(EditData* edit, int32_t code, uint32_t a,
                                                    uint32_t b, uint32_t c);

constexpr size_t kImageListValuePosition = 20;
constexpr size_t kImageListEditorPosition = 288;
constexpr size_t kGeneralServicePosition = 340;

// Codes of the general service.
constexpr int32_t kServiceSetProperties = 1;
constexpr int32_t kServiceRefreshProperty = 4;
constexpr int32_t kServiceValueStored = 18;

inline int32_t callGeneralService(const void* services, EditData* edit, int32_t code,
                                  uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
    return readField<GeneralEditorService>(services, kGeneralServicePosition)(edit, code,
                                                                                      a, b, c);
}

}  // namespace kesp
