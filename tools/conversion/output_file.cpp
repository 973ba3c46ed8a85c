#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fstream>

#include "mapfile/map_save.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

// The temporary file of the output being written, for the signal handler, which may only
// read plain memory and remove the file.
char temporaryBeingWritten[4096];
volatile std::sig_atomic_t writingTemporary = 0;
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporaryAndEnd(int signal) {
    if (writingTemporary) unlink(temporaryBeingWritten);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Holds the temporary file's name for the handler while the output is being saved.
class TemporaryWatch {
public:
    TemporaryWatch() {
        static const bool installed = [] {
            for (int signal : kEndingSignals) std::signal(signal, removeTemporaryAndEnd);
            return true;
        }();
        (void)installed;
    }
    ~TemporaryWatch() { writingTemporary = 0; }
    TemporaryWatch(const TemporaryWatch&) = delete;
    TemporaryWatch& operator=(const TemporaryWatch&) = delete;
    static void watch(const char* temporary) {
        writingTemporary = 0;
        if (std::strlen(temporary) >= sizeof temporaryBeingWritten) return;  // no path is this long
        std::strcpy(temporaryBeingWritten, temporary);
        writingTemporary = 1;
    }
};

// The writer and what it threw, carried through the core's safe save.
struct Writing {
    const std::function<bool(const std::string&)>& write;
    std::exception_ptr thrown;
};

bool writeTemporary(const char* temporary, void* context) {
    auto& writing = *static_cast<Writing*>(context);
    TemporaryWatch::watch(temporary);
    try {
        return writing.write(temporary);
    } catch (...) {
        writing.thrown = std::current_exception();  // the temporary file goes first
        return false;
    }
}

}  // namespace

void writeOutput(const std::string& fileName, const std::function<bool(const std::string&)>& write) {
    Writing writing{write, nullptr};
    const TemporaryWatch watch;  // until the file has taken its place or is gone
    errno = 0;
    if (saveSafely(fileName.c_str(), writeTemporary, &writing)) return;
    if (writing.thrown) std::rethrow_exception(writing.thrown);
    throw ToolError("cannot write " + fileName + (errno ? ": " + std::string(std::strerror(errno)) : std::string()));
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
