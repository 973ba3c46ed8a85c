/*
 * Plays the editor for the edit-time exports. The constructor puts two function pointers into a
 * raw services record; calls through them arrive at free functions, which have no object of their
 * own and pass on to the living SimEditor through gCurrent. Its serve methods record each call, so
 * only one SimEditor may live at a time.
 */
#include "tests/host/sim_editor.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/calling_conventions.h"

namespace kesp::test {
namespace {

SimEditor* gCurrent = nullptr;

int32_t KESP_STDCALL generalService(EditData* edit, int32_t code, uint32_t a, uint32_t b,
                                    uint32_t c) {
    return gCurrent->serveGeneral(edit, code, a, b, c);
}
int32_t KESP_STDCALL imageListService(EditData* edit, uint32_t* request, uint32_t value) {
    return gCurrent->serveImageList(edit, request, value);
}

template <class T>
void putAt(uint8_t* bytes, size_t position, T value) {
    std::memcpy(bytes + position, &value, sizeof value);
}

}  // namespace

SimEditor::SimEditor() {
    // The fill comes before the three values, so that a position not set below reads as 0xEE bytes
    // and not as a plausible zero.
    std::memset(services_, 0xEE, sizeof services_);
    putAt(services_, 20, kImageListValue);
    putAt(services_, 288, &imageListService);
    putAt(services_, 340, &generalService);
    std::memset(&edit_, kHostBytePattern, sizeof edit_);
    gCurrent = this;
}

SimEditor::~SimEditor() { gCurrent = nullptr; }

EditData& SimEditor::createObject() {
    EXPECT_EQ(callExport("CreateObject", services(), nullptr, &edit_), 0u);
    return edit_;
}

int32_t SimEditor::serveGeneral(EditData* edit, int32_t code, uint32_t a, uint32_t b, uint32_t c) {
    EXPECT_EQ(edit, &edit_);
    serviceCalls.push_back({code, a, b, c});
    return 0;
}

int32_t SimEditor::serveImageList(EditData* edit, uint32_t* request, uint32_t value) {
    EXPECT_EQ(edit, &edit_);
    // The ten words are copied before imageListEditor runs, as it may change the request in place.
    imageListCalls.push_back({std::vector<uint32_t>(request, request + 10), value});
    return imageListEditor(request);
}

}  // namespace kesp::test
