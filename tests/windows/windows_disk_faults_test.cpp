// A real disk filling up under Kesp.dll, through Windows' own file functions: a save onto
// it, and a load of a map file it cut short. The small disk is a 256 KiB tmpfs at
// small-disk\ in the test program's folder, which Wine reaches through its drive for the
// root: scripts/small-disk.sh mounts it for the machine's own Wine where the test run is
// root, and the emulated guest's agent mounts it there for every run. A map of two 512 x 512
// layers stored uncompressed needs four times that.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mapfile/map_save.h"
#include "tests/boundary/model_fixture.h"
#include "tests/host/map_invariants.h"
#include "tests/windows/windows_files.h"

namespace kesp::test {
namespace {

using Triggers = std::vector<int32_t>;

std::wstring smallDisk() {
    wchar_t folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH ? std::wstring(folder) + L"\\small-disk\\" : std::wstring();
}

Triggers save(SimHost& host, const std::wstring& file) {
    host.raised.clear();
    host.action(action::kSaveMap, {T(utf16(file))});
    return host.raised;
}

TEST(WindowsFullDisk, FullDiskKeepsTheOldFile) {
    const std::wstring disk = smallDisk();
    if (disk.empty() || !exists(disk + L"mounted"))
        GTEST_SKIP() << "no small disk mounted (scripts/small-disk.sh needs root): the full-disk save is not tested";
    const std::wstring target = disk + L"old.map";

    SimHost previous;
    ASSERT_EQ(previous.create(), 0);
    previous.action(action::kAddLayer, {I(40), I(30)});
    previous.action(action::kSetMapPropertyText, {T(u"name"), T(u"old map")});
    ASSERT_EQ(save(previous, target), Triggers{condition::kFileSaved});
    const std::string oldBytes = fileBytes(target);

    SimHost large;
    ASSERT_EQ(large.create(), 0);
    large.action(action::kSetCompressionLevel, {I(0)});
    for (int layer = 0; layer < 2; ++layer) {
        large.action(action::kAddLayer, {I(512), I(512)});
        large.action(action::kFillLayer, {I(layer), I(1)});
    }
    EXPECT_EQ(save(large, target), Triggers{condition::kSavingFileFailed});
    EXPECT_EQ(fileBytes(target), oldBytes);
    EXPECT_FALSE(exists(savingName(target)));
    std::printf("full disk: \"Saving file failed\", the old file's %zu bytes kept, no temporary file\n",
                oldBytes.size());

    // The space the failed save took is free again: a small save still fits.
    EXPECT_EQ(save(previous, target), Triggers{condition::kFileSaved});
    EXPECT_EQ(fileBytes(target), oldBytes);
    DeleteFileW(target.c_str());
}

// A map file that a full disk cut short, as a save writing in place once left it: the bytes
// of a saved map written with the system's own WriteFile until the small disk is full. It
// loads as far as it reaches, as any file that ends early: "File loaded", every layer its
// count announced, the grid's unread tail blank, and a map that holds its invariants.
TEST(WindowsFullDisk, MapCutShortByTheFullDiskLoadsAsFarAsItReaches) {
    const std::wstring disk = smallDisk();
    if (disk.empty() || !exists(disk + L"mounted"))
        GTEST_SKIP() << "no small disk mounted (scripts/small-disk.sh needs root): the cut file is not tested";
    const std::wstring folder = scratchFolder(L"kesp_cut_");
    ASSERT_FALSE(folder.empty());
    SimHost saver;
    ASSERT_EQ(saver.create(), 0);
    saver.action(action::kSetCompressionLevel, {I(0)});
    saver.action(action::kAddLayer, {I(512), I(512)});
    saver.action(action::kFillLayer, {I(1), I(1)});
    saver.action(action::kAddLayer, {I(512), I(512)});
    ASSERT_EQ(save(saver, folder + L"whole.map"), Triggers{condition::kFileSaved});
    const std::string whole = fileBytes(folder + L"whole.map");

    const std::wstring cut = disk + L"cut.map";
    HANDLE file = CreateFileW(cut.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    size_t written = 0;
    DWORD error = ERROR_SUCCESS;
    while (written < whole.size()) {
        DWORD n = 0;
        if (!WriteFile(file, whole.data() + written, static_cast<DWORD>(whole.size() - written), &n, nullptr)) {
            error = GetLastError();
            break;
        }
        written += n;
    }
    CloseHandle(file);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
    const std::string cutBytes = fileBytes(cut);
    ASSERT_GT(cutBytes.size(), 1000u);
    ASSERT_LT(cutBytes.size(), whole.size());
    ASSERT_EQ(cutBytes, whole.substr(0, cutBytes.size()));

    SimHost loader;
    ASSERT_EQ(loader.create(), 0);
    loader.raised.clear();
    loader.action(action::kLoadMap, {T(utf16(cut))});
    EXPECT_EQ(loader.raised, Triggers{condition::kFileLoaded});
    EXPECT_EQ(brokenInvariant(loader.record()), "");
    EXPECT_EQ(loader.expression(expression::kLayerCount).raw, 2);
    EXPECT_EQ(loader.expression(expression::kLayerTileId, {I(0), I(0), I(0)}).raw, 1 + 256);
    EXPECT_EQ(loader.expression(expression::kLayerTileId, {I(0), I(511), I(511)}).raw, 0xFFFF) << "past the cut";
    std::printf("cut file: %zu of %zu bytes on the full disk, loaded as far as it reaches\n", cutBytes.size(),
                whole.size());
    DeleteFileW(cut.c_str());
    std::filesystem::remove_all(std::filesystem::path(folder));
}

}  // namespace
}  // namespace kesp::test
