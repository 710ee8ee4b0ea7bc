/*
 * Tests ShellExecuteA for documents. When a recorder is installed, a successful "open" is passed
 * to it with the host file and folder, and nothing is started. Without a recorder, the program
 * named xdg-open that is found on PATH is started directly. The document is its single argument
 * and the folder its working directory, so no shell ever reads the name.
 */
#include "platform/shell_execute.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/file_system_paths.h"
#include "tests/support/test_support.h"

namespace {

TEST(ShellExecute, RecorderSeesTheDocumentAndFolder) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("Read Me.txt"), "x"));
    ShellOpenRequest seen;
    int calls = 0;
    SetShellOpenRecorder([&](const ShellOpenRequest& r) {
        seen = r;
        ++calls;
    });
    // The name is asked for in a different letter case, and it resolves to the file on disk, "Read
    // Me.txt".
    const HINSTANCE ok = ShellExecuteA(nullptr, "open", ViaZ(dir.File("READ ME.TXT")).c_str(), nullptr,
                                       ViaZ(dir.Path()).c_str(), SW_SHOW);
    // By the ShellExecute convention, any value above 32 means success.
    EXPECT_GT(reinterpret_cast<intptr_t>(ok), 32);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.hostFile, dir.File("Read Me.txt"));
    EXPECT_EQ(seen.hostDirectory, dir.Path());
    // Missing documents and folders, and other operations, are errors and record nothing.
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", ViaZ(dir.File("no")).c_str(), nullptr, "", 5)),
              SE_ERR_FNF);
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", ViaZ(dir.File("Read Me.txt")).c_str(), nullptr,
                                                       ViaZ(dir.File("nodir")).c_str(), 5)),
              SE_ERR_PNF);
    EXPECT_EQ(reinterpret_cast<intptr_t>(
                  ShellExecuteA(nullptr, "print", ViaZ(dir.File("Read Me.txt")).c_str(), nullptr, "", 5)),
              SE_ERR_NOASSOC);
    // The three failures each returned an error without calling the recorder, so the count is
    // still 1.
    EXPECT_EQ(calls, 1);
    // Clearing the recorder makes later requests start the opener for real.
    SetShellOpenRecorder(nullptr);
}

TEST(ShellExecute, StartsTheOpenerWithoutAShell) {
    TempDir dir;
    // A stand-in opener first on PATH writes its arguments and folder to a file.
    const std::string opener = dir.File("xdg-open");
    // The script writes its argument count, its first argument and its working folder to a
    // temporary file, then renames it. The reader therefore never sees a half-written record.
    ASSERT_TRUE(WriteFileBytes(opener, "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$PWD\" > \"" + dir.File("args") +
                                           ".tmp\"\nmv \"" + dir.File("args") + ".tmp\" \"" + dir.File("args") +
                                           "\"\n"));
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    // A name that a shell would act on.
    const std::string document = dir.File("a;$(touch pwned)`x`.txt");
    ASSERT_TRUE(WriteFileBytes(document, "x"));
    const char* oldPath = std::getenv("PATH");
    const std::string previous = oldPath ? oldPath : "";
    // The temporary folder goes first on PATH so that its opener is the one found, and the old
    // PATH is put back right after the call.
    setenv("PATH", (dir.Path() + ":" + previous).c_str(), 1);
    const HINSTANCE result =
        ShellExecuteA(nullptr, "open", ViaZ(document).c_str(), nullptr, ViaZ(dir.Path()).c_str(), SW_SHOW);
    setenv("PATH", previous.c_str(), 1);
    EXPECT_GT(reinterpret_cast<intptr_t>(result), 32);
    std::string args;
    // The opener may still be running when ShellExecuteA returns, so the test polls for its
    // record.
    WaitUntil([&] { return ReadFileBytes(dir.File("args"), args); }, 60, "the opener's record of its arguments");
    // A count of "1" shows that the name arrived whole as one argument, and the working folder is
    // the one that was asked for.
    EXPECT_EQ(args, "1|" + document + "|" + dir.Path());
    // The command substitution inside the name never ran.
    EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
}

}  // namespace
