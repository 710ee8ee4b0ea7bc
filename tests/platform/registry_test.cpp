/*
 * Tests the emulated registry, which reads default values from a UTF-8 text store under
 * XDG_CONFIG_HOME. The fixture points that variable at a fresh temporary directory and writes the
 * store file there. Query opens HKEY_CURRENT_USER and reads a subkey's default value the way
 * callers do: first for the size, then into a buffer.
 */
#include "platform/registry.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

class RegistryStore : public ::testing::Test {
protected:
    RegistryStore() { std::filesystem::create_directories(dir_.Path() + "/moonwhistle"); }
    void Store(const std::string& utf8) {
        ASSERT_TRUE(WriteFileBytes(dir_.Path() + "/moonwhistle/registry.txt", utf8));
    }

    // The default value of HKEY_CURRENT_USER\subKey as the programs read it; nullopt on failure.
    static std::optional<std::string> Query(const char* subKey) {
        HKEY key = nullptr;
        if (RegOpenKeyA(HKEY_CURRENT_USER, "", &key) != ERROR_SUCCESS) return std::nullopt;
        LONG size = 0;
        std::optional<std::string> value;
        // The first call passes no buffer and only learns the size, which counts the terminating
        // NUL; c_str() then keeps just the text before that NUL.
        if (RegQueryValueA(key, subKey, nullptr, &size) == ERROR_SUCCESS) {
            std::string buffer(static_cast<size_t>(size), '\0');
            if (RegQueryValueA(key, subKey, buffer.data(), &size) == ERROR_SUCCESS) value = buffer.c_str();
        }
        RegCloseKey(key);
        return value;
    }

    TempDir dir_;
    // Declared after dir_ because its initializer reads dir_.Path(), and members are built in
    // declaration order.
    const ScopedEnv configHome_{"XDG_CONFIG_HOME", dir_.Path()};
};

// The store's comment line is skipped, CRLF and LF both end lines, and the last section has no @=
// line.
TEST_F(RegistryStore, ReadsDefaultValuesWithoutRegardToCase) {
    // The store is UTF-8; the value reaches the program in code page 932.
    Store(reinterpret_cast<const char*>(
        u8"; comment\n[Software\\Tarnwick\\KOV]\r\n@=C:\\Games\\表\r\n[Software\\Empty]\n"));
    EXPECT_EQ(RegistryStorePath(), dir_.Path() + "/moonwhistle/registry.txt");
    EXPECT_EQ(Query("software\\TARNWICK\\kov"), IconvToCp932(reinterpret_cast<const char*>(u8"C:\\Games\\表")));
    EXPECT_EQ(Query("Software\\Empty"), "");  // a key without a default value reads as empty
    EXPECT_EQ(Query("Software\\Missing"), std::nullopt);
    // A name that is only a prefix of stored sections is not itself a key.
    EXPECT_EQ(Query("Software"), std::nullopt);
}

TEST_F(RegistryStore, OpenedSubkeysAndSizes) {
    Store("[Software\\Tarnwick\\KOV]\n@=abc\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Tarnwick", &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Tarnwick\\KOV", &key), ERROR_SUCCESS);
    char small[3];
    LONG size = sizeof small;
    // "abc" needs four bytes with its terminator, so the three-byte buffer is refused and size
    // reports the four needed.
    EXPECT_EQ(RegQueryValueA(key, "", small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4);
    char enough[8];
    size = sizeof enough;
    EXPECT_EQ(RegQueryValueA(key, nullptr, enough, &size), ERROR_SUCCESS);
    EXPECT_STREQ(enough, "abc");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryStore, KeyNamesStayInsideTheStore) {
    // A key that looks like a path names nothing outside the store file.
    ASSERT_TRUE(WriteFileBytes(dir_.Path() + "/secret", "[x]\n@=leak\n"));
    Store("[Software\\KOV]\n@=fine\n");
    EXPECT_EQ(Query("..\\..\\secret"), std::nullopt);
    EXPECT_EQ(Query("../secret"), std::nullopt);
    EXPECT_EQ(Query("Software\\KOV"), "fine");
}

TEST_F(RegistryStore, MissingStoreHasNoKeys) { EXPECT_EQ(Query("Software\\Tarnwick\\KOV"), std::nullopt); }

}  // namespace
