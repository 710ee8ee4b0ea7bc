// The help operation opens the game folder's "index.html" through the shell. (The shell
// header and the window header each define SW_SHOW, so this test has a file of its own.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "engine/window/help_page.h"
#include "platform/shell_execute.h"
#include "tests/support/test_support.h"

TEST(EngineHelp, OpensIndexHtmlOfTheCurrentFolder) {
    TempDir folder;
    ASSERT_TRUE(WriteFileBytes(folder.File("index.html"), "<html></html>"));
    char old[4096];
    ASSERT_EQ(getcwd(old, sizeof old), old);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    std::vector<ShellOpenRequest> opened;
    const ShellOpenRecorder before = SetShellOpenRecorder([&](const ShellOpenRequest& r) { opened.push_back(r); });
    OpenHelpPage();
    SetShellOpenRecorder(before);
    ASSERT_EQ(chdir(old), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, "index.html");
    EXPECT_EQ(opened[0].hostFile, folder.File("index.html"));
}
