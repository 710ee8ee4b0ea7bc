#pragma once
// The sixteen map characters as a whole: the setters of the character commands, the
// distribution of the characters over the 19 sites at every map entry (whom the player
// meets where), and their saved block, the entry "_characters_" of a save slot.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/map/state/map_character.h"
#include "game/story/event_table.h"
#include "media/archive/archive_file.h"

inline constexpr char kCharactersEntry[] = "_characters_";
inline constexpr int32_t kLabelsPerPlanPhase = 2 * kCandidateCount;
// Site occupants: plan * 16 + character, or one of these.
inline constexpr int32_t kOccupantNobody = -1;
inline constexpr int32_t kOccupantContested = -2;
inline constexpr int32_t kOccupantLast = kPlanCount * kMapCharacterCount - 1;

using SiteOccupants = std::array<int32_t, kSiteCount>;

// What entering site 0..18 starts: "<SEVENT id 2><J id>" with the id of the site's
// occupant (the meeting event 16 * plan + character; nobody and a contested site give ids
// of no event); empty for any other site.
std::string MeetingJumpText(int32_t site, const SiteOccupants& occupants);

class MapCharacters {
public:
    static constexpr size_t kRecordSize = 916;
    static constexpr size_t kBlockSize = kMapCharacterCount * kRecordSize + 4 + kSiteCount * 4;

    MapCharacters();

    // A new game's characters: nobody pointed at, every record reset with its row.
    void ResetAll();

    // The character commands. A first letter outside 'A'..'P' addresses no character; an
    // empty letter text where several are allowed addresses all sixteen.
    // CHID: the characters fade out.
    void FadeOut(std::string_view letters);
    // CSET: fades in standing at (a, b) with cell column frame.
    void Place(std::string_view letter, double a, double b, int32_t frame);
    // CWAL: fades in and walks to (a, b).
    void WalkTo(std::string_view letter, double a, double b);
    // CSTY: the four candidate sites "s/s/s/s" (1..19, 0 nowhere) and their labels for one
    // plan (the second byte of the first text, a digit) and phase 0..2.
    void SetPlan(std::string_view letterAndPlan, int32_t phase, std::string_view sites,
                 const std::array<std::string, kLabelsPerPlanPhase>& labels);
    // CLOO: the characters face the target letter ('A'..'P'; anything else faces nobody).
    void Face(std::string_view letters, std::string_view target);
    // CTOP: the first free of six topics takes the pair; nothing when all are used.
    void AddTopic(std::string_view letter, std::string_view topic, std::string_view help);
    // CA: the labels jumped to on a click and when the pointer comes onto the character.
    void SetLabels(int32_t character, std::string_view click, std::string_view hover);
    // Topic t of a character goes; the later ones move up.
    void RemoveTopic(int32_t character, int32_t t);

    // Whom the player meets where in phase 0..2: each character draws a site for every plan
    // and one of its eligible plans; a site drawn by two characters is contested. The first
    // call after a load shows the saved distribution instead. Another phase changes nothing.
    void PlaceCharacters(int32_t phase);
    // One of the plan's candidate sites for the phase (nowhere included), -1 with none.
    int32_t PickSite(MapCharacter& character, int32_t plan, int32_t phase);

    // The block of "_characters_": the records, the restore flag, the cached occupants.
    std::string SaveBlock() const;
    // Takes a block of exactly kBlockSize bytes whose values the game could have written;
    // false, nothing changed, for any other.
    bool LoadBlock(std::string_view bytes);
    // Whether LoadBlock would take the bytes.
    static bool IsValidBlock(std::string_view bytes);
    // The block as the entry "_characters_" of a slot archive.
    bool Save(ArchiveFile& slot) const;
    bool Load(ArchiveFile& slot);
    static bool CanLoad(ArchiveFile& slot);

    MapCharacter& operator[](int32_t c) { return records_[static_cast<size_t>(c)]; }
    const MapCharacter& operator[](int32_t c) const { return records_[static_cast<size_t>(c)]; }

    // Per site, the character met there.
    SiteOccupants occupants;
    int32_t pointedCharacter = -1;
    bool restoreFlag = false;

private:
    // Each letter of the text, or all sixteen for an empty text.
    template <typename Action>
    void ForEachLetter(std::string_view letters, Action action);

    std::array<MapCharacter, kMapCharacterCount> records_{};
    SiteOccupants cachedOccupants_;
};
