// kesp-map natively and another build of it (kesp-map compiled to JavaScript under node: the
// code the Tiled extension runs) on the same random maps: every file the two write and every
// line they print must be the same, byte for byte.
//
// Map N of a run is drawn from seed N: one of the test maps (every sub-layer cell size, odd
// sizes, links, properties, maps without tilesets), its contents drawn at random (tiles, every
// cell, the layers' fields, property values of every bit pattern, the compression level), and
// the same file with one byte flipped. Each goes through info, check, both conversions to
// Tiled and back; Tiled's own maps from the fuzzing seeds through convert and check too.
//
//   kesp_map_differential 'OTHER COMMAND' [MAPS] [FIRST SEED]
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "tests/tools/tool_fixture.h"

namespace kesp::test {
namespace {

using Random = std::mt19937;

uint32_t below(Random& random, uint32_t bound) { return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random); }

// A float of any bit pattern now and then (NaNs, infinities, subnormals), else a plain one.
float anyFloat(Random& random) {
    if (below(random, 3) == 0) {
        const uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    return static_cast<float>(static_cast<int32_t>(below(random, 2001)) - 1000) / static_cast<float>(1 + below(random, 64));
}

std::string anyText(Random& random) {
    std::string text(below(random, 12), ' ');
    for (char& c : text) c = static_cast<char>(below(random, 4) == 0 ? 1 + below(random, 255) : 'a' + below(random, 26));
    return text;
}

void drawContents(tool::KespMap& map, Random& random) {
    for (Layer* l = map.layers->first; l != map.layers->last; ++l) {
        for (uint64_t i = 0; l->tiles && i < uint64_t{l->width} * l->height; ++i)
            l->tiles[i] = below(random, 5) == 0 ? kEmptyTile : Tile{uint8_t(below(random, 6)), uint8_t(below(random, 4))};
        l->offsetX = static_cast<int32_t>(below(random, 64)) - 32;
        l->offsetY = static_cast<int32_t>(below(random, 64)) - 32;
        l->scrollX = anyFloat(random);
        l->scrollY = anyFloat(random);
        l->opacity = below(random, 2) ? anyFloat(random) : static_cast<float>(below(random, 101)) / 100;
        l->visible = static_cast<uint8_t>(below(random, 2));
        l->wrapX = static_cast<uint8_t>(below(random, 2));
        for (SubLayer* s = l->subLayers.first; s != l->subLayers.last; ++s)
            for (uint64_t i = 0; s->cells && i < (uint64_t{s->width} * s->height) << s->slotShift; ++i)
                s->cells[i] = static_cast<uint8_t>(below(random, 3) == 0 ? random() : 0);
    }
    for (uint32_t i = below(random, 4); i > 0; --i) {
        const std::string name = anyText(random);
        switch (below(random, 3)) {
        case 0: addIntProperty(map, name, static_cast<int32_t>(random())); break;
        case 1: addFloatProperty(map, name, anyFloat(random)); break;
        default: addTextProperty(map, name, anyText(random));
        }
    }
}

// Where two files part, with a little of each from there.
std::string firstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t from = at < 40 ? 0 : at - 40;
    return " from byte " + std::to_string(at) + ": " + quote(a.substr(from, 80)) + " against " + quote(b.substr(from, 80));
}

// The two builds, each running the tool on the same files in the same folder (messages name
// it): the folder as it stood before a run is put back before the other build's run.
class DifferentialRun {
public:
    DifferentialRun(std::string other, const std::string& root)
        : other_(std::move(other)), work_(root + "/work"), before_(root + "/before"), ours_(root + "/native") {
        clear();
    }

    // Runs `arguments` with each build; tells every difference in what they print or write.
    void step(const std::string& arguments, const std::string& what) {
        copyFolder(work_, before_);
        const Outcome a = runIn(kespMap(), arguments);
        copyFolder(work_, ours_);
        copyFolder(before_, work_);
        const Outcome b = runIn(other_, arguments);
        ++steps_;
        if (a.status != b.status)
            differ(what, arguments, "exit status " + std::to_string(a.status) + " against " + std::to_string(b.status));
        if (a.out != b.out) differ(what, arguments, "standard output\n" + a.out + "against\n" + b.out);
        if (a.err != b.err) differ(what, arguments, "messages\n" + a.err + "against\n" + b.err);
        for (const auto& entry : std::filesystem::directory_iterator(ours_)) {
            const std::string name = entry.path().filename().string(), there = work_ + "/" + name;
            ++files_;
            if (!std::filesystem::exists(there)) differ(what, arguments, name + " is written natively only");
            else if (const std::string mine = readText(entry.path().string()), other = readText(there); mine != other)
                differ(what, arguments, name + " differs" + firstDifference(mine, other));
        }
        for (const auto& entry : std::filesystem::directory_iterator(work_))
            if (!std::filesystem::exists(ours_ + "/" + entry.path().filename().string()))
                differ(what, arguments, entry.path().filename().string() + " is written by the other build only");
    }

