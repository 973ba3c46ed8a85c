#pragma once
// The request record that the host's image-list editor reads and updates: how many images
// there are, where their ids stand and what each slot is called.
#include <cstddef>
#include <cstdint>

namespace kesp {

struct ImageListRequest {
    uint32_t size;        // 40
    uint32_t reserved4;   // 0
    uint32_t imageCount;  // in: tilesetCount; out: the edited count
    uint32_t maxImages;   // 16
    uint32_t reserved16;  // 0
    uint8_t* imageIds;    // edited in place
    const char* const* slotTitles;
    uint32_t reserved28;  // 0
    uint32_t value32;     // kImageListValue
    uint32_t value36;     // kImageListValue
};
// What the request carries at bytes 32 and 36; the meaning is the host editor's.
constexpr uint32_t kImageListValue = 256;
static_assert(sizeof(ImageListRequest) == 40);
static_assert(offsetof(ImageListRequest, imageCount) == 8);
static_assert(offsetof(ImageListRequest, maxImages) == 12);
static_assert(offsetof(ImageListRequest, imageIds) == 20);
static_assert(offsetof(ImageListRequest, slotTitles) == 24);
static_assert(offsetof(ImageListRequest, value36) == 36);

}  // namespace kesp
