/*
 * Tests SystemSaveData against the Save.TDA archive in the working directory, which holds a title
 * entry, a 140-byte "data" entry and a 66-byte "common" entry. The helpers lay down archives entry
 * by entry and build raw blocks with values at the offsets the tests check. Each test writes a
 * file, constructs SystemSaveData, inspects its fields, and then reopens the archive after the
 * object's scope has ended. The tests show that construction reads the file and that destruction
 * writes it when the file was missing or was recognised as the game's own. Foreign or broken files
 * stay byte for byte as they were.
 */
#include "engine/settings/system_save_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "platform/little_endian.h"
#include "tests/support/crash_safety.h"
#include "tests/support/test_support.h"

namespace {

// Compares raw bytes rather than parsed entries, so a check that a file was left alone does not
// depend on the archive parser accepting it.
std::string FileBytes(const ScopedWorkDir& dir) {
    std::string bytes;
    ReadFileBytes(dir.File("Save.TDA"), bytes);
    return bytes;
}

// A settings archive with the entries given; an empty text leaves an entry out.
void WriteSettings(const std::string& title, const std::string& data, const std::string& common) {
    ArchiveFile archive;
    if (!title.empty()) archive.WriteString("Moonwhistle", title);
    if (!data.empty()) archive.WriteBytes("data", data.data(), static_cast<int32_t>(data.size()));
    if (!common.empty()) archive.WriteBytes("common", common.data(), static_cast<int32_t>(common.size()));
    // A fatal assertion here only returns from this helper, so the calling test keeps running on
    // whatever file exists.
    ASSERT_EQ(archive.Save("Save.TDA"), ArchiveOk);
}

// Frame interval goes little-endian at offsets 0 to 3, the full-screen byte at 10 and the first
// fixed name from 11, with every other byte zero. For example, DataBlock(60, 0, "Name") gives
// 60,0,0,0, then zeros, then 'N','a','m','e' at 11 to 14.
std::string DataBlock(int32_t frameInterval, uint8_t fullScreen, const std::string& firstName) {
    std::string data(140, '\0');
    WriteLe32(reinterpret_cast<uint8_t*>(data.data()), static_cast<uint32_t>(frameInterval));
    data[10] = static_cast<char>(fullScreen);
    data.replace(11, firstName.size(), firstName);
    return data;
}

// Seen-event flags start at offset 2, after the two reserved bytes, so CommonBlock(7) sets byte 9.
std::string CommonBlock(int seenEvent) {
    std::string common(66, '\0');
    common[static_cast<size_t>(2 + seenEvent)] = 1;
    return common;
}

TEST(SystemSaveData, WithoutAFileTheDefaultsAreWrittenAtTheEnd) {
    ScopedWorkDir dir;
    {
        SystemSaveData settings;
        EXPECT_EQ(settings.data.frameInterval, 25);
        EXPECT_EQ(settings.data.hoverHelp, 1);
        EXPECT_EQ(settings.data.fullScreen, 1);
        EXPECT_EQ(settings.common.seenEvents[0], 0);
    }
    // The inner scope has ended, so the destructor has already written the defaults that are read
    // back here.
    ArchiveFile written;
    ASSERT_EQ(written.Load("Save.TDA"), ArchiveOk);
    EXPECT_EQ(written.EntryCount(), 3u);
    std::string title;
    ASSERT_TRUE(written.ReadString("Moonwhistle", title));
    EXPECT_EQ(title, "Moonwhistle");
    std::string data;
    ASSERT_TRUE(written.ReadString("data", data));
    // The default interval of 25 fits in one byte, so only byte 0 of the little-endian value is
    // set.
    std::string expected(140, '\0');
    expected[0] = 25;
    expected[6] = 1;   // hover help
    expected[7] = 1;   // reserved, 1
    expected[10] = 1;  // full screen
    EXPECT_EQ(data, expected);
    std::string common;
    ASSERT_TRUE(written.ReadString("common", common));
    EXPECT_EQ(common, std::string(66, '\0'));
}

// Values set on one instance must survive its destruction and then two more constructions. Run 0
// also sets a flag that run 1 must find, which shows that a file that was loaded is written back
// too.
TEST(SystemSaveData, SettingsAndSeenEventsLastAcrossRuns) {
    ScopedWorkDir dir;
    {
        SystemSaveData settings;
        settings.data.frameInterval = 40;
        settings.data.interfaceSide = 1;
        settings.data.antialiasing = 2;
        settings.data.color32 = 1;
        settings.data.fullScreen = 0;
        settings.data.fixedNames[3][0] = 'Z';
        settings.common.seenEvents[63] = 1;
    }
    std::string data;
    {
        ArchiveFile written;
        ASSERT_EQ(written.Load("Save.TDA"), ArchiveOk);
        ASSERT_TRUE(written.ReadString("data", data));
        // The fourth fixed name starts at 11 + 3 * 32.
        EXPECT_EQ(data[11 + 96], 'Z');
        // Offsets 4, 5 and 8 hold interface side, antialiasing and 32-bit color, in the field
        // order checked byte by byte in the next test.
        EXPECT_EQ(data[4], 1);
        EXPECT_EQ(data[5], 2);
        EXPECT_EQ(data[8], 1);
    }
    for (int run = 0; run < 2; ++run) {
        SystemSaveData settings;
        EXPECT_EQ(settings.data.frameInterval, 40);
        EXPECT_EQ(settings.data.interfaceSide, 1);
        EXPECT_EQ(settings.data.antialiasing, 2);
        EXPECT_EQ(settings.data.color32, 1);
        EXPECT_EQ(settings.data.fullScreen, 0);
        EXPECT_EQ(settings.data.fixedNames[3][0], 'Z');
        EXPECT_EQ(settings.common.seenEvents[63], 1);
        if (run == 0) settings.common.seenEvents[5] = 1;
        else EXPECT_EQ(settings.common.seenEvents[5], 1);
    }
}

// Blocks with a different byte at every offset are read field by field from their offsets
// and written back byte for byte.
TEST(SystemSaveData, EveryByteOfBothBlocksIsReadFromItsOffsetAndWrittenBackUnchanged) {
    ScopedWorkDir dir;
    // Each data byte holds its offset plus one, and each common byte holds 0xF0 minus its offset,
    // so a field read from the wrong place shows a wrong value.
    std::string data(140, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i + 1);
    std::string common(66, '\0');
    for (size_t i = 0; i < common.size(); ++i) common[i] = static_cast<char>(0xF0 - i);
    WriteSettings("Moonwhistle", data, common);
    {
        SystemSaveData settings;
        ASSERT_TRUE(settings.Load());
        // Bytes 1, 2, 3, 4 at offsets 0 to 3, read little-endian, give 0x04030201.
        EXPECT_EQ(settings.data.frameInterval, 0x04030201);
        const uint8_t bytes[] = {settings.data.interfaceSide, settings.data.antialiasing, settings.data.hoverHelp,
                                 settings.data.reserved7,     settings.data.color32,      settings.data.direct3D,
                                 settings.data.fullScreen};
        for (size_t i = 0; i < std::size(bytes); ++i) EXPECT_EQ(bytes[i], 5 + i) << "offset " << 4 + i;
        for (size_t n = 0; n < kFixedNameCount; ++n) {
            for (size_t j = 0; j < kFixedNameSize; ++j) {
                // Name n byte j sits at offset 11 + n * kFixedNameSize + j and holds one more than
                // that.
                EXPECT_EQ(static_cast<uint8_t>(settings.data.fixedNames[n][j]), 12 + n * kFixedNameSize + j)
                    << "name " << n << " byte " << j;
            }
        }
        EXPECT_EQ(settings.data.reserved139, 140);
        EXPECT_EQ(settings.common.reserved[0], 0xF0);
        EXPECT_EQ(settings.common.reserved[1], 0xEF);
        // Seen event n sits at offset 2 + n, so it holds 0xF0 - (2 + n) = 0xEE - n.
        for (size_t n = 0; n < kSeenEventCount; ++n) EXPECT_EQ(settings.common.seenEvents[n], 0xEE - n) << n;
    }
    // The destructor rewrote the file, and both blocks must come back identical to what was
    // planted.
    ArchiveFile written;
    ASSERT_EQ(written.Load("Save.TDA"), ArchiveOk);
    std::string dataAgain;
    std::string commonAgain;
    ASSERT_TRUE(written.ReadString("data", dataAgain));
    ASSERT_TRUE(written.ReadString("common", commonAgain));
    EXPECT_EQ(dataAgain, data);
    EXPECT_EQ(commonAgain, common);
}

TEST(SystemSaveData, ATitleEntryWithoutDataKeepsTheDefaultDataButTakesCommon) {
    ScopedWorkDir dir;
    WriteSettings("Moonwhistle", "", CommonBlock(7));
    {
        SystemSaveData settings;
        // Load returns false because "data" is missing, yet the common block it did read stays in
        // effect.
        EXPECT_FALSE(settings.Load());
        EXPECT_EQ(settings.data.frameInterval, 25);
        EXPECT_EQ(settings.common.seenEvents[7], 1);
    }
    // Its own file, only incomplete: written out whole at the end.
    SystemSaveData again;
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.common.seenEvents[7], 1);
}

