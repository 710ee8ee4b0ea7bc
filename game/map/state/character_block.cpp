// The block of "_characters_", 14,736 bytes little-endian: the sixteen 916-byte records,
// the restore flag byte and three zero bytes, then the cached site occupants.

#include <algorithm>

#include "game/map/state/map_characters.h"
#include "platform/record_bytes.h"

namespace {

constexpr size_t kFlagPadding = 3;

// A record's fields in stored order, visited by kind: the 32-bit words and the labels.
template <typename Character, typename Word, typename Label>
void VisitRecord(Character& c, Word word, Label label) {
    for (auto* v : {&c.level, &c.step, &c.reserved[0], &c.reserved[1], &c.screenX, &c.screenY, &c.posA, &c.posB,
                    &c.targetA, &c.targetB, &c.frame, &c.moveDir, &c.facing, &c.walkCounter, &c.row, &c.lookTarget,
                    &c.crossFade, &c.previousFrame}) {
        word(*v);
    }
    for (auto& v : c.pick) word(v);
    for (auto& plan : c.plans) {
        for (auto& phase : plan) {
            for (auto& candidate : phase) {
                word(candidate.site);
                label(candidate.first);
                label(candidate.second);
            }
        }
    }
    for (auto& topic : c.topics) {
        label(topic.topic);
        label(topic.help);
    }
    label(c.clickLabel);
    label(c.hoverLabel);
}

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// A label is spliced into tags ("<J %s>", "<HELP><J "%s">"): no control byte, no '<', '>'
// or '"' before its padding. Shift-JIS trail bytes are 0x40 and above, so names pass.
bool IsSafeLabel(const CharacterLabel& label) {
    for (char c : label) {
        if (c == 0) break;
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '<' || c == '>' || c == '"') return false;
    }
    return true;
}

// The values the game itself writes: fades and counters in their ranges, safe labels.
bool IsValidRecord(const MapCharacter& c) {
    if (!InRange(c.level, 0, kFullLevel) || !InRange(c.step, -1, 1)) return false;
    if (!InRange(c.walkCounter, 0, kWalkCounterCycle - 1) || !InRange(c.facing, 0, kFacingCount - 1)) return false;
    if (!InRange(c.crossFade, 0, kCrossFadeFrames)) return false;
    bool safe = true;
    VisitRecord(
        c, [](int32_t) {}, [&](const CharacterLabel& label) { safe = safe && IsSafeLabel(label); });
    return safe;
}

// An occupant becomes an event id text spliced into tags: nobody, contested, or one of
// the 48 meeting events.
bool IsValidOccupant(int32_t v) { return InRange(v, kOccupantContested, kOccupantLast); }

// The block in stored order, the one list that both writes and reads it.
template <typename Io, typename Records, typename Occupants>
void BlockFields(Io& io, Records& records, uint8_t& restoreFlag, Occupants& occupants) {
    for (auto& c : records) {
        VisitRecord(
            c, [&](auto& v) { io.Field(v); }, [&](auto& label) { io.Field(label); });
    }
    io.Field(restoreFlag);
    io.Padding(kFlagPadding);
    io.Field(occupants);
}

struct StoredBlock {
    std::array<MapCharacter, kMapCharacterCount> records;
    SiteOccupants occupants;
};

bool ParseBlock(std::string_view bytes, StoredBlock& block) {
    if (bytes.size() != MapCharacters::kBlockSize) return false;
    RecordReader in(bytes);
    uint8_t storedFlag = 0;  // the flag is the load's own: a loaded block is always restored
    BlockFields(in, block.records, storedFlag, block.occupants);
    if (!in.Ok() || in.Position() != bytes.size()) return false;
    return std::all_of(block.records.begin(), block.records.end(), IsValidRecord) &&
           std::all_of(block.occupants.begin(), block.occupants.end(), IsValidOccupant);
}

std::string_view EntryBytes(ArchiveFile& slot) {
    GrowBuffer* data = nullptr;
    return slot.GetEntryData(kCharactersEntry, &data) ? data->View() : std::string_view();
}

}  // namespace

std::string MapCharacters::SaveBlock() const {
    std::string bytes(kBlockSize, '\0');
    RecordWriter out(bytes);
    uint8_t flag = restoreFlag ? 1 : 0;
    BlockFields(out, records_, flag, cachedOccupants_);
    return bytes;
}

bool MapCharacters::LoadBlock(std::string_view bytes) {
    StoredBlock block;
    if (!ParseBlock(bytes, block)) return false;
    records_ = block.records;
    for (MapCharacter& c : records_) c.UpdateScreenPoint();
    cachedOccupants_ = block.occupants;
    restoreFlag = true;
    return true;
}

bool MapCharacters::IsValidBlock(std::string_view bytes) {
    StoredBlock block;
    return ParseBlock(bytes, block);
}

bool MapCharacters::Save(ArchiveFile& slot) const {
    const std::string bytes = SaveBlock();
    return slot.WriteBytes(kCharactersEntry, bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool MapCharacters::Load(ArchiveFile& slot) { return LoadBlock(EntryBytes(slot)); }

bool MapCharacters::CanLoad(ArchiveFile& slot) { return IsValidBlock(EntryBytes(slot)); }
