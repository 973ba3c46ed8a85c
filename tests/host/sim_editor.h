#pragma once
// The host's editor side as the edit-time exports meet it: an editor services record with
// the general service at byte 340 and the image-list editor at byte 288 (both __stdcall),
// recording every call, and an EditData record whose host-owned bytes hold a pattern.
#include <cstdint>
#include <functional>
#include <vector>

#include "frame/edit_data.h"
#include "tests/host/library_binding.h"

namespace kesp::test {

struct ServiceCall {
    int32_t code;
    uint32_t a, b, c;
    bool operator==(const ServiceCall&) const = default;
};

// What the image-list editor was handed, and what it answers.
struct ImageListCall {
    std::vector<uint32_t> request;  // the ten words of the request record on the way in
    uint32_t value;                 // the services record's value at byte 20
};

class SimEditor {
public:
    SimEditor();
    ~SimEditor();
    SimEditor(const SimEditor&) = delete;
    SimEditor& operator=(const SimEditor&) = delete;

    void* services() { return services_; }
    EditData& edit() { return edit_; }
    // A record just made by CreateObject.
    EditData& createObject();

    std::vector<ServiceCall> serviceCalls;
    std::vector<ImageListCall> imageListCalls;
    // Runs inside the image-list editor on the request record's words; returns its result.
    std::function<int32_t(uint32_t* request)> imageListEditor = [](uint32_t*) { return 0; };

    int32_t serveGeneral(EditData* edit, int32_t code, uint32_t a, uint32_t b, uint32_t c);
    int32_t serveImageList(EditData* edit, uint32_t* request, uint32_t value);

private:
    alignas(4) uint8_t services_[400];
    EditData edit_;
};

constexpr uint8_t kHostBytePattern = 0xCD;
constexpr uint32_t kImageListValue = 0x5A5A1234;

}  // namespace kesp::test
