// ArchiveFile: the file layout, reading, lazy loading, unloading, saving.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "media/archive/archive_file.h"
#include "media/archive/zlib_stream.h"
#include "platform/little_endian.h"
#include "platform/string_map.h"
#include "tests/support/crash_safety.h"
#include "tests/support/test_support.h"

namespace {

// Failure to read is a non-fatal expectation, so the test goes on with an empty string.
std::string ReadFile(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

// Lists the names in enumeration order. NextEntry both advances pos and writes the name, so each
// name is taken before AtEnd is checked again.
std::vector<std::string> Names(ArchiveFile& archive) {
    std::vector<std::string> names;
    for (auto pos = archive.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        archive.NextEntry(pos, &name);
        names.push_back(name);
    }
    return names;
}

// Records start at byte 8, after the header. The tests read recordSize at offset 0, storedSize at
// 8 and flags at 20, each as a little-endian 32-bit value.
uint32_t RecordField(const std::string& file, size_t recordStart, size_t offset) {
    return ReadLe32(reinterpret_cast<const uint8_t*>(file.data()) + recordStart + offset);
}

// 55 bytes are the 8-byte header plus one terminator record of the minimum size with recordSize 0
// and flags 31. Loading into an archive that holds "stale" leaves no entries, so a load clears
// first.
TEST(ArchiveFile, EmptyArchiveIs55Bytes) {
    TempDir dir;
    ArchiveFile archive;
    ASSERT_EQ(archive.Save(dir.File("e.tda")), ArchiveOk);
    const std::string bytes = ReadFile(dir.File("e.tda"));
    ASSERT_EQ(bytes.size(), 55u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("QAF\0\0\x14\x01\0", 8));
    EXPECT_EQ(RecordField(bytes, 8, 0), 0u) << "terminator recordSize";
    EXPECT_EQ(RecordField(bytes, 8, 20), 31u) << "terminator flags";
    ArchiveFile back;
    back.WriteString("stale", "x");
    EXPECT_EQ(back.Load(dir.File("e.tda")), ArchiveOk);
    EXPECT_EQ(back.EntryCount(), 0u);
}

TEST(ArchiveFile, RecordsCarryTheLayoutAndStringPrefixes) {
    TempDir dir;
    ArchiveFile archive;
    const std::string name254(254, 'n');
    ASSERT_TRUE(archive.WriteString(name254, "abc"));
    ASSERT_EQ(archive.Save(dir.File("a.tda")), ArchiveOk);
    std::string bytes = ReadFile(dir.File("a.tda"));
    // The record's size is 44 fixed bytes, then a 1-byte length prefix with the 254-byte name
    // (255), then two more bytes.
    EXPECT_EQ(RecordField(bytes, 8, 0), 44u + 255u + 1u + 1u) << "1-byte prefix up to 254";
    EXPECT_EQ(RecordField(bytes, 8, 20), 11u) << "3 bytes: zlib and run-length dropped";

    ArchiveFile longName;
    const std::string name255(255, 'n');
    longName.WriteString(name255, "abc");
    ASSERT_EQ(longName.Save(dir.File("b.tda")), ArchiveOk);
    bytes = ReadFile(dir.File("b.tda"));
    // From 255 characters on, the prefix takes three bytes, so 258 bytes hold prefix and name.
    EXPECT_EQ(RecordField(bytes, 8, 0), 44u + 258u + 1u + 1u);
    EXPECT_EQ(bytes.substr(8 + 44, 3), std::string("\xFF\xFF\x00", 3));
    ArchiveFile back;
    ASSERT_EQ(back.Load(dir.File("b.tda")), ArchiveOk);
    std::string text;
    ASSERT_TRUE(back.ReadString(name255, text));
    EXPECT_EQ(text, "abc");
    const ArchiveEntry* entry = back.FindEntry(name255);
    EXPECT_EQ(entry->storedSize, 3);
    // The blob follows the whole directory: the 8-byte header, this record (44 + 258 + 2) and the
    // 47-byte terminator. storedSize 3 is the raw "abc".
    EXPECT_EQ(entry->dataOffset, static_cast<int32_t>(8 + 44 + 258 + 2 + 47));
}

TEST(ArchiveFile, VersionCheck) {
    TempDir dir;
    ArchiveFile archive;
    archive.WriteString("k", "value");
    ASSERT_EQ(archive.Save(dir.File("v.tda")), ArchiveOk);
    const std::string original = ReadFile(dir.File("v.tda"));
    struct Case {
        int32_t version;
        int result;
    };
    // The version at byte 4 is compared as signed: -1 and 5 load, 0x11400 is the highest accepted,
    // and anything above it, INT32_MAX included, is ArchiveNewerVersion. Each case first writes an
    // entry to show that every result, refusals too, clears the old entries.
    for (Case c : {Case{0x11401, ArchiveNewerVersion}, Case{0x11400, ArchiveOk}, Case{5, ArchiveOk},
                   Case{-1, ArchiveOk}, Case{INT32_MAX, ArchiveNewerVersion}}) {
        std::string bytes = original;
        WriteLe32(reinterpret_cast<uint8_t*>(bytes.data()) + 4, static_cast<uint32_t>(c.version));
        ASSERT_TRUE(WriteFileBytes(dir.File("w.tda"), bytes));
        ArchiveFile back;
        back.WriteString("before", "x");
        EXPECT_EQ(back.Load(dir.File("w.tda")), c.result) << c.version;
        EXPECT_EQ(back.FindEntry("before"), nullptr) << "entries are cleared before reading";
    }
    // Another magic is read on, its version ignored.
    std::string other = original;
    // Replacing the first eight bytes changes the magic and sets a version of 0x7FFFFFFF; the file
    // still loads with its entry.
    other.replace(0, 8, "ABCD\xFF\xFF\xFF\x7F", 8);
    ASSERT_TRUE(WriteFileBytes(dir.File("m.tda"), other));
    ArchiveFile back;
    EXPECT_EQ(back.Load(dir.File("m.tda")), ArchiveOk);
    EXPECT_NE(back.FindEntry("k"), nullptr);
}

TEST(ArchiveFile, DamagedFilesAreReadFailures) {
    TempDir dir;
    ArchiveFile archive;
    archive.WriteString("first", std::string(4000, 'a') + "tail");
    archive.WriteString("second", "0123456789abcdef0123456789");
    ASSERT_EQ(archive.Save(dir.File("ok.tda")), ArchiveOk);
    const std::string good = ReadFile(dir.File("ok.tda"));

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", ""});
    cases.push_back({"inside the header", good.substr(0, 6)});
    cases.push_back({"inside a record", good.substr(0, 30)});
    // The cut ends right after the first record, so the terminator is missing.
    cases.push_back({"no terminator", good.substr(0, 8 + RecordField(good, 8, 0))});
    std::string small = good;
    // 46 is one below kArchiveMinRecordSize, the size of a record with an empty name.
    WriteLe32(reinterpret_cast<uint8_t*>(small.data()) + 8, 46);
    cases.push_back({"recordSize below 47", small});
    std::string huge = good;
    WriteLe32(reinterpret_cast<uint8_t*>(huge.data()) + 8, 0x7FFFFFF0);
    cases.push_back({"recordSize past the end", huge});
    std::string negative = good;
    WriteLe32(reinterpret_cast<uint8_t*>(negative.data()) + 8, 0xFFFFFFF0u);
    cases.push_back({"negative recordSize", negative});
    cases.push_back({"blob past the end", good.substr(0, good.size() - 5)});
    std::string stored = good;
    // storedSize of the first record is set far past the file's end.
    WriteLe32(reinterpret_cast<uint8_t*>(stored.data()) + 8 + 8, 0x7FFFFFFF);
    cases.push_back({"storedSize past the end", stored});
    std::string corrupt = good;
    // Two bytes inside the blob data near the end are flipped so that its stored data no longer
    // reads back.
    corrupt[corrupt.size() - 30] ^= 0x55;
    corrupt[corrupt.size() - 31] ^= 0x55;
    cases.push_back({"corrupt blob", corrupt});
    std::string nameOverrun = good;
    // A name length of 200 runs past the record's declared size.
    nameOverrun[8 + 44] = static_cast<char>(200);
    cases.push_back({"name runs past its record", nameOverrun});

    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.File("bad.tda"), c.bytes));
        ArchiveFile back;
        back.WriteString("kept", "x");
        // Load's second argument keeps existing entries. On any read failure, though, every entry
        // is deleted, "kept" included.
        EXPECT_EQ(back.Load(dir.File("bad.tda"), true), ArchiveReadFailure) << c.what;
        EXPECT_EQ(back.EntryCount(), 0u) << c.what << ": every entry is deleted, kept ones too";
    }
    ArchiveFile missing;
    missing.WriteString("kept", "x");
    // A file that cannot be opened, or an empty path, returns ArchiveCannotOpen before anything is
    // cleared, so "kept" survives.
    EXPECT_EQ(missing.Load(dir.File("nothing.tda")), ArchiveCannotOpen);
    EXPECT_EQ(missing.Load(""), ArchiveCannotOpen);
    EXPECT_NE(missing.FindEntry("kept"), nullptr) << "result 2 leaves the entries";
}

