/*
 * One Fields template per block lists its fields in stored order and serves both RecordWriter,
 * over a const block, and RecordReader, so writing and reading share one layout. Load checks the
 * title entry, reads each block only when its entry has exactly the block's size, and sets
 * keepExistingFile_, which makes Save write nothing. Save empties the archive whether or not it
 * writes.
 */
#include "engine/settings/system_save_data.h"

#include <concepts>
#include <type_traits>

#include "platform/file_system.h"
#include "platform/record_bytes.h"

namespace {

constexpr char kDataEntry[] = "data";
constexpr char kCommonEntry[] = "common";

// A block, const when it is written.
template <typename T, typename Block>
concept BlockOf = std::same_as<std::remove_const_t<T>, Block>;

// Each block's fields in stored order, the one list that both writes and reads it.
template <typename Io, BlockOf<SettingsBlock> Settings>
void Fields(Io& io, Settings& d) {
    // The sizes add up to kSize: 4 for frameInterval, 7 single bytes, 4 × 32 for fixedNames and 1
    // more make 140; reordering these lines changes the file format.
    io.Field(d.frameInterval);
    for (auto* b :
         {&d.interfaceSide, &d.antialiasing, &d.hoverHelp, &d.reserved7, &d.color32, &d.direct3D, &d.fullScreen}) {
        io.Field(*b);
    }
    io.Field(d.fixedNames);
    io.Field(d.reserved139);
}

template <typename Io, BlockOf<CommonBlock> Common>
void Fields(Io& io, Common& c) {
    io.Field(c.reserved);
    io.Field(c.seenEvents);
}

template <typename Block>
std::string SerializeBlock(const Block& block) {
    // Made kSize bytes long before the writer fills it.
    std::string bytes(static_cast<size_t>(Block::kSize), '\0');
    RecordWriter out(bytes);
    Fields(out, block);
    return bytes;
}

// A block read from bytes of its size.
template <typename Block>
Block ParseBlock(std::string_view bytes) {
    RecordReader in(bytes);
    Block block;
    Fields(in, block);
    return block;
}

// The entry's bytes when it exists with exactly size bytes.
enum class BlockRead { Missing, WrongSize, Read };
BlockRead ReadBlock(ArchiveFile& archive, const char* name, int32_t size, std::string_view& bytes) {
    GrowBuffer* data = nullptr;
    // A missing entry and an entry of another size are told apart, since only the second keeps an
    // existing file from being overwritten.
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
    // Until the title check passes, the flag stays true for any existing file, so a file that
    // fails to load or has another title is left alone.
    if (archive_.Load(kSettingsFileName) != ArchiveOk) return false;
    std::string title;
    if (!archive_.ReadString(kTitleWord, title) || title != kTitleWord) return false;

    std::string_view commonBytes;
    std::string_view dataBytes;
    const BlockRead commonRead = ReadBlock(archive_, kCommonEntry, CommonBlock::kSize, commonBytes);
    const BlockRead dataRead = ReadBlock(archive_, kDataEntry, SettingsBlock::kSize, dataBytes);
    if (commonRead == BlockRead::Read) common = ParseBlock<CommonBlock>(commonBytes);
    if (dataRead == BlockRead::Read) data = ParseBlock<SettingsBlock>(dataBytes);
    // Past the title check the flag is recomputed: a missing block lets the file be rewritten with
    // defaults, a block of the wrong size does not.
    keepExistingFile_ = commonRead == BlockRead::WrongSize || dataRead == BlockRead::WrongSize;
    return dataRead == BlockRead::Read;
}

bool SystemSaveData::Save() {
    if (keepExistingFile_) {
        archive_.ClearAll();
        return false;
    }
    const std::string commonBytes = SerializeBlock(common);
    const std::string dataBytes = SerializeBlock(data);
    const bool stored = archive_.WriteBytes(kCommonEntry, commonBytes.data(), CommonBlock::kSize) &&
                        archive_.WriteBytes(kDataEntry, dataBytes.data(), SettingsBlock::kSize) &&
                        archive_.WriteString(kTitleWord, kTitleWord);
    // The file is saved only when all three entries were written.
    const bool saved = stored && archive_.Save(kSettingsFileName) == ArchiveOk;
    archive_.ClearAll();
    return saved;
}
