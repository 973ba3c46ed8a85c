#pragma once
// A map object in the simulated host with helpers to fill it directly, save and load it
// through the actions, and check the invariants every load must leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/declarations/ace_ids.h"
#if defined(KESP_NATIVE_CORE)
#include "tests/core/core_map_host.h"
#else
#include "tests/host/sim_host.h"
#endif
#include "tests/unit/scratch_file.h"

namespace kesp::test {

// Saves and loads go through the actions of a map object in the simulated host; the native
// build of the map core has no host and drives the writer and reader as those actions do.
// The driver is chosen here and in map_file_fixture.cpp, by the build.
#if defined(KESP_NATIVE_CORE)
using MapRecord = CoreMapRecord;
using MapDriver = CoreMapHost;
#else
using MapRecord = MapObject;
using MapDriver = SimHost;
#endif

std::u16string wide(const std::string& text);

class MapFileHost {
public:
    MapFileHost();
    MapRecord& map() { return host.record(); }

    Layer& addLayer(uint32_t width, uint32_t height);
    SubLayer& addSubLayer(Layer& layer, int32_t cellSize, uint32_t defaultValue);
    void addProperty(const std::string& name, const MapProperty& value);
    Tileset& addTileset(const std::string& path, uint32_t color);
    // The map a round trip must keep: layers with sub-layers of every cell size, properties
    // of every type, tilesets.
    void fillRichMap();

    // The triggers the action raised.
    std::vector<int32_t> save(const char* fileName);
    std::vector<int32_t> load(const char* fileName);

    MapDriver host;
};

// What every map object holds (tests/host/map_invariants.h; its layers' part natively, where
// there is no map object), and no layer is current.
void expectInvariants(const MapRecord& map);
// Every field that a map file carries, compared.
void expectSameContent(const MapRecord& a, const MapRecord& b);

}  // namespace kesp::test