TEST(SystemSaveData, UnreadableOrForeignFilesGiveTheDefaultsAndAreNotOverwritten) {
    const std::string data = DataBlock(60, 0, "Name");
    const std::string common = CommonBlock(1);
    struct Case {
        const char* what;
        std::function<void()> make;
        bool commonTaken;
    };
    // commonTaken is set only where the title matches and common has the right size; in those
    // cases just the wrong-sized data entry is refused.
    const std::vector<Case> cases = {
        {"garbage", [] { WriteFileBytes("Save.TDA", "this is not an archive"); }, false},
        {"empty file", [] { WriteFileBytes("Save.TDA", ""); }, false},
        {"newer version",
         [&] {
             WriteSettings("Moonwhistle", data, common);
             std::string bytes;
             ReadFileBytes("Save.TDA", bytes);
             // The case name places the archive's version at byte 6, and 0x7F raises it beyond
             // what the loader takes.
             bytes[6] = 0x7F;
             WriteFileBytes("Save.TDA", bytes);
         },
         false},
        {"truncated",
         [&] {
             WriteSettings("Moonwhistle", data, common);
             std::string bytes;
             ReadFileBytes("Save.TDA", bytes);
             WriteFileBytes("Save.TDA", bytes.substr(0, bytes.size() - 10));
         },
         false},
        {"no title entry", [&] { WriteSettings("", data, common); }, false},
        {"another title", [&] { WriteSettings("Moonwhistl", data, common); }, false},
        {"title with more", [&] { WriteSettings("Moonwhistle2", data, common); }, false},
        {"data one byte short", [&] { WriteSettings("Moonwhistle", data.substr(0, 139), common); }, true},
        {"data one byte long", [&] { WriteSettings("Moonwhistle", data + "x", common); }, true},
        {"common one byte short", [&] { WriteSettings("Moonwhistle", "", common.substr(0, 65)); }, false},
        {"common one byte long", [&] { WriteSettings("Moonwhistle", "", common + "x"); }, false},
    };
    for (const Case& c : cases) {
        ScopedWorkDir dir;
        c.make();
        // This snapshot is taken before construction, so any write by the constructor, Save or the
        // destructor shows up as a difference.
        const std::string before = FileBytes(dir);
        {
            SystemSaveData settings;
            EXPECT_EQ(settings.data.frameInterval, 25) << c.what;
            EXPECT_EQ(settings.data.fullScreen, 1) << c.what;
            EXPECT_EQ(settings.data.fixedNames[0][0], 0) << c.what;
            EXPECT_EQ(settings.common.seenEvents[1], c.commonTaken ? 1 : 0) << c.what;
            // A change is made so that Save has something to write, and Save must still refuse.
            settings.data.frameInterval = 10;
            EXPECT_FALSE(settings.Save()) << c.what;
        }
        EXPECT_EQ(FileBytes(dir), before) << c.what;
    }
}

