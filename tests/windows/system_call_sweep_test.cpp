// Kesp.dll meeting Windows' own failures. Every call of a file function that a save or a load
// makes is failed in turn, and every read and write is cut short, as the Linux sweeps fail
// every allocation. A save leaves the old file as it was or the new one whole, and no
// temporary file; a load gives the map the file holds or says it failed; either raises
// exactly one trigger and leaves a map that holds its invariants and no handle open. The
// editor menus come whole or not at all, and a question that cannot be asked deletes
// nothing.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "editor/property_table.h"
#include "mapfile/map_save.h"
#include "tests/boundary/model_fixture.h"
#include "tests/host/map_invariants.h"
#include "tests/host/menu_lines.h"
#include "tests/host/png_writer.h"
#include "tests/host/sim_editor.h"
#include "tests/windows/system_call_faults.h"
#include "tests/windows/windows_files.h"

namespace kesp::test {
namespace {

using Triggers = std::vector<int32_t>;
using Counts = std::map<SystemCall, int>;

// These two lists drive the sweeps and also fill Outcome::calls in underFault. A function in
// neither, such as kMessageBoxA, gets no entry there, and looking it up with at() would throw.
constexpr SystemCall kFileCalls[] = {
    SystemCall::kCreateFileW,   SystemCall::kReadFile,         SystemCall::kWriteFile,
    SystemCall::kSetFilePointerEx, SystemCall::kGetFileSizeEx, SystemCall::kFlushFileBuffers,
    SystemCall::kCloseHandle,   SystemCall::kMoveFileExW,      SystemCall::kDeleteFileW,
    SystemCall::kGetFileAttributesW};
constexpr SystemCall kMenuCalls[] = {
    SystemCall::kCreatePopupMenu, SystemCall::kAppendMenuW,   SystemCall::kAppendMenuA,
    SystemCall::kGetMenuItemCount, SystemCall::kGetSubMenu,   SystemCall::kGetMenuState,
    SystemCall::kGetMenuItemID,   SystemCall::kGetMenuStringA};
// The block options form a bit mask: 7 is 1 + 2 + 4, and 5 drops the 2, which takes the layers
// out.
constexpr uint32_t kAllBlocks = 7;
constexpr uint32_t kWithoutLayers = 5;  // the layers block is skipped, past the read buffer

// Counts every handle of the whole process, the test's own included, so only the difference
// between two readings means something. It complements openHandles(), which knows only file
// handles made through the replaced calls.
DWORD processHandles() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

std::string named(SystemCall call, int n) { return std::string(systemCallName(call)) + " call " + std::to_string(n); }

// Prints the runs made per function. A function the clean run never called has no entry, so it is
// absent from the line rather than shown as 0.
void report(const char* what, const Counts& swept) {
    std::printf("%s swept:", what);
    for (const auto& [call, runs] : swept) std::printf(" %s %d", systemCallName(call), runs);
    std::printf("\n");
}

// What one run under a planned fault left.
struct Outcome {
    Triggers raised;
    bool struck = false;
    // Read while the SystemCallFaults still lives, since the tracking ends with it.
    int handlesOpen = 0;
    Counts calls;
};

class SystemCallSweep : public ::testing::Test {
protected:
    // Leaves an old map at the target, so that each swept save has a file to replace. Its single 3
    // x 2 layer makes its bytes easy to tell from those of the large map. The image comes first
    // because buildLargeMap refers to it.
    void SetUp() override {
        root = scratchFolder(L"kesp_sweep_");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(writePng(std::filesystem::path(root + L"tiles.png").string(), 4, 2,
                             std::vector<uint32_t>(8, 0x336699)));
        target = root + L"a.map";
        temporary = savingName(target);
        SimHost old;
        ASSERT_EQ(old.create(), 0);
        old.action(action::kAddLayer, {I(3), I(2)});
        ASSERT_EQ(save(old, target), Triggers{condition::kFileSaved});
        oldBytes = fileBytes(target);
    }
    void TearDown() override { std::filesystem::remove_all(std::filesystem::path(root)); }

    // Clears the earlier triggers first, so the returned copy holds just what this one save
    // raised; load does the same.
    static Triggers save(SimHost& host, const std::wstring& file) {
        host.raised.clear();
        host.action(action::kSaveMap, {T(utf16(file))});
        return host.raised;
    }
    static Triggers load(SimHost& host, const std::wstring& file) {
        host.raised.clear();
        host.action(action::kLoadMap, {T(utf16(file))});
        return host.raised;
    }

