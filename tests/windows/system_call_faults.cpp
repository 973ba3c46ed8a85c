/*
 * Makes one chosen Windows call of the library under test fail or fall short, and keeps track of
 * the file handles and menus the library obtains. The constructor loads the library, finds its
 * import slots for the listed functions and points them at replacements; the destructor puts the
 * old addresses back. A replacement counts its call, applies the planned fault if its turn has
 * come, and otherwise passes the call to the original. Plan, counts and saved addresses sit in one
 * static state, so two of these objects must not be alive at the same time.
 */
#include "tests/windows/system_call_faults.h"

#include <cstring>
#include <set>
#include <vector>

#include "tests/host/library_binding.h"

namespace kesp::test {
namespace {

// The position in this list is the SystemCall value, and kReplacements follows the same order. An
// entry out of place would send a call to a function with a different signature.
constexpr const char* kImportNames[kSystemCallCount] = {
    "CreateFileW",      "ReadFile",          "WriteFile",     "SetFilePointerEx", "GetFileSizeEx",
    "FlushFileBuffers", "CloseHandle",       "MoveFileExW",   "DeleteFileW",      "GetFileAttributesW",
    "CreatePopupMenu",  "AppendMenuW",       "AppendMenuA",   "GetMenuItemCount", "GetSubMenu",
    "GetMenuState",     "GetMenuItemID",     "GetMenuStringA", "MessageBoxA"};

// Held statically because the replacements are called with the system's signatures and have no
// argument that could lead back to an object.
struct State {
    bool active = false;
    FaultPlan plan;
    // Counted from 1 and raised for unplanned calls too.
    int counts[kSystemCallCount] = {};
    bool struck = false;
    // Files opened through createFileW and not yet closed through closeHandle.
    std::set<HANDLE> handles;
    // Menus are never taken out of this list; menusAlive asks the system which ones still exist.
    std::vector<HMENU> menus;
    void* originals[kSystemCallCount] = {};
    // A null slot means that the library does not import the function by name, and nothing was
    // replaced.
    void** slots[kSystemCallCount] = {};
};

State& state() {
    static State s;
    return s;
}

size_t indexOf(SystemCall call) { return static_cast<size_t>(call); }

// Counts the call; the fault it is to meet, if this is the planned one.
const Fault* strike(SystemCall call) {
    State& s = state();
    const int n = ++s.counts[indexOf(call)];
    // A plan for ReadFile with at = 2 lets the first read pass, strikes the second and lets the
    // third pass, so a plan strikes at most once.
    if (!s.active || s.plan.call != call || n != s.plan.at) return nullptr;
    s.struck = true;
    // Set before returning, so that the library finds the planned code when it calls GetLastError.
    SetLastError(s.plan.error);
    return &s.plan.fault;
}
// For calls that have no partial result. Any other kind of fault is still marked as struck and
// sets the error, but the call then goes through.
bool fails(SystemCall call) {
    const Fault* fault = strike(call);
    return fault && *fault == Fault::kFail;
}

template <class Function>
Function real(SystemCall call) {
    // Function is the type of the system function itself, which gives the stored address the right
    // arguments and calling convention. The address is there whenever a replacement runs, because
    // it is saved before the slot is changed.
    return reinterpret_cast<Function>(state().originals[indexOf(call)]);
}

// Rounds down but never turns a request into zero: 7 becomes 3, 1 stays 1. A read of zero bytes
// would look like the end of the file, and a caller that loops over the rest still makes progress.
DWORD shortened(DWORD count) { return count > 1 ? count / 2 : count; }

HANDLE WINAPI createFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
    // Returns before the real call, so a failed open neither creates nor truncates a file.
    if (fails(SystemCall::kCreateFileW)) return INVALID_HANDLE_VALUE;
    HANDLE file = real<decltype(&CreateFileW)>(SystemCall::kCreateFileW)(name, access, share, security,
                                                                           disposition, flags, templateFile);
    // A failed open is INVALID_HANDLE_VALUE, not null, and must not count as an open handle.
    if (file != INVALID_HANDLE_VALUE) state().handles.insert(file);
    return file;
}

BOOL WINAPI readFile(HANDLE file, LPVOID bytes, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
    if (const Fault* fault = strike(SystemCall::kReadFile)) {
        // Neither the buffer nor the done count is touched on failure.
        if (*fault == Fault::kFail) return FALSE;
        // The real read then runs with the smaller count and reports it through done, with success
        // as the result.
        count = shortened(count);
    }
    return real<decltype(&ReadFile)>(SystemCall::kReadFile)(file, bytes, count, done, overlapped);
}

BOOL WINAPI writeFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
    if (const Fault* fault = strike(SystemCall::kWriteFile)) {
        if (*fault == Fault::kFail) return FALSE;
        // Half of the bytes do reach the file, and the caller learns of it through done alone.
        count = shortened(count);
    }
    return real<decltype(&WriteFile)>(SystemCall::kWriteFile)(file, bytes, count, done, overlapped);
}