// Killed while it writes the settings, the game leaves the old "Save.TDA" or the new one;
// a full disk fails the write and keeps the old file.
TEST(SystemSaveData, AKilledOrFullWriteKeepsAWholeSettingsFile) {
    ScopedWorkDir dir;
    const auto save = [](int i) {
        SystemSaveData settings;
        // Odd i writes interval 30 and seen flag 1, even i writes 40 and flag 0. Each run loads
        // the last file first, so the flag set by save(0) is carried into every later file.
        settings.data.frameInterval = i % 2 ? 30 : 40;
        settings.common.seenEvents[static_cast<size_t>(i % 2)] = 1;
        settings.Save();
    };
    save(0);
    KillWhileSaving(
        save,
        [] {
            SystemSaveData settings;
            ASSERT_TRUE(settings.Load());
            const int32_t interval = settings.data.frameInterval;
            EXPECT_TRUE(interval == 30 || interval == 40) << interval;
            EXPECT_EQ(settings.common.seenEvents[0], 1) << "seen flags are only ever set";
        },
        30);

    const std::string before = FileBytes(dir);
    SystemSaveData settings;
    settings.data.frameInterval = 55;
    std::string name(kFixedNameSize - 1, 'n');
    std::copy(name.begin(), name.end(), settings.data.fixedNames[0].begin());
    // Even the 140-byte data block alone exceeds the 64-byte limit, so the write cannot complete.
    EXPECT_FALSE(WithFileSizeLimit(64, [&] { return settings.Save(); }));
    EXPECT_TRUE(FileBytes(dir) == before);
}

TEST(SystemSaveData, AFailedWriteReportsFailure) {
    ScopedWorkDir dir;
    SystemSaveData settings;
    // A directory in the file's place makes the write fail; once it is removed, the same object
    // saves.
    ASSERT_EQ(mkdir(dir.File("Save.TDA").c_str(), 0755), 0);
    EXPECT_FALSE(settings.Save());
    rmdir(dir.File("Save.TDA").c_str());
    EXPECT_TRUE(settings.Save());
}

}  // namespace
