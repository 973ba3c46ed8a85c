// Map file names through the save and load actions: the host's text becomes 8-bit text, and
// the file seam hands it to a POSIX file system as UTF-8, each byte being the character of
// the same value.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

TEST(MapFileNames, ReachTheFileSystemAsUtf8) {
    const std::string folder = "/tmp/kesp_names_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    struct Case {
        std::u16string name;   // as the host passes it
        std::string onDisk;    // the UTF-8 bytes of the file's name
        std::string notOnDisk; // the 8-bit bytes, which no file must carry
    };
    const Case cases[] = {
        {u"plain.map", "plain.map", ""},
        {u"caf\u00E9.map", "caf\xC3\xA9.map", "caf\xE9.map"},
        {u"\u00FF\u00A0\u0080.map", "\xC3\xBF\xC2\xA0\xC2\x80.map", "\xFF\xA0\x80.map"},
    };
    for (const Case& c : cases) {
        const std::u16string path = std::u16string(folder.begin(), folder.end()) + u"/" + c.name;
        MapFileHost saver;
        saver.addLayer(3, 2);
        saver.host.raised.clear();
        saver.host.action(action::kSaveMap, {T(path)});
        EXPECT_EQ(saver.host.raised, std::vector<int32_t>{condition::kFileSaved});
        EXPECT_TRUE(fileExists(folder + "/" + c.onDisk)) << c.onDisk;
        if (!c.notOnDisk.empty()) {
            EXPECT_FALSE(fileExists(folder + "/" + c.notOnDisk)) << c.notOnDisk;
        }

        MapFileHost loader;
        loader.host.action(action::kLoadMap, {T(path)});
        EXPECT_EQ(loader.host.raised, std::vector<int32_t>{condition::kFileLoaded});
        EXPECT_EQ(arrayCount(*loader.map().layers), 1u);
        std::remove((folder + "/" + c.onDisk).c_str());
    }
    rmdir(folder.c_str());
}

}  // namespace
}  // namespace kesp::test