BOOL WINAPI setFilePointerEx(HANDLE file, LARGE_INTEGER to, PLARGE_INTEGER at, DWORD method) {
    if (fails(SystemCall::kSetFilePointerEx)) return FALSE;
    return real<decltype(&SetFilePointerEx)>(SystemCall::kSetFilePointerEx)(file, to, at, method);
}

BOOL WINAPI getFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    if (fails(SystemCall::kGetFileSizeEx)) return FALSE;
    return real<decltype(&GetFileSizeEx)>(SystemCall::kGetFileSizeEx)(file, size);
}

BOOL WINAPI flushFileBuffers(HANDLE file) {
    if (fails(SystemCall::kFlushFileBuffers)) return FALSE;
    return real<decltype(&FlushFileBuffers)>(SystemCall::kFlushFileBuffers)(file);
}

// A close that reports an error has still released the handle, as on a network share
// whose last writes failed.
BOOL WINAPI closeHandle(HANDLE handle) {
    // The count and the fault are settled first, but the real close runs either way.
    const bool failing = fails(SystemCall::kCloseHandle);
    const BOOL closed = real<decltype(&CloseHandle)>(SystemCall::kCloseHandle)(handle);
    // Windows may give the same handle value to a later open, so a closed one has to leave the
    // set.
    if (closed) state().handles.erase(handle);
    if (!failing) return closed;
    // The real close may have changed the last error since strike set it.
    SetLastError(state().plan.error);
    return FALSE;
}

BOOL WINAPI moveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    // Neither name is touched when the move is made to fail.
    if (fails(SystemCall::kMoveFileExW)) return FALSE;
    return real<decltype(&MoveFileExW)>(SystemCall::kMoveFileExW)(from, to, flags);
}

BOOL WINAPI deleteFileW(LPCWSTR name) {
    if (fails(SystemCall::kDeleteFileW)) return FALSE;
    return real<decltype(&DeleteFileW)>(SystemCall::kDeleteFileW)(name);
}

DWORD WINAPI getFileAttributesW(LPCWSTR name) {
    // This value is the call's failure result; 0 would not be read as an error.
    if (fails(SystemCall::kGetFileAttributesW)) return INVALID_FILE_ATTRIBUTES;
    return real<decltype(&GetFileAttributesW)>(SystemCall::kGetFileAttributesW)(name);
}

HMENU WINAPI createPopupMenu() {
    if (fails(SystemCall::kCreatePopupMenu)) return nullptr;
    HMENU menu = real<decltype(&CreatePopupMenu)>(SystemCall::kCreatePopupMenu)();
    // Remembered here because destroying a menu does not pass through any of the replacements.
    if (menu) state().menus.push_back(menu);
    return menu;
}

BOOL WINAPI appendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
    if (fails(SystemCall::kAppendMenuW)) return FALSE;
    return real<decltype(&AppendMenuW)>(SystemCall::kAppendMenuW)(menu, flags, id, text);
}

BOOL WINAPI appendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    if (fails(SystemCall::kAppendMenuA)) return FALSE;
    return real<decltype(&AppendMenuA)>(SystemCall::kAppendMenuA)(menu, flags, id, text);
}

int WINAPI getMenuItemCount(HMENU menu) {
    // An error is -1; 0 would mean an empty menu.
    if (fails(SystemCall::kGetMenuItemCount)) return -1;
    return real<decltype(&GetMenuItemCount)>(SystemCall::kGetMenuItemCount)(menu);
}

HMENU WINAPI getSubMenu(HMENU menu, int position) {
    if (fails(SystemCall::kGetSubMenu)) return nullptr;
    return real<decltype(&GetSubMenu)>(SystemCall::kGetSubMenu)(menu, position);
}

UINT WINAPI getMenuState(HMENU menu, UINT item, UINT flags) {
    if (fails(SystemCall::kGetMenuState)) return static_cast<UINT>(-1);
    return real<decltype(&GetMenuState)>(SystemCall::kGetMenuState)(menu, item, flags);
}

UINT WINAPI getMenuItemID(HMENU menu, int position) {
    // The real function also returns this value for an item that opens a submenu, so a caller
    // cannot tell the two apart by the result alone.
    if (fails(SystemCall::kGetMenuItemID)) return static_cast<UINT>(-1);
    return real<decltype(&GetMenuItemID)>(SystemCall::kGetMenuItemID)(menu, position);
}

