#pragma once
// The Linux test program reaches the system calls of the file seam through wrappers (the
// linker's --wrap), so that a test can make the Nth write or read, the flush to the disk or
// the rename fail, as a full disk, a bad sector or a vanished share would. Calls are counted and failed only
// while a FileFaults is alive; otherwise they pass straight through.
namespace kesp::test {

struct FileFaultCounts {
    int writes = 0;
    int syncs = 0;
    int renames = 0;
    int reads = 0;
};

class FileFaults {
public:
    // failWrite: the 1-based write call to fail, 0 for none; likewise for the others.
    FileFaults(int failWrite, int failSync, int failRename, int failRead = 0);
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    FileFaultCounts counts() const;
};

}  // namespace kesp::test