TEST(ArchiveFile, EnumerationOrderFollowsTheBuckets) {
    // Find three names in one bucket and one in an earlier bucket.
    std::vector<std::string> sameBucket;
    std::string earlier;
    // Tries n0, n1, ... until three names fall in bucket 9 and one in bucket 2. The bucket number
    // is the hash modulo 17, as SignedByteHash checks.
    for (int i = 0; sameBucket.size() < 3 || earlier.empty(); ++i) {
        const std::string name = "n" + std::to_string(i);
        if (StringMapBucket(name) == 9 && sameBucket.size() < 3) sameBucket.push_back(name);
        if (StringMapBucket(name) == 2 && earlier.empty()) earlier = name;
    }
    ArchiveFile archive;
    for (const std::string& n : sameBucket) archive.WriteString(n, n);
    archive.WriteString(earlier, "e");
    // Buckets are listed in ascending order, and within a bucket the newest entry comes first, so
    // sameBucket comes out reversed after earlier.
    EXPECT_EQ(Names(archive), (std::vector<std::string>{earlier, sameBucket[2], sameBucket[1], sameBucket[0]}));
    archive.WriteString(sameBucket[0], "replaced");
    EXPECT_EQ(Names(archive)[3], sameBucket[0]) << "replacing keeps the place";
    archive.RemoveEntry(sameBucket[0]);
    archive.WriteString(sameBucket[0], "again");
    // The bucket now reads s0, s2, s1.
    EXPECT_EQ(Names(archive)[1], sameBucket[0]) << "re-adding puts it first in its bucket";

    TempDir dir;
    ASSERT_EQ(archive.Save(dir.File("o.tda")), ArchiveOk);
    ArchiveFile back;
    ASSERT_EQ(back.Load(dir.File("o.tda")), ArchiveOk);
    // Saving writes the enumeration order earlier, s0, s2, s1; loading reverses each bucket to
    // earlier, s1, s2, s0.
    EXPECT_EQ(Names(back), (std::vector<std::string>{earlier, sameBucket[1], sameBucket[2], sameBucket[0]}))
        << "loading reverses each bucket";
}

