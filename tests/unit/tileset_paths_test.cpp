/*
 * Checks how a tileset's path is turned into the form a map file stores, and how that form is
 * turned back into a usable path. The origin in the rules chooses the folder that paths are
 * relative to: the application's, the map file's or the user's, or none. Most tests build the
 * rules from fixed-size path fields, form or resolve a path into a local buffer and compare the
 * text. The later tests use fields without a terminator and results too long for the field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mapfile/tileset_paths.h"
#include "tests/unit/scratch_file.h"

namespace kesp {
namespace {

// A path as a fixed-size field: zero-filled, then the text, cut at the field's size. A text that
// fills the field leaves no room for a terminator.
struct Field {
    explicit Field(const std::string& text) {
        std::memset(bytes, 0, sizeof bytes);
        std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes));
    }
    char bytes[kPathFieldSize];
};

struct PathCase {
    uint32_t origin;
    const char* path;
    const char* stored;
};

// The application folder ends in a slash and the user folder does not, so both spellings are
// covered.
const char kApp[] = "/games/mygame/";
const char kUser[] = "/home/me/tiles";
const char kSavedMap[] = "/games/mygame/maps/level1.map";

PathRules rulesFor(uint32_t origin, const Field& app, const Field& user, const char* mapFile) {
    return PathRules{origin, app.bytes, user.bytes, mapFile};
}

TEST(TilesetPaths, StoredFormsByOriginAndBackAgain) {
    // Origin 1 is relative to the application folder, 2 to the folder of the saved map and 3 to
    // the user folder; 0, 4 and 7 store the text as it is. For "/other/grass.png" with origin 1,
    // two steps up leave "mygame" and "games", which gives "../../other/grass.png".
    const PathCase cases[] = {
        {0, "/games/mygame/tiles/grass.png", "/games/mygame/tiles/grass.png"},
        {1, "/games/mygame/tiles/grass.png", "./tiles/grass.png"},
        {1, "/other/grass.png", "../../other/grass.png"},
        {1, "hero_tiles", "hero_tiles"},  // no relative path: stored unchanged
        {2, "/games/mygame/maps/grass.png", "./grass.png"},
        {2, "/games/mygame/tiles/grass.png", "../tiles/grass.png"},
        {3, "/home/me/tiles/sea/water.png", "./sea/water.png"},
        {4, "hero_tiles", "hero_tiles"},
        {4, "/games/mygame/tiles/grass.png", "/games/mygame/tiles/grass.png"},
        {7, "/games/mygame/tiles/grass.png", "/games/mygame/tiles/grass.png"},
        {0, "", ""},
    };
    const Field app(kApp), user(kUser);
    for (const PathCase& c : cases) {
        const PathRules rules = rulesFor(c.origin, app, user, kSavedMap);
        const Field path(c.path);
        char stored[kPathFieldSize];
        // Filling the buffer first means that the string comparison fails if the terminator is not
        // written.
        std::memset(stored, 'Q', sizeof stored);
        // The returned length leaves out the terminator.
        EXPECT_EQ(formStoredPath(rules, path.bytes, stored), std::strlen(c.stored));
        EXPECT_STREQ(stored, c.stored) << c.origin << " " << c.path;
        char resolved[kPathFieldSize];
        resolveStoredPath(rules, stored, resolved);
        // Absolute paths come back as they were; so does everything with origins 0, 4, 7.
        const bool joinsFolder = c.origin >= 1 && c.origin <= 3 && c.path[0] != '/';
        if (!joinsFolder) {
            EXPECT_STREQ(resolved, c.path) << c.origin << " " << c.path;
        }
    }
}

TEST(TilesetPaths, MapFileFolderIsTakenFromTheLoadedFilesName) {
    struct Case { const char* mapFile; const char* stored; const char* resolved; };
    // A leading "../" removes the last folder, so "/elsewhere/saves/" becomes "/elsewhere/". A map
    // name without a folder adds nothing, and absolute paths ignore the map's folder. A backslash
    // also ends a folder; it is kept, and a slash is still put before the file name.
    const Case cases[] = {
        {"/elsewhere/saves/level1.map", "../tiles/grass.png", "/elsewhere/tiles/grass.png"},
        {"/elsewhere/saves/level1.map", "./grass.png", "/elsewhere/saves/grass.png"},
        {"a.map", "/games/tiles/grass.png", "/games/tiles/grass.png"},
        {"a.map", "grass.png", "grass.png"},
        {"C:\\maps\\a.map", "x.png", "C:\\maps\\/x.png"},
    };
    const Field app(kApp), user(kUser);
    for (const Case& c : cases) {
        char resolved[kPathFieldSize];
        resolveStoredPath(rulesFor(kOriginMapFileFolder, app, user, c.mapFile), Field(c.stored).bytes, resolved);
        EXPECT_STREQ(resolved, c.resolved) << c.mapFile << " " << c.stored;
    }
}

TEST(TilesetPaths, FoldersFillingTheWholeFieldAreReadNoFurther) {
    // The fields sit in one array, followed by bytes that must never be read as text.
    struct Fields {
        char app[kPathFieldSize];
        char user[kPathFieldSize];
        char after[8];
    } fields;
    // The text grows to at least the field's size and exactly that many bytes are copied, so
    // neither field holds a terminator. Reading past the user folder would run straight into
    // "/evil/x".
    std::string folder = "/";
    while (folder.size() < kPathFieldSize) folder += "d/";
    std::memcpy(fields.app, folder.data(), kPathFieldSize);
    std::memcpy(fields.user, folder.data(), kPathFieldSize);
    std::memcpy(fields.after, "/evil/x", 8);
    for (uint32_t origin : {kOriginAppFolder, kOriginUserPath}) {
        const PathRules rules{origin, fields.app, fields.user, kSavedMap};
        char stored[kPathFieldSize];
        formStoredPath(rules, Field("/d/d/grass.png").bytes, stored);
        EXPECT_EQ(std::string(stored).find("evil"), std::string::npos);
        char resolved[kPathFieldSize];
        resolveStoredPath(rules, Field("grass.png").bytes, resolved);
        EXPECT_EQ(std::string(resolved).find("evil"), std::string::npos);
        // The result must end inside its own buffer, even though the folder alone fills a whole
        // field.
        EXPECT_LT(std::strlen(resolved), kPathFieldSize);
    }
}

TEST(TilesetPaths, FormsLongerThanTheFieldFallBackToTheText) {
    std::string deep = "/";
    while (deep.size() < 200) deep += "d/";
    // The folder is "/" followed by 100 times "d/", 201 characters. The relative form would need
    // 100 times "../" and then "t.png", 305 characters.
    const Field app(deep), user(kUser);
    const std::string path = "/t.png";
    char stored[kPathFieldSize];
    // The relative form climbs out of 100 folders: longer than the path itself and the field.
    EXPECT_EQ(formStoredPath(rulesFor(kOriginAppFolder, app, user, kSavedMap), Field(path).bytes, stored),
              path.size());
    EXPECT_EQ(std::string(stored), path);

    // The name fits a field by itself, but with the 201 characters of the folder it would come to
    // 451.
    std::string longName(250, 'n');
    char resolved[kPathFieldSize];
    resolveStoredPath(rulesFor(kOriginAppFolder, app, user, kSavedMap), Field(longName).bytes, resolved);
    EXPECT_EQ(std::string(resolved), longName);  // the join exceeds 255 bytes
}

}  // namespace
}  // namespace kesp
