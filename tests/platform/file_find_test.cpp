/*
 * Checks WildcardMatch against a table of patterns, and CFileFind against a temporary folder
 * reached through its program path. The table shows that matching ignores letter case, that a
 * trailing ".*" can match a name without a dot, and that "?" takes one whole character even when
 * it is a multibyte one. Enumeration is checked for name order ignoring case, with "." and ".."
 * first under "*.*", and for full paths built from the folder and the name. It is also checked on
 * names that have no code page 932 form.
 */
#include "platform/file_find.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/file_system_paths.h"
#include "tests/support/test_support.h"

namespace {

// A trailing ".*" may match nothing, as "README.*" on "readme" shows, but a dot followed by other
// text must be present, as "*.txt" on "txt" shows.
TEST(FileFind, WildcardRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "README", true},    {"*.*", "a.b.c", true},       {"*", "x", true},
        {"*.TDA", "kov.tda", true}, {"*.TDA", "kov.tdax", false}, {"K?V.*", "kov.tda", true},
        {"K?V.*", "kv.tda", false}, {"README.*", "readme", true}, {"*.txt", "txt", false},
        {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},   {"?", "表", true},
        {"表*", "表示.txt", true},  {"*示*", "表示", true},       {"*A", "表", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
    }
}

TEST(FileFind, EnumeratesFilesAndFoldersInNameOrder) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/Sub");
    for (const char* name : {"b.TXT", "A.txt", "noext", "c.bin"}) ASSERT_TRUE(WriteFileBytes(dir.File(name), "x"));
    const std::string root = ViaZ(dir.Path());
    struct Found {
        std::string name;
        bool directory;
        bool operator==(const Found&) const = default;
    };
    auto find = [&](const std::string& pattern) {
        std::vector<Found> found;
        CFileFind finder;
        // FindNextFile must be called before each entry is read; it returns false on the last
        // entry, which is still read in that pass.
        for (BOOL more = finder.FindFile(root + "\\" + pattern); more;) {
            more = finder.FindNextFile();
            EXPECT_EQ(finder.GetFilePath(), root + "\\" + finder.GetFileName());
            found.push_back({finder.GetFileName(), finder.IsDirectory() != FALSE});
            EXPECT_EQ(finder.IsDots() != FALSE, finder.GetFileName() == "." || finder.GetFileName() == "..");
        }
        return found;
    };
    // "A.txt" comes before "b.TXT" because the order ignores letter case.
    EXPECT_EQ(find("*.txt"), (std::vector<Found>{{"A.txt", false}, {"b.TXT", false}}));
    EXPECT_EQ(find("*.*"), (std::vector<Found>{{".", true},
                                               {"..", true},
                                               {"A.txt", false},
                                               {"b.TXT", false},
                                               {"c.bin", false},
                                               {"noext", false},
                                               {"Sub", true}}));
    // A pattern without wildcards finds the folder whatever its letter case.
    EXPECT_EQ(find("SUB"), (std::vector<Found>{{"Sub", true}}));
    EXPECT_TRUE(find("*.none").empty());
    CFileFind missing;
    EXPECT_FALSE(missing.FindFile(root + "\\NoFolder\\*.*"));
}

// A name code page 932 cannot hold is found, under a stand-in that says so, never passed
// over in silence.
TEST(FileFind, FindsNamesWithoutACodePage932FormAndSaysSo) {
    TempDir dir;
    const std::string cafe = U8(u8"café.txt"), naive = U8(u8"naïve"), kanji = U8(u8"表.txt");
    ASSERT_TRUE(WriteFileBytes(dir.File(cafe), "x"));
    ASSERT_TRUE(WriteFileBytes(dir.File(kanji), "y"));
    std::filesystem::create_directories(dir.File(naive));
    const std::string root = ViaZ(dir.Path());
    std::vector<std::pair<std::string, bool>> found;
    CFileFind finder;
    for (BOOL more = finder.FindFile(root + "\\*.*"); more;) {
        more = finder.FindNextFile();
        // The dot entries are left out, keeping only the three names.
        if (!finder.IsDots()) found.emplace_back(finder.GetFileName(), finder.HasCp932Name() != FALSE);
    }
    EXPECT_EQ(found,
              (std::vector<std::pair<std::string, bool>>{{"caf?.txt", false}, {"na?ve", false}, {"表.txt", true}}));
}

}  // namespace
