#pragma once
// A Surface object's runtime record as the host would hand it over: identifier, current
// image index, display-update flag and the two image functions, over images made with the
// graphics library. An image slot can be missing (null) or hold no picture.
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/host/graphics_substitute.h"
#include "tests/host/sim_host.h"

namespace kesp::test {

class FakeSurfaceObject {
public:
    static constexpr uint32_t kIdentifier = 0x53555246;

    explicit FakeSurfaceObject(SimHost& host) : record_(host.makeForeignRecord()) {
        record_->at<uint32_t>(180) = kIdentifier;
        record_->at<Surface* (KESP_CDECL*)(void*, int32_t)>(696) = &imageOf;
        record_->at<int32_t(KESP_CDECL*)(void*)>(700) = &countOf;
        record_->at<FakeSurfaceObject*>(kSelfAt) = this;
    }
    ~FakeSurfaceObject() {
        for (auto& image : images_)
            if (image) kespSurfaceDestruct(image.get());
    }
    FakeSurfaceObject(const FakeSurfaceObject&) = delete;
    FakeSurfaceObject& operator=(const FakeSurfaceObject&) = delete;

    // A width x height image filled with `fill`; pixel (x, y) can be changed through image().
    Surface* addImage(int32_t width, int32_t height, uint32_t transparent, uint32_t fill = 0) {
        auto image = std::make_unique<Surface>();
        kespSurfaceConstruct(image.get());
        Surface* prototype = nullptr;
        kespSurfacePrototype(&prototype, 32, 0, 0);
        kespSurfaceCreate(image.get(), width, height, prototype);
        kespSurfaceSetTransparentColor(image.get(), transparent);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) kespSurfaceSetPixel(image.get(), x, y, fill);
        images_.push_back(std::move(image));
        return images_.back().get();
    }
    void addMissingImage() { images_.emplace_back(); }
    void addEmptyImage() {
        images_.push_back(std::make_unique<Surface>());
        kespSurfaceConstruct(images_.back().get());
    }

    Surface* image(size_t i) { return images_[i].get(); }
    void* record() { return record_->bytes; }
    int32_t& displayUpdate() { return record_->at<int32_t>(252); }
    int16_t& currentImage() { return record_->at<int16_t>(684); }
    uint32_t& identifier() { return record_->at<uint32_t>(180); }
    int imageRequests = 0;

private:
    static constexpr size_t kSelfAt = 1000;  // a position the Surface object does not use
    static FakeSurfaceObject* self(void* record) {
        return *reinterpret_cast<FakeSurfaceObject**>(static_cast<uint8_t*>(record) + kSelfAt);
    }
    static Surface* KESP_CDECL imageOf(void* record, int32_t index) {
        FakeSurfaceObject* me = self(record);
        ++me->imageRequests;
        if (index < 0 || static_cast<size_t>(index) >= me->images_.size()) return nullptr;
        return me->images_[static_cast<size_t>(index)].get();
    }
    static int32_t KESP_CDECL countOf(void* record) {
        return static_cast<int32_t>(self(record)->images_.size());
    }

    std::unique_ptr<ForeignRecord> record_;
    std::vector<std::unique_ptr<Surface>> images_;
};

inline uint32_t pixelOf(Surface* image, int32_t x, int32_t y) {
    uint32_t colour = 0xDEADBEEF;
    kespSurfaceGetPixel(image, x, y, &colour);
    return colour;
}

}  // namespace kesp::test
