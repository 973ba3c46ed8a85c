// Saving over a map file through Windows' own file functions: a save that cannot replace
// the file (read-only, held open by another program without sharing, in a missing folder)
// raises "Saving file failed" and leaves the old file byte for byte as it was, with no
// temporary file beside it; one that can replaces it whole.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapfile/map_save.h"
#include "tests/boundary/model_fixture.h"
#include "tests/windows/windows_files.h"

namespace kesp::test {
namespace {

using Triggers = std::vector<int32_t>;

class WindowsSafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratchFolder(L"kesp_safe_save_");
        ASSERT_FALSE(root.empty());
        target = root + L"a.map";
        ASSERT_EQ(save(2, target), Triggers{condition::kFileSaved});
        oldBytes = fileBytes(target);
    }
    void TearDown() override {
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(std::filesystem::path(root));
    }
    // Saves a map of `width` x 3 tiles; the triggers the save raised.
    Triggers save(int32_t width, const std::wstring& file) {
        SimHost host;
        EXPECT_EQ(host.create(), 0);
        host.action(action::kAddLayer, {I(width), I(3)});
        host.action(action::kSaveMap, {T(utf16(file))});
        return host.raised;
    }
    void expectOldFileKept(const char* what) {
        EXPECT_EQ(fileBytes(target), oldBytes) << what;
        EXPECT_FALSE(exists(savingName(target))) << what;
    }

    std::wstring root;
    std::wstring target;
    std::string oldBytes;
};

TEST_F(WindowsSafeSave, ReadOnlyTargetIsKept) {
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(save(40, target), Triggers{condition::kSavingFileFailed});
    expectOldFileKept("read-only target");
}

TEST_F(WindowsSafeSave, TargetHeldOpenWithoutSharingIsKept) {
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(save(40, target), Triggers{condition::kSavingFileFailed});
    CloseHandle(held);
    expectOldFileKept("target held open");
}

TEST_F(WindowsSafeSave, MissingFolderFailsAndCreatesNothing) {
    EXPECT_EQ(save(40, root + L"missing\\a.map"), Triggers{condition::kSavingFileFailed});
    EXPECT_FALSE(exists(root + L"missing"));
    expectOldFileKept("other folder missing");
}

TEST_F(WindowsSafeSave, WritableTargetIsReplacedWhole) {
    ASSERT_EQ(save(40, root + L"b.map"), Triggers{condition::kFileSaved});
    ASSERT_EQ(save(40, target), Triggers{condition::kFileSaved});
    EXPECT_EQ(fileBytes(target), fileBytes(root + L"b.map"));
    EXPECT_NE(fileBytes(target), oldBytes);
}

}  // namespace
}  // namespace kesp::test