// Merging a loaded archive into another gives what loading its file with the entries kept
// gives: the same entries in the same order and with the same bytes, entries of the same
// name replaced; the copies belong to no file, so unloading keeps them.
TEST(ArchiveFile, MergeEntriesActsAsLoadingWithTheEntriesKept) {
    TempDir dir;
    ArchiveFile file;
    // The file holds 60 "f" entries plus "shared"; the 30 "k" entries added by fill make 91
    // distinct names.
    for (int i = 0; i < 60; ++i) file.WriteString("f" + std::to_string(i), std::string(i, 'x'));
    file.WriteString("shared", "from the file");
    ASSERT_EQ(file.Save(dir.File("f.tda")), ArchiveOk);
    const auto fill = [](ArchiveFile& archive) {
        for (int i = 0; i < 30; ++i) archive.WriteString("k" + std::to_string(i), "kept");
        archive.WriteString("shared", "before");
    };
    ArchiveFile inPlace, merged, loaded;
    fill(inPlace);
    fill(merged);
    ASSERT_EQ(inPlace.Load(dir.File("f.tda"), true), ArchiveOk);
    ASSERT_EQ(loaded.Load(dir.File("f.tda")), ArchiveOk);
    ASSERT_TRUE(merged.MergeEntries(loaded));
    const std::vector<std::string> names = Names(inPlace);
    ASSERT_EQ(names.size(), 91u);
    EXPECT_EQ(Names(merged), names);
    for (const std::string& name : names) {
        std::string a, b;
        ASSERT_TRUE(inPlace.ReadString(name, a));
        ASSERT_TRUE(merged.ReadString(name, b));
        EXPECT_EQ(a, b) << name;
    }
    std::string shared;
    ASSERT_TRUE(merged.ReadString("shared", shared));
    // The file's entry replaces the one written earlier with the same name.
    EXPECT_EQ(shared, "from the file");
    merged.UnloadAll();
    // The merged copies have no data offset in any file, so UnloadAll cannot drop them, just as
    // with entries never saved.
    EXPECT_TRUE(merged.FindEntry("f59")->loaded);
}

TEST(ArchiveFile, SignedByteHash) {
    // Bytes 0x80 to 0xFF count as negative values.
    EXPECT_EQ(StringMapHash("\x81"), static_cast<uint32_t>(-127));
    EXPECT_EQ(StringMapHash("ab"), 97u * 33u + 98u);
    EXPECT_EQ(StringMapBucket("\x81\x40"), (static_cast<uint32_t>(-127) * 33u + 0x40u) % 17u);
}