    void place(const std::string& name, const std::string& bytes) { writeText(work_ + "/" + name, bytes); }
    std::string file(const std::string& name) const { return work_ + "/" + name; }

    void clear() {
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_);
    }

    int differences() const { return differences_; }
    uint64_t steps() const { return steps_; }
    uint64_t files() const { return files_; }

private:
    static void copyFolder(const std::string& from, const std::string& to) {
        std::filesystem::remove_all(to);
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    }

    Outcome runIn(const std::string& command, const std::string& arguments) const {
        return run("cd " + quote(work_) + " && " + command + " " + arguments);
    }

    void differ(const std::string& what, const std::string& arguments, const std::string& how) {
        if (++differences_ <= 10) std::cout << what << ", kesp-map " << arguments << ": " << how << "\n";
    }

    std::string other_;
    std::string work_, before_, ours_;
    int differences_ = 0;
    uint64_t steps_ = 0;
    uint64_t files_ = 0;
};

void runMap(DifferentialRun& run, uint32_t seed, const std::string& images) {
    Random random(seed);
    const NamedMap& base = testMaps()[below(random, static_cast<uint32_t>(testMaps().size()))];
    tool::KespMap map;
    base.build(map, images);
    drawContents(map, random);
    const std::string what = "map " + std::to_string(seed) + " (" + base.name + ")";
    run.clear();
    tool::saveKespFile(run.file("map.kmap"), map, static_cast<int32_t>(below(random, 11)), tool::PathSettings{});
    std::string bytes = readText(run.file("map.kmap"));
    for (const char* step : {"info map.kmap", "check map.kmap", "convert map.kmap map.tmx", "convert map.kmap map.tmj",
                             "convert map.tmx back.kmap", "convert map.tmj back-json.kmap"})
        run.step(step, what);
    bytes[below(random, static_cast<uint32_t>(bytes.size()))] ^= static_cast<char>(1 + below(random, 255));
    run.clear();
    run.place("damaged.kmap", bytes);
    for (const char* step : {"check damaged.kmap", "convert damaged.kmap damaged.tmx"}) run.step(step, what + ", damaged");
}

void runTiledSeeds(DifferentialRun& run, const std::string& seeds) {
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string name = entry.path().filename().string();
        run.clear();
        run.place(name, readText(entry.path().string()));
        run.step("convert " + quote(name) + " seed.kmap", "Tiled seed " + name);
        run.step("check " + quote(name), "Tiled seed " + name);
    }
}

}  // namespace
}  // namespace kesp::test

int main(int argc, char** argv) {
    using namespace kesp::test;
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: kesp_map_differential 'OTHER COMMAND' [MAPS] [FIRST SEED]\n";
        return 2;
    }
    const uint32_t maps = argc > 2 ? static_cast<uint32_t>(std::stoul(argv[2])) : 24;
    const uint32_t first = argc > 3 ? static_cast<uint32_t>(std::stoul(argv[3])) : 1;
    const ScratchFolder root, images;
    DifferentialRun run(argv[1], root.path());
    for (uint32_t seed = first; seed < first + maps; ++seed) runMap(run, seed, images.path());
    runTiledSeeds(run, KESP_SOURCE_DIR "/tests/fuzz/tiled_seeds");
    std::cout << "kesp-map natively and " << argv[1] << ": " << maps << " random maps (seeds " << first << " to "
              << first + maps - 1 << ") and the Tiled seeds, " << run.steps() << " runs, " << run.files()
              << " files compared: " << (run.differences() ? std::to_string(run.differences()) + " differences" : "the same")
              << "\n";
    return run.differences() ? 1 : 0;
}
