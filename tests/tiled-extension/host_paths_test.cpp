// The Tiled extension's path rules, under POSIX's and under Windows' rules, over the file
// names its script hands over: the stored forms Kesp.dll writes on each system, and back.
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"
#include "tools/conversion/named_file.h"
#include "tools/tiled-extension/core/host_paths.h"

namespace kesp::test {
namespace {

struct Relative {
    const char* from;  // a file
    const char* to;
    const char* expected;  // nullptr: none
};

struct Combined {
    const char* folder;
    const char* tail;
    const char* expected;
};

// The buffer starts zeroed, so there is a valid empty text to return even when no path is formed
// and nothing is written; formed tells the two cases apart.
std::string relative(const char* from, const char* to, bool& formed) {
    char out[platform::kMaxPath] = {};
    formed = platform::relativePath(out, from, false, to);
    return out;
}

std::string combined(const char* folder, const char* tail) {
    char out[platform::kMaxPath] = {};
    EXPECT_TRUE(platform::combinePaths(out, folder, tail)) << folder << " + " << tail;
    return out;
}

// A null expected means that no relative path may be formed; the text is then not compared.
void expectRelative(const Relative& c) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    bool formed = false;
    const std::string text = relative(c.from, c.to, formed);
    EXPECT_EQ(formed, c.expected != nullptr);
    if (c.expected) EXPECT_EQ(text, c.expected);
}

TEST(HostPaths, PosixRulesAreThePortableOnes) {
    // The choice of rules is global state, so each test sets it before its first call.
    tool::useWindowsPaths(false);
    // The steps count from the folder holding the first file: from /maps/a/ to /maps/b/ is one up
    // and one down. Case matters, so /Maps is a different folder from /maps, and a relative start
    // with an absolute target gives no path. Drive names are plain folders, hence two steps up
    // from /C:/maps/ to reach /D:.
    for (const Relative& c : {Relative{"/maps/village.kmap", "/maps/tiles/grass.png", "./tiles/grass.png"},
                              Relative{"/maps/a/village.kmap", "/maps/b/grass.png", "../b/grass.png"},
                              Relative{"/maps/village.kmap", "/Maps/grass.png", "../Maps/grass.png"},
                              Relative{"maps/village.kmap", "/maps/grass.png", nullptr},
                              Relative{"/C:/maps/village.kmap", "/D:/grass.png", "../../D:/grass.png"}})
        expectRelative(c);
    // An absolute tail replaces the folder, and its dot steps are still resolved:
    // /abs/../grass.png becomes /grass.png. A backslash is an ordinary character in a name here
    // and stays as it is.
    for (const Combined& c : {Combined{"/maps/", "./tiles/grass.png", "/maps/tiles/grass.png"},
                              Combined{"/maps/a/", "../b/./grass.png", "/maps/b/grass.png"},
                              Combined{"/maps/", "/abs/../grass.png", "/grass.png"},
                              Combined{"/maps/", "tiles\\grass.png", "/maps/tiles\\grass.png"},
                              Combined{"", "tiles/grass.png", "tiles/grass.png"}})
        EXPECT_EQ(combined(c.folder, c.tail), c.expected);
    // A file a Tiled file names: a drive is only a folder's name here.
    EXPECT_EQ(tool::namedFile("/maps/", "D:/art/grass.png"), "/maps/D:/art/grass.png");
    EXPECT_EQ(tool::namedFile("/maps/", "/art/grass.png"), "/art/grass.png");
    EXPECT_EQ(tool::namedFile("", "grass.png"), "grass.png");
}

TEST(HostPaths, WindowsRulesAreKespDllsOverDriveNames) {
    tool::useWindowsPaths(true);
    // Here case is ignored when comparing, so /C:/Maps and /c:/maps match, while the result keeps
    // the target's own spelling (B). A target on another drive can't be reached by steps and is
    // given as an absolute path, without the slash that stood before the drive.
    for (const Relative& c : {Relative{"/C:/maps/village.kmap", "/C:/maps/tiles/grass.png", ".\\tiles\\grass.png"},
                              Relative{"/C:/Maps/a/village.kmap", "/c:/maps/B/grass.png", "..\\B\\grass.png"},
                              Relative{"/C:/maps/village.kmap", "/D:/art/grass.png", "D:\\art\\grass.png"},
                              Relative{"C:\\maps\\village.kmap", "C:\\grass.png", "..\\grass.png"},
                              Relative{"maps\\village.kmap", "/C:/grass.png", nullptr}})
        expectRelative(c);
    // Steps up stop at the drive: from /C:/maps/a/ the third one has nothing left to remove, so
    // the result is /C:/grass.png. A tail that starts with a slash but names no drive replaces the
    // folder along with its drive.
    for (const Combined& c : {Combined{"/C:/maps/", ".\\tiles\\grass.png", "/C:/maps/tiles/grass.png"},
                              Combined{"/C:/maps/a/", "..\\..\\..\\grass.png", "/C:/grass.png"},
                              Combined{"/C:/maps/", "D:\\art\\grass.png", "/D:/art/grass.png"},
                              Combined{"/C:/maps/", "\\art/grass.png", "/art/grass.png"}})
        EXPECT_EQ(combined(c.folder, c.tail), c.expected);
    // Tiled names a file on another drive by its absolute name, in either slash.
    EXPECT_EQ(tool::namedFile("/C:/maps/", "D:/art/grass.png"), "/D:/art/grass.png");
    EXPECT_EQ(tool::namedFile("/C:/maps/", "d:\\art\\grass.png"), "/d:/art/grass.png");
    EXPECT_EQ(tool::namedFile("/C:/maps/", "tiles/grass.png"), "/C:/maps/tiles/grass.png");
    // Puts the portable rules back for tests that run later in the same process.
    tool::useWindowsPaths(false);
}

}  // namespace
}  // namespace kesp::test
