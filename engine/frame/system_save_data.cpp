/*
 * Keeps the settings block and the common block in an archive file; the constructor loads it and
 * the destructor saves it. Load parses each block only when its entry has exactly the block's
 * size, and otherwise leaves the default. Load also decides, through keepExistingFile_, whether
 * Save may replace the file. Save writes both blocks and the title word, then empties the archive.
 */
#include "engine/frame/system_save_data.h"

#include "platform/file_system.h"
#include "platform/record_bytes.h"

namespace {

constexpr char kDataEntry[] = "data";
constexpr char kCommonEntry[] = "common";

std::string SerializeData(const SettingsBlock& d) {
    // The string starts zero-filled at the block size. Fields go in a fixed order (the 32-bit
    // interval, seven flag bytes, the fixed names, one last byte), and ParseData must read them in
    // the same order.
    std::string bytes(static_cast<size_t>(SettingsBlock::kSize), '\0');
    RecordWriter out(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    out.I32(d.frameInterval);
    for (uint8_t b : {d.interfaceSide, d.antialiasing, d.hoverHelp, d.reserved7, d.color32, d.direct3D, d.fullScreen}) {
        out.U8(b);
    }
    for (const auto& name : d.fixedNames) out.Bytes(name.data(), name.size());
    out.U8(d.reserved139);
    return bytes;
}

SettingsBlock ParseData(std::string_view bytes) {
    RecordReader in(bytes);
    SettingsBlock d;
    d.frameInterval = in.I32();
    for (uint8_t* b : {&d.interfaceSide, &d.antialiasing, &d.hoverHelp, &d.reserved7, &d.color32, &d.direct3D,
                       &d.fullScreen}) {
        *b = in.U8();
    }
    for (auto& name : d.fixedNames) in.Bytes(name.data(), name.size());
    d.reserved139 = in.U8();
    return d;
}

std::string SerializeCommon(const CommonBlock& c) {
    std::string bytes;
    bytes.append(reinterpret_cast<const char*>(c.reserved.data()), c.reserved.size());
    bytes.append(reinterpret_cast<const char*>(c.seenEvents.data()), c.seenEvents.size());
    return bytes;
}

CommonBlock ParseCommon(std::string_view bytes) {
    RecordReader in(bytes);
    CommonBlock c;
    in.Bytes(c.reserved.data(), c.reserved.size());
    in.Bytes(c.seenEvents.data(), c.seenEvents.size());
    return c;
}

// The entry's bytes when it exists with exactly size bytes.
enum class BlockRead { Missing, WrongSize, Read };
BlockRead ReadBlock(ArchiveFile& archive, const char* name, int32_t size, std::string_view& bytes) {
    GrowBuffer* data = nullptr;
    // An absent entry is told apart from one of another size, or one whose data cannot be had,
    // because only the second case keeps the file from being saved over.
    if (!archive.FindEntry(name)) return BlockRead::Missing;
    if (!archive.GetEntryData(name, &data) || data->Size() != size) return BlockRead::WrongSize;
    bytes = data->View();
    return BlockRead::Read;
}

}  // namespace

SystemSaveData::SystemSaveData() { Load(); }

SystemSaveData::~SystemSaveData() { Save(); }

bool SystemSaveData::Load() {
    // Whatever this finds wrong with an existing file keeps that file from being replaced.
    keepExistingFile_ = _access(kSettingsFileName, 0) == 0;
    if (archive_.Load(kSettingsFileName) != ArchiveOk) return false;
    std::string title;
    if (!archive_.ReadString(kTitleWord, title) || title != kTitleWord) return false;

    std::string_view commonBytes;
    std::string_view dataBytes;
    const BlockRead commonRead = ReadBlock(archive_, kCommonEntry, CommonBlock::kSize, commonBytes);
    const BlockRead dataRead = ReadBlock(archive_, kDataEntry, SettingsBlock::kSize, dataBytes);
    if (commonRead == BlockRead::Read) common = ParseCommon(commonBytes);
    if (dataRead == BlockRead::Read) data = ParseData(dataBytes);
    // Past the title check, only a wrong-sized block keeps the file; a missing block is written
    // with its default on Save.
    keepExistingFile_ = commonRead == BlockRead::WrongSize || dataRead == BlockRead::WrongSize;
    // The common block does not count toward the result.
    return dataRead == BlockRead::Read;
}

bool SystemSaveData::Save() {
    if (keepExistingFile_) {
        // Nothing is written, and the archive is emptied as after a save.
        archive_.ClearAll();
        return false;
    }
    const std::string commonBytes = SerializeCommon(common);
    const std::string dataBytes = SerializeData(data);
    const bool stored = archive_.WriteBytes(kCommonEntry, commonBytes.data(), CommonBlock::kSize) &&
                        archive_.WriteBytes(kDataEntry, dataBytes.data(), SettingsBlock::kSize) &&
                        archive_.WriteString(kTitleWord, kTitleWord);
    const bool saved = stored && archive_.Save(kSettingsFileName) == ArchiveOk;
    archive_.ClearAll();
    return saved;
}
