/*
 * Checks CreateMutexA's named mutexes, run against a fresh runtime folder for each test. A name
 * that is already held still returns a handle but sets ERROR_ALREADY_EXISTS, even within one
 * process. Closing every holder frees the name, each name becomes one flat regular file in the
 * folder, and a missing folder gives no handle and ERROR_ACCESS_DENIED.
 */
#include "platform/named_mutex.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

class NamedMutex : public ::testing::Test {
protected:
    // Declared before runtimeDir_, so the folder exists when ScopedEnv reads its path and outlives
    // the restored variable.
    TempDir runtime_;
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.Path()};
};

TEST_F(NamedMutex, TellsANewNameFromOneHeldElsewhere) {
    HANDLE first = CreateMutexA(nullptr, FALSE, "Moonwhistle 1.0.0.1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    // A second open of the lock file is refused by flock even in the same process.
    HANDLE second = CreateMutexA(nullptr, FALSE, "Moonwhistle 1.0.0.1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutexA(nullptr, FALSE, "Another name");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(first));
    // Once the holder is gone the name is free again.
    HANDLE again = CreateMutexA(nullptr, FALSE, "Moonwhistle 1.0.0.1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_TRUE(CloseHandle(other));
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(NamedMutex, NamesStayInsideTheRuntimeFolder) {
    // Slashes, backslashes and ".." still leave exactly one regular file directly in the folder.
    HANDLE handle = CreateMutexA(nullptr, FALSE, "..\\..\\x/../y");
    ASSERT_NE(handle, nullptr);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find('/'), std::string::npos);
        EXPECT_TRUE(entry.is_regular_file());
        ++files;
    }
    EXPECT_EQ(files, 1u);
    CloseHandle(handle);
}

TEST_F(NamedMutex, AFolderThatCannotHoldTheLockGivesNoHandle) {
    const ScopedEnv missing("XDG_RUNTIME_DIR", runtime_.File("missing"));
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Moonwhistle 1.0.0.1"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