    // A map whose save takes many writes and a seek back over the write buffer: a property,
    // a tileset whose image exists, and large layers with a sub-layer, stored uncompressed.
    void buildLargeMap(SimHost& host) {
        ASSERT_EQ(host.create(), 0);
        host.action(action::kSetBlockOptions, {I(kAllBlocks)});
        // Without compression the file grows with the cell count: 120 x 80 = 9600 cells in the
        // first layer and 90 x 60 = 5400 in the second. That is what makes the save call WriteFile
        // several times.
        host.action(action::kSetCompressionLevel, {I(0)});
        host.action(action::kSetMapPropertyInt, {T(u"hp"), I(5)});
        host.action(action::kAddTileset);
        host.action(action::kAssignTilesetPath, {T(utf16(root + L"tiles.png"))});
        host.action(action::kAddLayer, {I(120), I(80)});
        host.action(action::kFillLayer, {I(1), I(0)});
        host.action(action::kAddLargeSubLayer);
        host.action(action::kAddLayer, {I(90), I(60)});
    }

    // A fresh map object that loads with the given block options.
    static void prepareLoader(SimHost& host, uint32_t blockOptions) {
        // The options stay set when savedBytes later saves this object, so the reference and every
        // faulted loader must be prepared alike for their bytes to be comparable.
        ASSERT_EQ(host.create(), 0);
        host.action(action::kSetBlockOptions, {I(static_cast<int32_t>(blockOptions))});
        host.action(action::kSetCompressionLevel, {I(0)});
    }

    // The file the map object saves now, unfaulted: what a load gave, compared byte by byte.
    std::string savedBytes(SimHost& host) {
        // Uses a name of its own, so the check touches neither the source nor the target, and
        // removes the file so that each check starts without one. Call it only after underFault
        // has returned, or the plan could strike this save too.
        const std::wstring file = root + L"check.map";
        EXPECT_EQ(save(host, file), Triggers{condition::kFileSaved});
        std::string bytes = fileBytes(file);
        DeleteFileW(file.c_str());
        return bytes;
    }

    // Runs one save or load with the import table replaced. The results are read before `faults`
    // is destroyed, and the table is restored on return, so whatever the caller checks afterwards
    // meets no fault. An empty plan only counts, which is how the sweeps learn how many calls
    // there are to fail.
    template <class Run>
    static Outcome underFault(const FaultPlan& plan, Run run) {
        Outcome outcome;
        const SystemCallFaults faults(plan);
        outcome.raised = run();
        outcome.struck = faults.struck();
        outcome.handlesOpen = faults.openHandles();
        for (SystemCall call : kFileCalls) outcome.calls[call] = faults.calls(call);
        for (SystemCall call : kMenuCalls) outcome.calls[call] = faults.calls(call);
        return outcome;
    }

    // Needed after each run that succeeded in replacing the target; otherwise the next failed save
    // would be compared with the wrong old file.
    void restoreOldFile() {
        std::ofstream out(std::filesystem::path(target), std::ios::binary | std::ios::trunc);
        out << oldBytes;
    }