int WINAPI getMenuStringA(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
    // Zero characters copied, and the text buffer stays as the caller left it.
    if (fails(SystemCall::kGetMenuStringA)) return 0;
    return real<decltype(&GetMenuStringA)>(SystemCall::kGetMenuStringA)(menu, item, text, size, flags);
}

int WINAPI messageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // No box appears, so a test does not wait for somebody to click.
    if (fails(SystemCall::kMessageBoxA)) return 0;
    return real<decltype(&MessageBoxA)>(SystemCall::kMessageBoxA)(owner, text, caption, type);
}

// Indexed by SystemCall, in step with kImportNames.
void* const kReplacements[kSystemCallCount] = {
    reinterpret_cast<void*>(&createFileW),      reinterpret_cast<void*>(&readFile),
    reinterpret_cast<void*>(&writeFile),        reinterpret_cast<void*>(&setFilePointerEx),
    reinterpret_cast<void*>(&getFileSizeEx),    reinterpret_cast<void*>(&flushFileBuffers),
    reinterpret_cast<void*>(&closeHandle),      reinterpret_cast<void*>(&moveFileExW),
    reinterpret_cast<void*>(&deleteFileW),      reinterpret_cast<void*>(&getFileAttributesW),
    reinterpret_cast<void*>(&createPopupMenu),  reinterpret_cast<void*>(&appendMenuW),
    reinterpret_cast<void*>(&appendMenuA),      reinterpret_cast<void*>(&getMenuItemCount),
    reinterpret_cast<void*>(&getSubMenu),       reinterpret_cast<void*>(&getMenuState),
    reinterpret_cast<void*>(&getMenuItemID),    reinterpret_cast<void*>(&getMenuStringA),
    reinterpret_cast<void*>(&messageBoxA)};

// The import address table slot through which the module calls the named function.
void** importSlot(HMODULE module, const char* name) {
    // A module handle is the address at which the image is loaded, and the offsets in its headers
    // count from there.
    auto* base = reinterpret_cast<uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    // One descriptor per imported library; the list ends with an entry whose Name is zero.
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        // The loader overwrites the FirstThunk table with function addresses, so the names are
        // read from the separate OriginalFirstThunk table.
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
            base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        // Both tables run in parallel: entry i of one names the function whose address is in entry
        // i of the other. A zero entry ends them.
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name to compare, and its value is not an offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            // The match is on the function's name alone, whichever library it is imported from.
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void store(void** slot, void* value) {
    // The import table may lie in read-only memory, where a plain write would crash, so the page
    // is made writable for the one store.
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    // The last argument has to be a valid pointer or the call fails; the old value is no longer
    // needed, so the variable is reused.
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

const char* systemCallName(SystemCall call) { return kImportNames[indexOf(call)]; }

SystemCallFaults::SystemCallFaults(const FaultPlan& plan) {
    exportedFunction("GetInfos");  // loads the library
    // Gives the address of the library already in memory without adding a reference to it.
    HMODULE library = GetModuleHandleA("Kesp.dll");
    State& s = state();
    // Clears the counts, handles and menus left by an earlier object.
    s = State{};
    s.plan = plan;
    for (size_t i = 0; i < kSystemCallCount; ++i) {
        void** slot = library ? importSlot(library, kImportNames[i]) : nullptr;
        if (!slot) continue;
        s.slots[i] = slot;
        // Saved before the slot is changed, since the replacement needs it from its first call on
        // and the destructor puts it back.
        s.originals[i] = *slot;
        store(slot, kReplacements[i]);
    }
    // The planned fault can strike only from here on, when all slots are set.
    s.active = true;
}

// Slots that were never replaced are null and are passed over. The saved state itself stays until
// the next object resets it.
SystemCallFaults::~SystemCallFaults() {
    State& s = state();
    s.active = false;
    for (size_t i = 0; i < kSystemCallCount; ++i)
        if (s.slots[i]) store(s.slots[i], s.originals[i]);
}

// False means that a plan for this call can never strike, because the library does not reach the
// replacement.
bool SystemCallFaults::imported(SystemCall call) const { return state().slots[indexOf(call)] != nullptr; }
// Includes the call that was struck.
int SystemCallFaults::calls(SystemCall call) const { return state().counts[indexOf(call)]; }
bool SystemCallFaults::struck() const { return state().struck; }
// Anything above zero after an operation has finished is a file the library opened and did not
// close.
int SystemCallFaults::openHandles() const { return static_cast<int>(state().handles.size()); }
int SystemCallFaults::menusAlive() const {
    int alive = 0;
    // IsMenu is false once a menu has been destroyed, by whatever route.
    for (HMENU menu : state().menus) alive += IsMenu(menu) ? 1 : 0;
    return alive;
}

}  // namespace kesp::test
