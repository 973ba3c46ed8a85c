/*
 * Saves files through saveSafely, with the content produced by a caller's function that is given a
 * temporary name. writeOutput passes that function as an untyped context, and writeTemporary
 * recovers and runs it. An exception from it does not cross saveSafely: it is stored in Writing
 * and thrown again once saveSafely has returned.
 */
#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>

#include "mapfile/map_save.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

// The writer and what it threw, carried through the core's safe save.
struct Writing {
    const std::function<bool(const std::string&)>& write;
    std::exception_ptr thrown;
};

bool writeTemporary(const char* temporary, void* context) {
    auto& writing = *static_cast<Writing*>(context);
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
    // Cleared so that the message below cannot name an error left by an earlier call.
    errno = 0;
    if (saveSafely(fileName.c_str(), writeTemporary, &writing)) return;
    // The writer's own exception comes before the general message, since it says more about the
    // cause.
    if (writing.thrown) std::rethrow_exception(writing.thrown);
    throw ToolError("cannot write " + fileName + (errno ? ": " + std::string(std::strerror(errno)) : std::string()));
}

void writeOutputBytes(const std::string& fileName, const std::string& bytes) {
    writeOutput(fileName, [&bytes](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the state is tested, because buffered bytes may fail to reach the file
        // only at this point.
        out.close();
        return out.good();
    });
}

}  // namespace kesp::tool
