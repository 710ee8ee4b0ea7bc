/*
 * Checks that the character block MapCharacters writes matches an independent Python reader and
 * writer byte for byte and field for field, and that the loader refuses any block the game could
 * not have written. FillDistinctive gives each of the sixteen characters its own values, and
 * Describe prints every record as "name=v1,v2" lines in the order the script prints them, so the
 * two outputs compare as line lists. Other cases cover a round trip through an archive slot, the
 * one pending restore of the placement, screen points recomputed on load, and entries that are
 * missing or too short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/map/state/map_characters.h"
#include "tests/support/test_support.h"

namespace {

// Writes each byte as two lowercase hex digits, high nibble first, so labels with bytes above 0x7F
// or bytes after the terminator still compare exactly; for example, byte 0x82 becomes "82".
std::string Hex(const CharacterLabel& label) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : label) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Writes "name=" and then the values joined by commas. An empty range gives just "name=", and
// Line("c0.pick", {1, 2}) gives "c0.pick=1,2".
template <typename Range>
std::string Line(const std::string& name, const Range& values) {
    std::ostringstream out;
    out << name << '=';
    bool first = true;
    for (const auto& v : values) {
        out << (first ? "" : ",") << v;
        first = false;
    }
    return out.str();
}

// The block's fields as the independent reader prints them, from the records themselves.
std::vector<std::string> Describe(const MapCharacters& characters, int restore) {
    std::vector<std::string> lines;
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        const MapCharacter& r = characters[c];
        const std::string n = "c" + std::to_string(c);
        // The words are listed in field order, which is also the byte order the offsets in the
        // refusal test assume: level at 0, step at 4, facing at 48, walkCounter at 52 and
        // crossFade at 64, each four bytes.
        lines.push_back(
            Line(n + ".words", std::vector<int32_t>{r.level, r.step, r.reserved[0], r.reserved[1], r.screenX, r.screenY,
                                                    r.posA, r.posB, r.targetA, r.targetB, r.frame, r.moveDir, r.facing,
                                                    r.walkCounter, r.row, r.lookTarget, r.crossFade, r.previousFrame}));
        lines.push_back(Line(n + ".pick", r.pick));
        for (int k = 0; k < kPlanCount; ++k) {
            for (int p = 0; p < kPlanPhaseCount; ++p) {
                for (int j = 0; j < kCandidateCount; ++j) {
                    const PlanCandidate& d = r.plans[k][p][j];
                    lines.push_back(
                        Line(n + ".plan" + std::to_string(k) + "." + std::to_string(p) + "." + std::to_string(j),
                             std::vector<std::string>{std::to_string(d.site), Hex(d.first), Hex(d.second)}));
                }
            }
        }
        for (int t = 0; t < kTopicCount; ++t) {
            lines.push_back(Line(n + ".topic" + std::to_string(t),
                                 std::vector<std::string>{Hex(r.topics[t].topic), Hex(r.topics[t].help)}));
        }
        lines.push_back(Line(n + ".labels", std::vector<std::string>{Hex(r.clickLabel), Hex(r.hoverLabel)}));
    }
    // The restore field prints as four values, the flag and then three zeros. The caller gives the
    // flag it expects, because the line is built from the argument, not from the characters.
    lines.push_back(Line("restore", std::vector<int>{restore, 0, 0, 0}));
    // The occupants line must stay last, because the round-trip test drops the final line of both
    // outputs.
    lines.push_back(Line("occupants", characters.occupants));
    return lines;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline yields no empty element after a trailing newline, so the script's final newline adds
    // no line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Characters with a distinctive value in every field the game writes, all of them valid.
void FillDistinctive(MapCharacters& characters) {
    // Reset first so every field not set below keeps its reset value rather than an earlier one.
    characters.ResetAll();
    std::array<std::string, kLabelsPerPlanPhase> labels;
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        // 'A' + c runs from A to P, the letters the setters below use to address characters 0 to
        // 15.
        const std::string letter(1, static_cast<char>('A' + c));
        MapCharacter& r = characters[c];
        // Each value stays in the range the validator accepts: level 0..8, step -1..1, facing
        // 0..3, crossFade 0..8 and walkCounter up to 30 (32 is refused).
        r.level = c % 9;
        r.step = c % 3 - 1;
        r.reserved = {c * 3, -c};
        r.frame = c + 1;
        r.facing = c % 4;
        r.walkCounter = c * 2;
        r.crossFade = c % 9;
        r.previousFrame = c - 1;
        r.moveDir = c % 5 - 1;
        r.targetA = -64800 * c;
        r.targetB = 3240 * c;
        for (int k = 0; k < kPlanCount; ++k) {
            for (int p = 0; p < kPlanPhaseCount; ++p) {
                // Label j of plan k and phase p is the letter followed by k*100 + p*10 + j, so
                // character 1, plan 2, phase 1, label 3 gives "B213".
                for (size_t j = 0; j < labels.size(); ++j) labels[j] = letter + std::to_string(k * 100 + p * 10 + j);
                // Sites are counted from one and a 0 means nowhere. Character 0, plan 0, phase 0
                // gives "0/0/1", which reads as -1, -1, 0.
                const std::string sites = std::to_string((c + k) % 20) + "/" + std::to_string((c + p) % 20) + "/" +
                                          std::to_string(k + p + 1);
                characters.SetPlan(letter + std::to_string(k), p, sites, labels);
            }
        }
        // c % 7 gives at most six topics, which fills the six slots exactly for characters 6 and
        // 13 without dropping one.
        for (int t = 0; t < c % 7; ++t) characters.AddTopic(letter, "TOPIC" + std::to_string(t), "HELPLAB" + letter);
        // The hover label is CP932 text, so bytes above 0x7F go through the block and the Hex
        // output.
        characters.SetLabels(c, letter + "CLICK", IconvToCp932(U8(u8"名前")));
        characters.Place(letter, 64800.0 * c, -3240.0 * c, c);
        // posA is moved after Place, so UpdateScreenPoint has to derive the screen point again for
        // the saved screen words to match the position.
        r.posA += 7;
        r.UpdateScreenPoint();
        r.lookTarget = 15 - c;
    }
}

class CharacterBlockTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(CharacterBlockTest, TheBlockHoldsEveryFieldAtItsOffset) {
    MapCharacters characters;
    FillDistinctive(characters);
    // Phase 1 draws a distribution, so the occupants line holds real values rather than the reset
    // ones.
    characters.PlaceCharacters(1);  // the cached occupants follow the distribution
    const std::string block = characters.SaveBlock();
    // 14736 bytes are sixteen 916-byte records (14656 bytes), the restore field at 14656, and
    // occupants from 14660 to the end.
    ASSERT_EQ(block.size(), 14736u);
    const std::string path = dir.File("block.bin");
    ASSERT_TRUE(WriteFileBytes(path, block));
    const ProgramResult read =
        RunProgram({"python3", SourcePath("tests/support/character_block_struct.py"), "read", path});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(SplitLines(read.out), Describe(characters, 0));
}

// A block written by the independent writer loads with its values and is written again byte
// for byte.
TEST_F(CharacterBlockTest, ABlockWrittenByPythonLoadsAndWritesBackByteForByte) {
    const std::string path = dir.File("block.bin");
    const ProgramResult written =
        RunProgram({"python3", SourcePath("tests/support/character_block_struct.py"), "write", path});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    std::string block;
    ASSERT_TRUE(ReadFileBytes(path, block));
    MapCharacters loaded;
    ASSERT_TRUE(loaded.LoadBlock(block));
    // The occupants wait in the cache for the first placement; the bytes below show them.
    std::vector<std::string> fields = SplitLines(written.out);
    std::vector<std::string> described = Describe(loaded, 1);
    // Dropping a line is only right if the last line really is occupants. The byte comparison
    // below still covers the occupant bytes.
    ASSERT_EQ(fields.back().rfind("occupants=", 0), 0u);
    fields.pop_back();
    described.pop_back();
    EXPECT_EQ(described, fields);
    // FirstDifference returns npos only when the re-saved block is identical to the script's
    // bytes.
    EXPECT_EQ(FirstDifference(loaded.SaveBlock(), block), std::string::npos);
}

TEST_F(CharacterBlockTest, ALoadedBlockRestoresTheCharactersAndTheirDistributionOnce) {
    MapCharacters saved;
    FillDistinctive(saved);
    saved.PlaceCharacters(0);
    const SiteOccupants distribution = saved.occupants;
    ArchiveFile slot;
    ASSERT_TRUE(saved.Save(slot));

    MapCharacters loaded;
    loaded.ResetAll();
    ASSERT_TRUE(MapCharacters::CanLoad(slot));
    ASSERT_TRUE(loaded.Load(slot));
    EXPECT_TRUE(loaded.restoreFlag);
    // Only the sixteen records are compared, because the restore field after them is set in the
    // loaded block and clear in the saved one.
    const size_t records = 16 * MapCharacters::kRecordSize;
    EXPECT_EQ(loaded.SaveBlock().substr(0, records), saved.SaveBlock().substr(0, records));

    // The first placement after the load shows the saved distribution, whatever the phase;
    // the next one draws anew.
    loaded.occupants.fill(-1);
    loaded.PlaceCharacters(2);
    EXPECT_EQ(loaded.occupants, distribution);
    EXPECT_FALSE(loaded.restoreFlag);
    // Phase 3 is outside the day and changes nothing, so the restored distribution is still there.
    loaded.PlaceCharacters(3);
    EXPECT_EQ(loaded.occupants, distribution);
}

TEST_F(CharacterBlockTest, ScreenPointsAreRecomputedFromThePositionsOnLoad) {
    MapCharacters saved;
    saved.ResetAll();
    saved.Place("A", 129600, 64800, 0);
    // The screen words are spoiled before saving, so values of 368 and 200 after the load can only
    // come from recomputing them from posA and posB.
    saved[0].screenX = -5000;
    saved[0].screenY = 99999;
    MapCharacters loaded;
    ASSERT_TRUE(loaded.LoadBlock(saved.SaveBlock()));
    EXPECT_EQ(loaded[0].screenX, 368);
    EXPECT_EQ(loaded[0].screenY, 200);
}

// Every value the game could not have written is refused whole: the characters stay as
// they were and no restore is pending.
TEST_F(CharacterBlockTest, BlocksWithValuesTheGameNeverWritesAreRefused) {
    MapCharacters source;
    FillDistinctive(source);
    source.PlaceCharacters(0);
    const std::string good = source.SaveBlock();
    ASSERT_TRUE(MapCharacters::IsValidBlock(good));
    auto withWord = [&](size_t offset, int32_t value) {
        std::string bytes = good;
        // Writes the value little-endian over four bytes, so -1 becomes four 0xFF bytes.
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
        return bytes;
    };
    auto withByte = [&](size_t offset, char value) {
        std::string bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    // c5 is the start of character 5's record (5 * 916 = 4580). occupants follows the four-byte
    // restore field after the sixteen records.
    const size_t c5 = 5 * 916;
    const size_t occupants = 16 * 916 + 4;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte long", good + '\0'},
        {"level 9", withWord(c5 + 0, 9)},
        {"level -1", withWord(c5 + 0, -1)},
        {"step 2", withWord(c5 + 4, 2)},
        {"step -2", withWord(c5 + 4, -2)},
        {"facing 4", withWord(c5 + 48, 4)},
        {"facing -1", withWord(c5 + 48, -1)},
        {"walk counter 32", withWord(c5 + 52, 32)},
        {"walk counter -1", withWord(c5 + 52, -1)},
        {"cross-fade 9", withWord(c5 + 64, 9)},
        {"cross-fade huge", withWord(c5 + 64, 0x7FFFFFFF)},
        {"cross-fade -1", withWord(c5 + 64, -1)},
        {"occupant 48", withWord(occupants + 4 * 7, 48)},
        {"occupant -3", withWord(occupants + 4 * 18, -3)},
        {"click label with '<'", withByte(c5 + 900 + 1, '<')},
        {"hover label with '>'", withByte(c5 + 908, '>')},
        {"topic label with '\"'", withByte(c5 + 804 + 2, '"')},
        {"help label with a control byte", withByte(c5 + 804 + 8 + 3, '\x1F')},
        {"plan label with a tab", withByte(c5 + 84 + 240 * 2 + 80 + 20 * 3 + 4 + 1, '\t')},
        {"plan second label with '<'", withByte(c5 + 84 + 12 + 1, '<')},
    };
    for (const auto& c : cases) {
        MapCharacters target;
        target.ResetAll();
        // The target has its own content and differs from the source, so a partial load would show
        // in the SaveBlock comparison.
        target.Place("B", 64800, 0, 2);
        const std::string before = target.SaveBlock();
        EXPECT_FALSE(MapCharacters::IsValidBlock(c.bytes)) << c.what;
        EXPECT_FALSE(target.LoadBlock(c.bytes)) << c.what;
        EXPECT_EQ(target.SaveBlock(), before) << c.what;
        EXPECT_FALSE(target.restoreFlag) << c.what;
    }
    // Bytes after a label's padding are not part of it; eight bytes need no terminator; the
    // restore flag, the padding and the drawing fields are not checked.
    const struct {
        const char* what;
        std::string bytes;
    } accepted[] = {
        {"bytes after the padding", withByte(c5 + 900 + 7, '<')},
        {"an eight-byte label", withWord(c5 + 900 + 4, 0x4B434943)},
        {"restore flag set", withByte(16 * 916, '\x01')},
        {"a frame beyond the sheet", withWord(c5 + 40, 999)},
        {"a row beyond the sheet", withWord(c5 + 56, -9)},
        {"occupants at the bounds", withWord(occupants, -2)},
        {"occupant 47", withWord(occupants + 4, 47)},
    };
    for (const auto& c : accepted) EXPECT_TRUE(MapCharacters::IsValidBlock(c.bytes)) << c.what;
}

TEST_F(CharacterBlockTest, AMissingEntryIsNotLoadable) {
    ArchiveFile slot;
    MapCharacters characters;
    EXPECT_FALSE(MapCharacters::CanLoad(slot));
    EXPECT_FALSE(characters.Load(slot));
    // An entry that exists but is shorter than a block still cannot be loaded.
    slot.WriteString(kCharactersEntry, "short");
    EXPECT_FALSE(MapCharacters::CanLoad(slot));
}

}  // namespace