TEST(ArchiveFile, NamesAreCaseSensitiveAndReadsAreBounded) {
    ArchiveFile archive;
    archive.WriteString("Name", "upper");
    archive.WriteString("name", "lower");
    EXPECT_EQ(archive.EntryCount(), 2u);
    char buffer[16] = {};
    // A size of -1 reads the whole entry. The buffer was zeroed, so the five bytes end up
    // terminated.
    EXPECT_TRUE(archive.ReadBytes("Name", buffer, -1));
    EXPECT_EQ(std::string(buffer), "upper");
    char untouched[16] = "0123456789";
    // Asking for 6 of the 5 bytes fails and writes nothing to the buffer.
    EXPECT_FALSE(archive.ReadBytes("name", untouched, 6)) << "more than the entry holds";
    EXPECT_EQ(std::string(untouched), "0123456789");
    EXPECT_TRUE(archive.ReadBytes("name", untouched, 2));
    // Only two bytes are copied and no terminator is added, so the '2' already in the buffer
    // remains.
    EXPECT_EQ(std::string(untouched, 3), "lo2");
    EXPECT_FALSE(archive.ReadBytes("missing", untouched, 1));
    std::string bytes;
    // WriteBytes keeps the embedded zero byte, and ReadString returns all three bytes.
    archive.WriteBytes("zeros", "a\0b", 3);
    ASSERT_TRUE(archive.ReadString("zeros", bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));
}

TEST(ArchiveFile, OpenLoadsLazilyAndUnloadsByPattern) {
    TempDir dir;
    {
        ArchiveFile archive;
        for (const char* name : {"pic.bmp", "pic.tga", "xabab", "music.wav", "pic"}) {
            archive.WriteString(name, std::string(100, name[0]) + name);
        }
        // UnloadEntry returns true for an entry that exists even when it leaves the data in place;
        // it returns false only for an absent name.
        EXPECT_TRUE(archive.UnloadEntry("pic"));
        EXPECT_TRUE(archive.FindEntry("pic")->loaded) << "entries never stored have no data offset to unload";
        EXPECT_FALSE(archive.UnloadEntry("absent"));
        ASSERT_EQ(archive.Save(dir.File("lazy.tda")), ArchiveOk);
    }
    ArchiveFile archive;
    ASSERT_EQ(archive.Open(dir.File("lazy.tda")), ArchiveOk);
    // Open reads the directory only; each entry's data is loaded on first use.
    EXPECT_FALSE(archive.FindEntry("pic.bmp")->loaded);
    EXPECT_EQ(archive.LoadEntryData("nothing"), ArchiveNoEntry);
    std::string text;
    ASSERT_TRUE(archive.ReadString("pic.bmp", text));
    EXPECT_EQ(text, std::string(100, 'p') + "pic.bmp");

    struct Case {
        const char* pattern;
        std::vector<std::string> unloaded;
    };
    // Judged by the cases: "*ab" finds the first "ab" and needs it at the end of the name, "*"
    // alone unloads nothing, and anything after the last star is ignored.
    const Case cases[] = {
        {"pic*", {"pic.bmp", "pic.tga", "pic"}},
        {"*.tga", {"pic.tga"}},
        {"*ab", {}},  // the first "ab" of xabab does not end the name
        {"music.wav", {"music.wav"}},
        {"*", {}},
        {"*ab*", {"xabab"}},
        {"pic*.bmp", {"pic.bmp", "pic.tga", "pic"}},  // the last star cuts the pattern
    };
    for (const Case& c : cases) {
        // Each case starts fresh, with every entry loaded, so only the pattern decides which
        // entries end up unloaded.
        archive.ClearAll();
        ASSERT_EQ(archive.Open(dir.File("lazy.tda")), ArchiveOk);
        for (const std::string& name : Names(archive)) ASSERT_TRUE(archive.EnsureLoaded(name));
        archive.UnloadMatching(c.pattern);
        std::vector<std::string> unloaded;
        for (const std::string& name : Names(archive)) {
            if (!archive.FindEntry(name)->loaded) unloaded.push_back(name);
        }
        std::sort(unloaded.begin(), unloaded.end());
        std::vector<std::string> expected = c.unloaded;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(unloaded, expected) << c.pattern;
    }
    archive.UnloadAll();
    // Open keeps the file open, so entries unloaded even by UnloadAll can be read again.
    ASSERT_TRUE(archive.ReadString("xabab", text)) << "an unloaded entry reloads from the kept-open file";
    EXPECT_EQ(text, std::string(100, 'x') + "xabab");
}

// A record of a hand-made archive: its blob is blobs[offset, offset + size).
struct HandMadeRecord {
    std::string name;
    uint32_t offset;
    uint32_t size;
    uint32_t flags;
};

