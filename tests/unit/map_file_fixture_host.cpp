// Saving and loading through the map object's actions in the simulated host.
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {

MapFileHost::MapFileHost() {
    host.create();
    map().blockOptions = 7;
    map().tilesetOrigin = 4;
}

std::vector<int32_t> MapFileHost::save(const char* fileName) {
    host.raised.clear();
    host.action(action::kSaveMap, {T(wide(fileName))});
    return host.raised;
}

std::vector<int32_t> MapFileHost::load(const char* fileName) {
    host.raised.clear();
    host.action(action::kLoadMap, {T(wide(fileName))});
    return host.raised;
}

}  // namespace kesp::test
