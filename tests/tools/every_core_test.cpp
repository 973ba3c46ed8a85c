// Work on every core is done whole where the system starts no thread: the caller's own thread
// takes what no helper can.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "every_core.h"

namespace kesp::tool {
namespace {

TEST(EveryCore, WorkIsDoneWholeWhereNoThreadStarts) {
    if (geteuid() != 0) GTEST_SKIP() << "refusing threads takes becoming another user, which needs root";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A user allowed one task, this process itself: every thread it asks for is refused.
        const rlimit one{1, 1};
        if (setgid(65534) != 0 || setuid(65534) != 0 || setrlimit(RLIMIT_NPROC, &one) != 0) _exit(2);
        try {
            std::thread([] {}).join();
            _exit(3);
        } catch (const std::system_error&) {
        }
        try {
            std::vector<int> done(64, 0);
            onEveryCore(done.size(), [&](size_t i) { ++done[i]; });
            int ran = 0;
            besideEachOther([&] { ran += 1; }, [&] { ran += 2; });
            _exit(std::count(done.begin(), done.end(), 1) == 64 && ran == 3 ? 0 : 1);
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the work ended the process (signal " << WTERMSIG(status) << ")";
    const char* const why[] = {"", "pieces of the work were left undone", "could not become a user allowed one task",
                               "a thread started where none should", "the work threw for want of a thread"};
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code, 0) << (code > 0 && code < 5 ? why[code] : "");
}

}  // namespace
}  // namespace kesp::tool