// An archive file of the records, in that order, over one area of blobs: records may share
// a blob, as no writer makes them.
std::string HandMadeArchive(const std::vector<HandMadeRecord>& records, const std::string& blobs) {
    // Header, terminator and every record together give the absolute file offset where the blobs
    // begin.
    uint32_t directory = 8 + kArchiveMinRecordSize;
    for (const HandMadeRecord& r : records) directory += kArchiveMinRecordSize + static_cast<uint32_t>(r.name.size());
    std::string file("QAF\0", 4);
    AppendLe32(file, kArchiveVersion);
    for (const HandMadeRecord& r : records) {
        // The layout matches the one RecordField reads: recordSize, absolute data offset,
        // storedSize, then eight 32-bit fields with flags third, at offset 20.
        AppendLe32(file, kArchiveMinRecordSize + static_cast<uint32_t>(r.name.size()));
        AppendLe32(file, directory + r.offset);
        AppendLe32(file, r.size);
        for (uint32_t field : {0u, 0u, r.flags, 0u, 0u, 0u, 0u, 0u}) AppendLe32(file, field);
        // The 1-byte length prefix limits names to 254 characters; two zero bytes close the
        // record.
        file += static_cast<char>(r.name.size()) + r.name + std::string(2, '\0');
    }
    // An all-zero record of the minimum size, with recordSize 0, ends the directory.
    file += std::string(kArchiveMinRecordSize, '\0');  // the terminator
    return file + blobs;
}

// Run-length data of one run of length bytes 'A'.
std::string RunOf(uint32_t length) {
    // Ten bytes that unpack, as the 1 MiB case shows, to length bytes of 'A'.
    std::string blob;
    AppendLe32(blob, length);
    blob += '\xC3';
    AppendLe32(blob, length);
    blob += 'A';
    return blob;
}

// A small file declaring a huge entry is refused before anything is allocated for it.
TEST(ArchiveFile, AnEntryOverTheSizeLimitIsRefused) {
    TempDir dir;
    const auto runEntry = [](uint32_t length) {
        const std::string blob = RunOf(length);
        return HandMadeArchive({{"BIG.BMP", 0, static_cast<uint32_t>(blob.size()), FlagRle}}, blob);
    };
    // The declared unpacked size is over kMaxArchiveDataSize. Load, a lazy LoadEntryData and
    // MeasureEntry all refuse it with ArchiveTooLarge.
    ASSERT_TRUE(WriteFileBytes(dir.File("huge.tda"), runEntry(0x3FFFFF7Fu)));
    ArchiveFile archive;
    EXPECT_EQ(archive.Load(dir.File("huge.tda")), ArchiveTooLarge);
    ASSERT_EQ(archive.Open(dir.File("huge.tda")), ArchiveOk);
    EXPECT_EQ(archive.LoadEntryData("BIG.BMP"), ArchiveTooLarge);
    UnpackBudget pass(kMaxArchiveDataSize);
    int64_t size = 0;
    EXPECT_EQ(archive.MeasureEntry("BIG.BMP", pass, size), ArchiveTooLarge);

    // A 1 MiB run is well within the limit and unpacks in full.
    ASSERT_TRUE(WriteFileBytes(dir.File("mebibyte.tda"), runEntry(1u << 20)));
    ArchiveFile fits;
    ASSERT_EQ(fits.Load(dir.File("mebibyte.tda")), ArchiveOk);
    std::string text;
    ASSERT_TRUE(fits.ReadString("BIG.BMP", text));
    EXPECT_EQ(text, std::string(1u << 20, 'A'));
}

// Eight entries of 200 MiB in a file of a few hundred bytes: 1.6 GB in all, past the 1 GiB an
// archive may hold. Measured one after the other they are refused at the sixth, before
// anything of their size is unpacked; four of them fit.
TEST(ArchiveFile, AnArchiveOverTheDataLimitIsRefused) {
    TempDir dir;
    // Eight copies of one run, each its own blob, so the file stays a few hundred bytes.
    const std::string run = RunOf(200u << 20);
    std::vector<HandMadeRecord> records;
    std::string blobs;
    for (int i = 0; i < 8; ++i) {
        records.push_back(
            {"E" + std::to_string(i), static_cast<uint32_t>(blobs.size()), static_cast<uint32_t>(run.size()), FlagRle});
        blobs += run;
    }
    ASSERT_TRUE(WriteFileBytes(dir.File("eight.tda"), HandMadeArchive(records, blobs)));
    records.resize(4);
    ASSERT_TRUE(WriteFileBytes(dir.File("four.tda"), HandMadeArchive(records, blobs.substr(0, 4 * run.size()))));

    // MeasureEntry charges each entry's unpacked size to the pass but keeps no data, so DataBytes
    // stays 0.
    const auto measureAll = [&](const std::string& file, int& measured) {
        ArchiveFile archive;
        EXPECT_EQ(archive.Open(dir.File(file)), ArchiveOk);
        UnpackBudget pass(archive.DataLimit());
        measured = 0;
        for (const std::string& name : Names(archive)) {
            int64_t size = 0;
            const int result = archive.MeasureEntry(name, pass, size);
            if (result != ArchiveOk) return result;
            EXPECT_EQ(size, 200 << 20) << name;
            ++measured;
        }
        EXPECT_EQ(archive.DataBytes(), 0) << "measuring keeps nothing";
        return static_cast<int>(ArchiveOk);
    };
    int measured = 0;
    EXPECT_EQ(measureAll("eight.tda", measured), ArchiveTooLarge);
    // 5 * 200 MiB is 1000 MiB, within 1024; a sixth would make 1200.
    EXPECT_EQ(measured, 5) << "five of 200 MiB fit in 1 GiB, not six";
    EXPECT_EQ(measureAll("four.tda", measured), ArchiveOk);
    EXPECT_EQ(measured, 4);
}

