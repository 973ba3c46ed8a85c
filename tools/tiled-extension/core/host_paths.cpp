// The path rules of the system Tiled runs on, for the compiled conversions, which the
// extension's script sets once (kesp_use_windows_paths). Every file name the script hands
// over is absolute in the POSIX form of the compiled code's file system, where a Windows
// drive is the first component ("/C:/maps/village.kmap"). Under Windows' rules, as Kesp.dll
// applies them there: both slashes separate, names compare without regard to case, a
// relative path is written with backslashes, a path stored absolute names its drive
// ("D:\tiles\grass.png"), and a file on another drive is reached by that absolute path.
#include "host_paths.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace kesp::tool {

namespace {

bool windowsRules = false;

bool isSeparator(char c) { return c == '/' || (windowsRules && c == '\\'); }

bool isDrive(const std::string& part) {
    return windowsRules && part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) && part[1] == ':';
}

bool sameName(const std::string& a, const std::string& b) {
    if (!windowsRules) return a == b;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A path's components with "." and ".." folded away (".." stops at the root and at a drive),
// and whether it is absolute: from the root, or from a drive ("C:\..." on Windows).
struct Parts {
    bool absolute = false;
    std::vector<std::string> names;

    explicit Parts(const std::string& path) {
        absolute = !path.empty() && isSeparator(path[0]);
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = start;
            while (end < path.size() && !isSeparator(path[end])) ++end;
            append(path.substr(start, end - start), start == 0);
            start = end + 1;
        }
    }

    void append(const std::string& name, bool first) {
        if (first && isDrive(name)) {
            absolute = true;
            names.push_back(name);
        } else if (name == "..") {
            if (!names.empty() && !isDrive(names.back())) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
    }

    std::string drive() const { return !names.empty() && isDrive(names.front()) ? names.front() : ""; }

    // The compiled code's own form: "/a/b", "/C:/a/b"; a relative path joined by '/'.
    std::string text() const {
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() && !absolute ? "" : "/") + name;
        return joined.empty() ? (absolute ? "/" : ".") : joined;
    }
};

bool store(char (&out)[platform::kMaxPath], const std::string& text) {
    if (text.size() >= platform::kMaxPath) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

void useWindowsPaths(bool windows) { windowsRules = windows; }

}  // namespace kesp::tool

namespace kesp::platform {

using tool::Parts;

bool relativePath(char (&out)[kMaxPath], const char* from, bool fromIsFolder, const char* to) {
    Parts base(from), target(to);
    if (!base.absolute || !target.absolute) return false;
    if (!fromIsFolder && !base.names.empty()) base.names.pop_back();
    const char separator = tool::windowsRules ? '\\' : '/';
    if (!tool::sameName(base.drive(), target.drive())) {
        std::string text = target.names.front();
        for (size_t i = 1; i < target.names.size(); ++i) text += separator + target.names[i];
        if (target.names.size() == 1) text += separator;
        return tool::store(out, text);
    }
    size_t common = 0;
    while (common < base.names.size() && common < target.names.size() &&
           tool::sameName(base.names[common], target.names[common]))
        ++common;
    std::string text = common == base.names.size() ? "." : "..";
    for (size_t i = common + 1; i < base.names.size(); ++i) text += separator + std::string("..");
    for (size_t i = common; i < target.names.size(); ++i) text += separator + target.names[i];
    return tool::store(out, text);
}

bool combinePaths(char (&out)[kMaxPath], const char* folder, const char* tail) {
    const Parts end(tail);
    if (!end.absolute && folder[0] == '\0') return tool::store(out, tail);
    if (end.absolute) return tool::store(out, end.text());
    return tool::store(out, Parts(std::string(folder) + "/" + tail).text());
}

bool pathExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

}  // namespace kesp::platform
