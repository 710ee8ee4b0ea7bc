// The deadline every program a test runs is under: at its end the program and whatever it
// started are killed, and the test fails saying so, with the output so far.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

// Gone, or a zombie that only waits for whoever adopted it to reap it.
bool ProcessEnded(pid_t pid) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::string stat;
    if (!ReadFileBytes("/proc/" + std::to_string(pid) + "/stat", stat)) return true;
    const size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'Z';
}

}  // namespace

TEST(ChildProgram, AProgramPastItsDeadlineIsKilledWithItsGroupAndFailsTheTest) {
    TempDir dir;
    // The program starts a child of its own, says so, and would wait ten minutes.
    const std::string script = "sleep 600 & echo $! > child; echo started; echo oops >&2; wait";
    ProgramResult r;
    EXPECT_NONFATAL_FAILURE(r = RunProgram({"sh", "-c", script}, "", {}, dir.Path(), 1), "timed out after 1 s");
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, 128 + SIGKILL);
    EXPECT_EQ(r.out, "started\n");
    EXPECT_EQ(r.err, "oops\n");
    std::string child;
    ASSERT_TRUE(ReadFileBytes(dir.File("child"), child));
    const pid_t pid = std::stoi(child);
    EXPECT_TRUE(WaitUntil([pid] { return ProcessEnded(pid); }, 60, "the end of the program's child"));
}

TEST(ChildProgram, TheFailureNamesTheCommandAndHoldsItsOutput) {
    EXPECT_NONFATAL_FAILURE(
        RunProgram({"sh", "-c", "echo partial; exec sleep 600"}, "", {}, "", 1),
        "`sh -c echo partial; exec sleep 600` timed out after 1 s\n--- its standard output ---\npartial");
}

TEST(ChildProgram, ARunningProgramCanBeSignalledAndWaitedFor) {
    TempDir dir;
    ChildProgram running({"sh", "-c", "trap 'echo term; exit 7' TERM; touch ready; while :; do sleep 0.01; done"}, {},
                         dir.Path());
    // Signalled once its trap is set.
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir.File("ready")); }, 60, "the program's trap"));
    EXPECT_FALSE(running.Ended());
    running.Signal(SIGTERM);
    const ProgramResult r = running.Wait();
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.out, "term\n");
    EXPECT_TRUE(running.Ended());
}