// A whole read, lazy loads and a pass over the entries each stop at what the archive may hold,
// with a limit small enough to show it on small entries.
TEST(ArchiveFile, ReadsStopAtTheDataLimit) {
    TempDir dir;
    // Random bytes do not compress, so each entry stays near its 300000 bytes.
    std::mt19937 rng(8);
    ArchiveFile written;
    for (const char* name : {"a", "b", "c", "d"}) {
        std::string noise(300000, '\0');
        for (char& c : noise) c = static_cast<char>(rng());
        ASSERT_TRUE(written.WriteString(name, noise));
    }
    ASSERT_EQ(written.Save(dir.File("four.tda")), ArchiveOk);

    ArchiveFile whole;
    whole.SetDataLimit(1'199'999);
    // The four entries make exactly 1,200,000 bytes, so one byte less refuses the load and an
    // equal limit accepts it.
    EXPECT_EQ(whole.Load(dir.File("four.tda")), ArchiveTooLarge);
    EXPECT_EQ(whole.EntryCount(), 0u) << "a refused read keeps no entry";
    whole.SetDataLimit(1'200'000);
    EXPECT_EQ(whole.Load(dir.File("four.tda")), ArchiveOk);

    ArchiveFile lazy;
    lazy.SetDataLimit(1'000'000);
    ASSERT_EQ(lazy.Open(dir.File("four.tda")), ArchiveOk);
    const std::vector<std::string> names = Names(lazy);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lazy.LoadEntryData(names[i]), ArchiveOk) << names[i];
    // Three entries hold 900000, and a fourth would make 1,200,000.
    EXPECT_EQ(lazy.LoadEntryData(names[3]), ArchiveTooLarge) << "a fourth would be held past the limit";
    EXPECT_FALSE(lazy.FindEntry(names[3])->loaded);
    EXPECT_EQ(lazy.DataBytes(), 900000) << "a refused load keeps nothing";
    lazy.UnloadEntry(names[0]);
    // Dropping one entry brings the total back to 600000, with room for 300000 more.
    EXPECT_EQ(lazy.LoadEntryData(names[3]), ArchiveOk) << "unloading makes room";

    // A pass charges every load, whatever is unloaded between them.
    ArchiveFile tool;
    ASSERT_EQ(tool.Open(dir.File("four.tda")), ArchiveOk);
    // The pass is charged 300000 for each load and nothing is given back on unload. After three
    // loads, 100000 are left, too few for a fourth.
    UnpackBudget pass(1'000'000);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tool.LoadEntryData(names[i], &pass), ArchiveOk) << names[i];
        tool.UnloadEntry(names[i]);
    }
    EXPECT_EQ(tool.LoadEntryData(names[3], &pass), ArchiveTooLarge);
    EXPECT_EQ(pass.Left(), 100000);
}

// Many records of one blob, a short stream followed by a mebibyte that inflating never reads:
// each entry unpacks to a few bytes, but reading its blob is charged, so the reads stop long
// before the file's few records make gigabytes of work.
TEST(ArchiveFile, RecordsSharingOneBlobAreChargedEachTime) {
    TempDir dir;
    std::string stream;
    // Each record's blob is a short zlib stream followed by 1 MiB that is never inflated.
    ASSERT_TRUE(ZlibStream::Compress(std::string(100, 's'), stream, true));
    const std::string blob = stream + std::string(1 << 20, 'x');
    std::vector<HandMadeRecord> records;
    for (int i = 0; i < 2000; ++i) {
        records.push_back({"S" + std::to_string(i), 0, static_cast<uint32_t>(blob.size()), FlagZlib});
    }
    ASSERT_TRUE(WriteFileBytes(dir.File("shared.tda"), HandMadeArchive(records, blob)));
    ArchiveFile archive;
    archive.SetDataLimit(64 << 20);
    // Reading each blob is charged at its full stored size, so 2000 records of over 1 MiB pass 64
    // MiB long before the end.
    EXPECT_EQ(archive.Load(dir.File("shared.tda")), ArchiveTooLarge);
    archive.SetDataLimit(kMaxArchiveDataSize);
    ASSERT_EQ(archive.Open(dir.File("shared.tda")), ArchiveOk);
    std::string text;
    ASSERT_TRUE(archive.ReadString("S7", text));
    EXPECT_EQ(text, std::string(100, 's'));
    // A single lazy read holds only the 100 unpacked bytes.
    EXPECT_EQ(archive.DataBytes(), 100);
}

