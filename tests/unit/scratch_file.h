/*
 * Hands a test a file name under /tmp that no other live test object or process shares, reads and
 * writes whole files under it, and deletes the file on destruction.
 */
#pragma once
// A file name in the test's own scratch folder, removed when the test ends.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kesp::test {

class ScratchFile {
public:
    // Nothing is created on disk until something writes to the name.
    explicit ScratchFile(const std::string& leaf = "map.bin")
        : name_("/tmp/kesp_" + std::to_string(getpid()) + "_" + std::to_string(counter()++) + "_" + leaf) {}
    ~ScratchFile() { std::remove(name_.c_str()); }
    // A copy would delete the file while the other object still used it.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const char* name() const { return name_.c_str(); }
    // A missing file reads as empty.
    std::vector<uint8_t> bytes() const {
        std::ifstream in(name_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Earlier content is replaced, not extended.
    void write(const std::vector<uint8_t>& content) const {
        std::ofstream out(name_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }

private:
    static int& counter() {
        static int next = 0;
        return next;
    }
    std::string name_;
};

}  // namespace kesp::test
