#include "mapfile/tileset_paths.h"

#include <cstring>

#include "platform/paths.h"

namespace kesp {

namespace {

// A 256-byte text field as a terminated text, even when its text fills the whole field.
struct FieldText {
    explicit FieldText(const char* field) {
        const size_t length = strnlen(field, kPathFieldSize);
        std::memcpy(text, field, length);
        text[length] = '\0';
    }
    char text[kPathFieldSize + 1];
};

// Copies a terminated text of at most 255 bytes into a field; false when it is longer.
bool storeInField(char (&field)[kPathFieldSize], const char* text) {
    const size_t length = strnlen(text, kPathFieldSize);
    if (length >= kPathFieldSize) return false;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, length);
    return true;
}

// The folder part of a map file name: up to and including its last backslash, else its
// last forward slash, else nothing.
FieldText mapFileFolder(const char* fileName) {
    FieldText folder(fileName);
    char* cut = std::strrchr(folder.text, '\\');
    if (!cut) cut = std::strrchr(folder.text, '/');
    if (cut) cut[1] = '\0';
    else folder.text[0] = '\0';
    return folder;
}

}  // namespace

uint32_t formStoredPath(const PathRules& rules, const char (&path)[kPathFieldSize],
                        char (&stored)[kPathFieldSize]) {
    std::memset(stored, 0, sizeof stored);
    const FieldText source(path);
    char relative[platform::kMaxPath] = {};
    bool formed = false;
    switch (rules.origin) {
        case kOriginAppFolder:
        case kOriginUserPath: {
            const FieldText folder(rules.origin == kOriginAppFolder ? rules.appPath : rules.userPath);
            formed = platform::relativePath(relative, folder.text, true, source.text);
            break;
        }
        case kOriginMapFileFolder:
            formed = platform::relativePath(relative, FieldText(rules.mapFileName).text, false, source.text);
            break;
        default:
            break;
    }
    if (!formed || !storeInField(stored, relative)) storeInField(stored, source.text);
    return static_cast<uint32_t>(std::strlen(stored));
}

bool resolveStoredPath(const PathRules& rules, const char (&stored)[kPathFieldSize],
                       char (&path)[kPathFieldSize]) {
    const FieldText text(stored);
    char joined[platform::kMaxPath] = {};
    bool resolved = false;
    switch (rules.origin) {
        case kOriginAppFolder:
        case kOriginUserPath: {
            const FieldText folder(rules.origin == kOriginAppFolder ? rules.appPath : rules.userPath);
            resolved = platform::combinePaths(joined, folder.text, text.text);
            break;
        }
        case kOriginMapFileFolder:
            resolved = platform::combinePaths(joined, mapFileFolder(rules.mapFileName).text, text.text);
            break;
        default:
            storeInField(path, text.text);
            return true;
    }
    if (resolved && storeInField(path, joined)) return true;
    storeInField(path, text.text);
    return false;
}

}  // namespace kesp
