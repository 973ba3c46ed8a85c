// POSIX paths: '/' separates components, a leading '/' makes a path absolute. Paths are
// compared component by component after "." and ".." are folded away.
#include "platform/paths.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/portable/utf8_path.h"

namespace kesp::platform {

namespace {

using Components = std::vector<std::string>;

bool isAbsolute(const char* path) { return path[0] == '/'; }

// Appends the components of `path`, folding "." and ".." (which stops at the root).
void appendComponents(Components& parts, const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
}

bool store(char (&out)[kMaxPath], const std::string& text) {
    if (text.size() >= kMaxPath) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool relativePath(char (&out)[kMaxPath], const char* from, bool fromIsFolder, const char* to) {
    if (!isAbsolute(from) || !isAbsolute(to)) return false;
    Components base;
    appendComponents(base, from);
    if (!fromIsFolder && !base.empty()) base.pop_back();
    Components target;
    appendComponents(target, to);
    size_t common = 0;
    while (common < base.size() && common < target.size() && base[common] == target[common]) ++common;
    std::string text = common == base.size() ? "." : "..";
    for (size_t i = common + 1; i < base.size(); ++i) text += "/..";
    for (size_t i = common; i < target.size(); ++i) text += "/" + target[i];
    return store(out, text);
}

bool combinePaths(char (&out)[kMaxPath], const char* folder, const char* tail) {
    if (!isAbsolute(tail) && folder[0] == '\0') return store(out, tail);
    const bool absolute = isAbsolute(tail) || isAbsolute(folder);
    Components parts;
    if (!isAbsolute(tail)) appendComponents(parts, folder);
    appendComponents(parts, tail);
    std::string text;
    for (const std::string& part : parts) text += (text.empty() && !absolute ? "" : "/") + part;
    return store(out, text.empty() ? (absolute ? "/" : ".") : text);
}

// Asked of the same UTF-8 name that opening the file uses.
bool pathExists(const char* path) {
    struct stat info;
    return stat(utf8Path(path).c_str(), &info) == 0;
}

}  // namespace kesp::platform
