#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tool_error.h"

namespace kesp::tool {

namespace {

// A new, empty file beside the destination, with a name no other run uses.
std::string makeTemporary(const std::string& fileName) {
    std::string pattern = fileName + ".kesp-map-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw ToolError("cannot write " + fileName + ": " + std::strerror(errno));
    close(fd);
    return pattern;
}

}  // namespace

void writeOutput(const std::string& fileName, const std::function<bool(const std::string&)>& write) {
    const std::string temporary = makeTemporary(fileName);
    bool written = false;
    try {
        written = write(temporary);
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
    if (!written) {
        std::remove(temporary.c_str());
        throw ToolError("cannot write " + fileName);
    }
    // The temporary file was made private; the output gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temporary.c_str(), 0666 & ~mask);
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw ToolError("cannot write " + fileName + ": " + reason);
    }
}

void writeOutputBytes(const std::string& fileName, const std::string& bytes) {
    writeOutput(fileName, [&bytes](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out.good();
    });
}

}  // namespace kesp::tool
