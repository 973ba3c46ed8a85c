// libFuzzer target: the text rule over any UTF-16 text, directly and through the actions
// that take texts. The 8-bit result is the characters up to U+00FF before the terminator,
// the first character above U+00FF or the 255th character, then zero bytes to the end of
// the 256-byte buffer; nothing past the text's terminator is read.
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/declarations/ace_ids.h"
#include "frame/host_text.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/host/sim_host.h"

namespace {

using namespace kesp;
using namespace kesp::test;

// The rule, stated plainly.
std::string converted(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c == 0 || c > 0xFF || out.size() == kHostTextSize - 1) break;
        out += static_cast<char>(c);
    }
    return out;
}

void requireBuffer(const HostText& result, const std::string& expected, const char* what) {
    char buffer[kHostTextSize] = {};
    std::memcpy(buffer, expected.data(), expected.size());
    require(std::memcmp(result.text, buffer, sizeof buffer) == 0, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two texts: the first half of the input and the second, each terminated, each in memory
    // of exactly its length, so that a read past the terminator is seen.
    const size_t units = size / 2, split = units / 2;
    std::u16string all(units, u'\0');
    std::memcpy(all.data(), data, units * 2);
    const std::u16string first = all.substr(0, split), second = all.substr(split);
    auto terminated = [](const std::u16string& text) {
        auto* copy = static_cast<uint16_t*>(std::malloc((text.size() + 1) * 2));
        std::memcpy(copy, text.data(), text.size() * 2);
        copy[text.size()] = 0;
        return copy;
    };
    uint16_t* name = terminated(first);
    uint16_t* value = terminated(second);

    HostText result;
    std::memset(result.text, 0x55, sizeof result.text);
    convertHostText(name, result);
    requireBuffer(result, converted(first), "conversion of a text");
    convertHostText(nullptr, result);
    requireBuffer(result, "", "conversion of no text");

    // Through the host: a tileset path, a property named by one text holding the other.
    SimHost host;
    require(host.create() == 0, "creation");
    host.action(action::kAddTileset);
    host.action(action::kAssignTilesetPath, {P(name)});
    require(std::strncmp(host.record().tilesets->first[0].path, converted(first).c_str(), 256) == 0,
            "tileset path by the rule");
    Param nameParam = P(name), valueParam = P(value);
    host.action(action::kSetMapPropertyText, {nameParam, valueParam});
    const ExpressionResult stored = host.expression(expression::kMapStrProp, {S(converted(first))});
    require(stored.isText() && stored.asText() == converted(second), "property text by the rule");
    host.destroy();
    std::free(name);
    std::free(value);
    requireHostContent();
    return 0;
}
