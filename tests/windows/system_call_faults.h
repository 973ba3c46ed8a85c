#pragma once
// Makes Kesp.dll's own calls of Windows fail on purpose. The test replaces entries of the
// library's import address table after loading it, so the real DLL, unchanged, meets a
// failed call (with the error the test chooses) or a short read or write wherever the test
// asks. While a SystemCallFaults lives, every replaced call is counted, and the file handles
// and menus the library makes are tracked; the table is restored when it ends.
#include <windows.h>

#include <cstddef>

namespace kesp::test {

enum class SystemCall {
    kCreateFileW,
    kReadFile,
    kWriteFile,
    kSetFilePointerEx,
    kGetFileSizeEx,
    kFlushFileBuffers,
    kCloseHandle,
    kMoveFileExW,
    kDeleteFileW,
    kGetFileAttributesW,
    kCreatePopupMenu,
    kAppendMenuW,
    kAppendMenuA,
    kGetMenuItemCount,
    kGetSubMenu,
    kGetMenuState,
    kGetMenuItemID,
    kGetMenuStringA,
    kMessageBoxA,
    kCount
};
constexpr size_t kSystemCallCount = static_cast<size_t>(SystemCall::kCount);

const char* systemCallName(SystemCall call);

enum class Fault {
    kFail,   // the call does nothing and fails with the chosen error
    kShort,  // a read or write moves half the bytes asked for (at least one) and succeeds
};

struct FaultPlan {
    SystemCall call = SystemCall::kCount;  // kCount: count calls, fail none
    int at = 0;                            // the 1-based call of that function that faults
    Fault fault = Fault::kFail;
    DWORD error = ERROR_GEN_FAILURE;
};

class SystemCallFaults {
public:
    // Patches Kesp.dll (loading it first if needed); imported() says whether it could.
    explicit SystemCallFaults(const FaultPlan& plan = {});
    ~SystemCallFaults();
    SystemCallFaults(const SystemCallFaults&) = delete;
    SystemCallFaults& operator=(const SystemCallFaults&) = delete;

    // Whether the library imports the function (and so whether its calls are seen).
    bool imported(SystemCall call) const;
    int calls(SystemCall call) const;
    // Whether the planned fault happened.
    bool struck() const;
    // File handles the library opened and has not closed.
    int openHandles() const;
    // Menus the library created that still exist.
    int menusAlive() const;
};

}  // namespace kesp::test