// A cut file is found from its directory alone.
TEST(ArchiveFile, BlobsInsideTheFileAreCheckedWithoutReading) {
    TempDir dir;
    ArchiveFile written;
    written.WriteString("first", std::string(5000, 'f'));
    written.WriteString("second", "second");
    ASSERT_EQ(written.Save(dir.File("whole.tda")), ArchiveOk);
    const std::string bytes = ReadFile(dir.File("whole.tda"));
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.tda"), bytes.substr(0, bytes.size() - 1)));
    ArchiveFile whole, cut;
    ASSERT_EQ(whole.Open(dir.File("whole.tda")), ArchiveOk);
    EXPECT_TRUE(whole.BlobsInsideFile());
    ASSERT_EQ(cut.Open(dir.File("cut.tda")), ArchiveOk);
    // Cutting one byte puts the last blob past the end. The check uses the directory and the file
    // size only, loading no data.
    EXPECT_FALSE(cut.BlobsInsideFile());
    EXPECT_EQ(cut.DataBytes(), 0);
}

// The bytes held are counted through every change, and a limit refuses writes past it.
TEST(ArchiveFile, DataLimitRefusesWritesPastIt) {
    TempDir dir;
    ArchiveFile archive;
    archive.SetDataLimit(100);
    EXPECT_TRUE(archive.WriteString("a", std::string(60, 'a')));
    // 60 + 41 = 101 is over the limit of 100.
    EXPECT_FALSE(archive.WriteString("b", std::string(41, 'b'))) << "60 + 41 is over the limit";
    EXPECT_EQ(archive.FindEntry("b"), nullptr) << "a refused write creates nothing";
    EXPECT_TRUE(archive.WriteString("b", std::string(40, 'b')));
    // The old 60 bytes of "a" are not counted, so 10 + 40 = 50.
    EXPECT_TRUE(archive.WriteString("a", std::string(10, 'a'))) << "replacing counts the new size only";
    EXPECT_EQ(archive.DataBytes(), 50);
    archive.RemoveEntry("b");
    EXPECT_EQ(archive.DataBytes(), 10);
    ASSERT_EQ(archive.Save(dir.File("held.tda")), ArchiveOk);

    ArchiveFile opened;
    ASSERT_EQ(opened.Open(dir.File("held.tda")), ArchiveOk);
    EXPECT_EQ(opened.DataBytes(), 0) << "an opened archive holds nothing until an entry is used";
    ASSERT_TRUE(opened.EnsureLoaded("a"));
    EXPECT_EQ(opened.DataBytes(), 10);
    opened.UnloadAll();
    EXPECT_EQ(opened.DataBytes(), 0);
    opened.ClearAll();
    EXPECT_EQ(opened.DataBytes(), 0);
}

// Killed at any moment of a save, the archive is the whole old one or the whole new one.
TEST(ArchiveFile, AKilledSaveLeavesTheOldOrTheNewArchive) {
    TempDir dir;
    const std::string path = dir.File("kill.tda");
    std::mt19937 rng(5);
    std::string contents[2];
    for (std::string& c : contents) {
        c.resize(400000);
        for (char& b : c) b = static_cast<char>(rng());
    }
    const auto save = [&](int i) {
        ArchiveFile archive;
        archive.WriteString("version", std::to_string(i % 2));
        archive.WriteString("data", contents[i % 2]);
        archive.Save(path);
    };
    save(0);
    // KillWhileSaving comes from crash_safety.h. The check loads the file and asks that the
    // "version" entry and the data agree; indexing with version == "1" picks contents[0] or
    // contents[1].
    KillWhileSaving(
        save,
        [&] {
            ArchiveFile back;
            ASSERT_EQ(back.Load(path), ArchiveOk);
            std::string version, data;
            ASSERT_TRUE(back.ReadString("version", version) && back.ReadString("data", data));
            ASSERT_TRUE(version == "0" || version == "1") << version;
            EXPECT_TRUE(data == contents[version == "1"]) << "the data of the version the file names";
        },
        40);
}

TEST(ArchiveFile, SaveNeverLosesTheOldFile) {
    TempDir dir;
    ArchiveFile archive;
    archive.WriteString("old", "old contents");
    ASSERT_EQ(archive.Save(dir.File("s.tda")), ArchiveOk);
    const std::string before = ReadFile(dir.File("s.tda"));

    // Writes fail once the file grows past a limit: the save reports it, the old file stays.
    std::string big(200000, '\0');
    std::mt19937 rng(11);
    for (char& c : big) c = static_cast<char>(rng());
    archive.WriteString("big", big);
    // With SIGXFSZ ignored, a write past the file-size limit fails with an error instead of ending
    // the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // 4096 bytes cannot hold the 200000 random bytes, so the save fails partway. The limit is
    // restored before any expectation.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int result = archive.Save(dir.File("s.tda"));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, ArchiveWriteFailure);
    EXPECT_EQ(ReadFile(dir.File("s.tda")), before);

    EXPECT_EQ(archive.Save(dir.File("no-such-folder/s.tda")), ArchiveCannotOpen);
    EXPECT_EQ(archive.Save(""), ArchiveCannotOpen);
    ASSERT_EQ(archive.Save(dir.File("s.tda")), ArchiveOk);
    ArchiveFile back;
    ASSERT_EQ(back.Load(dir.File("s.tda")), ArchiveOk);
    std::string text;
    ASSERT_TRUE(back.ReadString("big", text));
    EXPECT_EQ(text, big);
    // The folder may hold only the saved file, with no leftover from the failed save.
    ASSERT_TRUE(RunProgram({"ls", dir.Path()}).out == "s.tda\n") << "no temporary file is left behind";
}

