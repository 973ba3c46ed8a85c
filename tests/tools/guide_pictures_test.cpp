// The guide's pictures are what kesp-map draws from its example maps today: each map listed
// in docs/pictures/pictures.txt reads cleanly, and drawing it gives its picture byte for
// byte; every picture of the guide is listed (a screenshot of Tiled as one, of a map that reads
// cleanly).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "tool_fixture.h"

namespace kesp::test {
namespace {

TEST(GuidePictures, AreDrawnFromTheExampleMaps) {
    const std::string root = KESP_SOURCE_DIR;
    const std::string pictures = root + "/docs/pictures";
    std::istringstream list(readText(pictures + "/pictures.txt"));
    std::set<std::string> listed;
    ScratchFolder scratch;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string picture, map, options, word;
        words >> picture;
        const bool screenshot = picture == "screenshot";
        if (screenshot) words >> picture;
        words >> map;
        while (words >> word) options += " " + quote(word);
        SCOPED_TRACE(picture);
        listed.insert(picture);
        EXPECT_EQ(run(kespMap() + " check " + quote(root + "/" + map)).status, 0) << map;
        if (screenshot) {
            EXPECT_TRUE(std::filesystem::exists(pictures + "/" + picture));
            continue;
        }
        const Outcome drawn = run(kespMap() + " render " + quote(root + "/" + map) + " " + quote(scratch / picture) + options);
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        EXPECT_TRUE(readText(scratch / picture) == readText(pictures + "/" + picture))
            << "kesp-map draws " << map << " otherwise now: draw " << picture << " again";
    }
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        if (entry.path().extension() == ".png") {
            EXPECT_TRUE(listed.contains(entry.path().filename().string())) << entry.path();
        }
}

}  // namespace
}  // namespace kesp::test