    std::wstring root;
    std::wstring target;
    std::wstring temporary;
    std::string oldBytes;
};

TEST_F(SystemCallSweep, EveryFailedOrShortFileCallOfASave) {
    SimHost host;
    buildLargeMap(host);
    // The clean run sets the bounds of the sweep: if it makes five WriteFile calls, the loop below
    // fails calls 1 to 5 in five separate saves. It writes to another name, so the target keeps
    // the old map.
    const Outcome clean = underFault({}, [&] { return save(host, root + L"new.map"); });
    ASSERT_EQ(clean.raised, Triggers{condition::kFileSaved});
    const std::string newBytes = fileBytes(root + L"new.map");
    ASSERT_GE(clean.calls.at(SystemCall::kWriteFile), 4) << "the sweep must meet the file at several points";
    ASSERT_GE(clean.calls.at(SystemCall::kSetFilePointerEx), 2) << "a block size patched behind the write buffer";

    Counts swept;
    // A function the clean save never calls has a count of 0, so its inner loop does not run.
    for (SystemCall call : kFileCalls) {
        for (int n = 1; n <= clean.calls.at(call); ++n) {
            const DWORD handlesBefore = processHandles();
            // The same host serves every run, so a failed save must also leave the map in memory
            // unchanged: a later successful save is still compared with newBytes.
            const Outcome run = underFault({call, n, Fault::kFail, ERROR_DISK_FULL}, [&] { return save(host, target); });
            const std::string what = named(call, n);
            // If the planned call was never reached, the save ran undisturbed and the checks below
            // would prove nothing about the failure.
            ASSERT_TRUE(run.struck) << what;
            // Fatal, because raised[0] is read next and needs an element.
            ASSERT_EQ(run.raised.size(), 1u) << what;
            // Only a file's attributes may go unread: the replacement itself then tells.
            if (call == SystemCall::kGetFileAttributesW && run.raised[0] == condition::kFileSaved) {
                EXPECT_EQ(fileBytes(target), newBytes) << what;
                restoreOldFile();
            } else {
                EXPECT_EQ(run.raised[0], condition::kSavingFileFailed) << what;
                EXPECT_EQ(fileBytes(target), oldBytes) << what;
            }
            EXPECT_FALSE(exists(temporary)) << what;
            EXPECT_EQ(run.handlesOpen, 0) << what;
            EXPECT_EQ(processHandles(), handlesBefore) << what;
            EXPECT_EQ(brokenInvariant(host.record()), "") << what;
            ++swept[call];
        }
    }
    // A short write succeeds but moves only half: of 4096 bytes asked for, 2048 are written. The
    // file equals newBytes only if the library goes on to write the remaining 2048.
    for (int n = 1; n <= clean.calls.at(SystemCall::kWriteFile); ++n) {
        const Outcome run = underFault({SystemCall::kWriteFile, n, Fault::kShort}, [&] { return save(host, target); });
        EXPECT_EQ(run.raised, Triggers{condition::kFileSaved}) << "short " << named(SystemCall::kWriteFile, n);
        EXPECT_EQ(fileBytes(target), newBytes) << "short " << named(SystemCall::kWriteFile, n);
        restoreOldFile();
    }
    report("save", swept);
    std::printf("save: %d short writes swept\n", clean.calls.at(SystemCall::kWriteFile));
}

TEST_F(SystemCallSweep, EveryFailedOrShortFileCallOfALoad) {
    SimHost saver;
    buildLargeMap(saver);
    const std::wstring source = root + L"source.map";
    ASSERT_EQ(save(saver, source), Triggers{condition::kFileSaved});

    for (uint32_t blockOptions : {kAllBlocks, kWithoutLayers}) {
        SimHost reference;
        prepareLoader(reference, blockOptions);
        const Outcome clean = underFault({}, [&] { return load(reference, source); });
        ASSERT_EQ(clean.raised, Triggers{condition::kFileLoaded});
        // The measure is what the reference object saves after its load, not the source file
        // itself, because a load that skips the layers need not reproduce the source.
        const std::string expected = savedBytes(reference);
        // With at least two reads, a failure can also strike after part of the file has been taken
        // in.
        ASSERT_GE(clean.calls.at(SystemCall::kReadFile), 2) << blockOptions;
        if (blockOptions == kWithoutLayers) {
            ASSERT_GE(clean.calls.at(SystemCall::kSetFilePointerEx), 1);
        }

        Counts swept;
        for (SystemCall call : kFileCalls) {
            for (int n = 1; n <= clean.calls.at(call); ++n) {
                const std::string what = named(call, n) + " with blocks " + std::to_string(blockOptions);
                // A fresh object for each run, unlike in the save sweep, so nothing that a failed
                // load left behind can help or spoil the next one.
                SimHost host;
                prepareLoader(host, blockOptions);
                // Taken after the object is prepared, so that handles opened by creating it do not
                // count as leaked by the load.
                const DWORD handlesBefore = processHandles();
                const Outcome run = underFault({call, n, Fault::kFail, ERROR_NETNAME_DELETED},
                                               [&] { return load(host, source); });
                ASSERT_TRUE(run.struck) << what;
                ASSERT_EQ(run.raised.size(), 1u) << what;
                EXPECT_EQ(run.handlesOpen, 0) << what;
                EXPECT_EQ(processHandles(), handlesBefore) << what;
                EXPECT_EQ(brokenInvariant(host.record()), "") << what;
                // A load that says it loaded gave the whole map: nothing is lost in silence.
                // A tileset image that cannot be opened leaves the tileset without one, as
                // a missing image does, which the file does not hold anyway.
                if (run.raised[0] == condition::kFileLoaded) {
                    EXPECT_EQ(savedBytes(host), expected) << what;
                } else {
                    EXPECT_EQ(run.raised[0], condition::kLoadingFileFailed) << what;
                }
                ++swept[call];
            }
        }
        // A read that returns fewer bytes than asked is not the end of the file. The loader has to
        // ask again for the rest, and the full comparison shows a map that stopped early.
        for (int n = 1; n <= clean.calls.at(SystemCall::kReadFile); ++n) {
            SimHost host;
            prepareLoader(host, blockOptions);
            const Outcome run = underFault({SystemCall::kReadFile, n, Fault::kShort}, [&] { return load(host, source); });
            EXPECT_EQ(run.raised, Triggers{condition::kFileLoaded}) << "short " << named(SystemCall::kReadFile, n);
            EXPECT_EQ(savedBytes(host), expected) << "short " << named(SystemCall::kReadFile, n);
        }
        report(blockOptions == kAllBlocks ? "load" : "load skipping the layers", swept);
        std::printf("load: %d short reads swept\n", clean.calls.at(SystemCall::kReadFile));
    }
}

TEST_F(SystemCallSweep, EveryFailedMenuCallGivesTheWholeMenuOrNone) {
    for (const char* menuExport : {"GetConditionMenu", "GetExpressionMenu"}) {
        // The export returns the menu handle as an integer; uintptr_t brings it to pointer width
        // before the cast to a handle.
        const auto call = [&] {
            return reinterpret_cast<platform::MenuHandle>(
                static_cast<uintptr_t>(callExport(menuExport, nullptr, nullptr, nullptr)));
        };
        std::vector<std::string> whole;
        Counts calls;
        {
            // The scope ends this counting object before the sweep creates its own, so two never
            // have the table replaced at once.
            const SystemCallFaults counting;
            platform::MenuHandle menu = call();
            ASSERT_NE(menu, nullptr);
            whole = menuLines(menu);
            platform::destroyMenu(menu);
            for (SystemCall c : kMenuCalls) calls[c] = counting.calls(c);
            EXPECT_EQ(counting.menusAlive(), 0) << menuExport;
        }
        Counts swept;
        for (SystemCall c : kMenuCalls) {
            for (int n = 1; n <= calls[c]; ++n) {
                const std::string what = std::string(menuExport) + ", " + named(c, n);
                const SystemCallFaults faults({c, n, Fault::kFail, ERROR_NOT_ENOUGH_MEMORY});
                platform::MenuHandle menu = call();
                ASSERT_TRUE(faults.struck()) << what;
                // A null menu is the accepted "none" outcome. Any menu that is returned must match
                // the complete one line for line, so a missing entry or submenu fails here.
                if (menu) {
                    EXPECT_EQ(menuLines(menu), whole) << what;
                }
                platform::destroyMenu(menu);
                // Once the returned menu is destroyed, anything still alive is a popup the export
                // created and abandoned when the call failed.
                EXPECT_EQ(faults.menusAlive(), 0) << what;
                ++swept[c];
            }
        }
        report(menuExport, swept);
    }
}

TEST_F(SystemCallSweep, AQuestionThatCannotBeAskedDeletesNothing) {
    SimEditor sheet;
    sheet.createObject();
    // Fills all 16 slots with the nonzero ids 1 to 16, so that clearing or shifting any of them
    // would change the bytes compared below.
    for (int i = 0; i < 16; ++i) writeU16(sheet.edit().imageIds[i], static_cast<uint16_t>(i + 1));
    const EditData before = sheet.edit();
    // MessageBoxA returns 0 when it fails, which is no button's id, so the property code must not
    // take it for a yes.
    const SystemCallFaults faults({SystemCall::kMessageBoxA, 1, Fault::kFail, ERROR_NOT_ENOUGH_MEMORY});
    EXPECT_EQ(callExport("EditProp", sheet.services(), &sheet.edit(), kPropDeleteAll), 0u);
    EXPECT_TRUE(faults.struck());
    // Compares the whole structure rather than the ids alone, so a change to any other field, such
    // as a count, is caught as well.
    EXPECT_EQ(std::memcmp(&before, &sheet.edit(), sizeof before), 0);
    EXPECT_TRUE(sheet.serviceCalls.empty());
}

}  // namespace
}  // namespace kesp::test