TEST(ArchiveFile, SavingAnOpenedArchiveKeepsUnusedEntries) {
    TempDir dir;
    {
        ArchiveFile archive;
        archive.WriteString("a", std::string(500, 'a'));
        archive.WriteString("b", "bbbbbbbbbbbbbbbbbbbbbb");
        ASSERT_EQ(archive.Save(dir.File("x.tda")), ArchiveOk);
    }
    ArchiveFile opened;
    // "a" and "b" are never loaded before the save overwrites the very file they live in; the
    // reload shows "a" survived in full.
    ASSERT_EQ(opened.Open(dir.File("x.tda")), ArchiveOk);
    opened.WriteString("c", "new");
    ASSERT_EQ(opened.Save(dir.File("x.tda")), ArchiveOk);
    ArchiveFile back;
    ASSERT_EQ(back.Load(dir.File("x.tda")), ArchiveOk);
    std::string text;
    ASSERT_TRUE(back.ReadString("a", text));
    EXPECT_EQ(text, std::string(500, 'a'));
}

TEST(ArchiveFile, LoadResourceBytes) {
    TempDir dir;
    ArchiveFile archive;
    archive.WriteString("ENTRY.BMP", "picture bytes");
    ASSERT_EQ(archive.Save(dir.File("res.tda")), ArchiveOk);
    ASSERT_TRUE(WriteFileBytes(dir.File("plain.bin"), "plain"));
    ASSERT_TRUE(WriteFileBytes(dir.File("empty.bin"), ""));

    GrowBuffer buffer;
    // A "?" after the path names an entry inside the archive; a path without one is read as a
    // plain file.
    ASSERT_TRUE(buffer.LoadResourceBytes(dir.File("res.tda") + "?ENTRY.BMP"));
    EXPECT_EQ(buffer.View(), "picture bytes");
    ASSERT_TRUE(buffer.LoadResourceBytes(dir.File("plain.bin")));
    EXPECT_EQ(buffer.View(), "plain");
    EXPECT_FALSE(buffer.LoadResourceBytes(dir.File("missing.bin")));
    // An empty file fails like a missing one.
    EXPECT_FALSE(buffer.LoadResourceBytes(dir.File("empty.bin")));
    EXPECT_FALSE(buffer.LoadResourceBytes(dir.File("res.tda") + "?NOPE"));
    EXPECT_FALSE(buffer.LoadResourceBytes(""));
    EXPECT_EQ(buffer.View(), "plain") << "failures leave the buffer as it was";
}

TEST(GrowBuffer, GrowthRule) {
    GrowBuffer none;
    // A default buffer reports size -1 and no block.
    EXPECT_EQ(none.Size(), -1);
    EXPECT_EQ(none.Capacity(), 0);
    GrowBuffer zero(0);
    EXPECT_EQ(zero.Capacity(), 258);
    zero.Resize(1);
    EXPECT_EQ(zero.Capacity(), 258);
    zero.Resize(300);
    // Judged by the numbers: the constructor with size 0 gives capacity 258, and growing past the
    // capacity gives twice the new size plus 256 (300 gives 856, 11 gives 278).
    EXPECT_EQ(zero.Capacity(), 856);
    zero.Resize(10);
    EXPECT_EQ(zero.Capacity(), 856) << "a smaller size keeps the block";
    std::memcpy(zero.Data(), "0123456789", 10);
    zero.ShrinkToFit();
    EXPECT_EQ(zero.Capacity(), 10) << "until it is told to shrink";
    EXPECT_EQ(zero.View(), "0123456789");
    zero.Resize(11);
    EXPECT_EQ(zero.Capacity(), 278) << "and grows by the rule again";
    EXPECT_EQ(zero.View().substr(0, 10), "0123456789");
    GrowBuffer tooBig(0);
    // The block cannot be allocated; size 0 and capacity 258 are kept.
    tooBig.Resize(INT32_MAX);
    EXPECT_EQ(tooBig.Size(), 0) << "a block that cannot be had leaves size and capacity";
    EXPECT_EQ(tooBig.Capacity(), 258);
}

}  // namespace
