#pragma once
// One of the sixteen map characters 'A' to 'P': its fade, position and walk in map units
// (64,800 a tile), its sprite cell, the character it faces, its pointer labels, its
// conversation topics, and its plans of where it may be met.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t kMapCharacterCount = 16;
inline constexpr int32_t kPlanCount = 3;
inline constexpr int32_t kPlanPhaseCount = 3;
inline constexpr int32_t kCandidateCount = 4;
inline constexpr int32_t kTopicCount = 6;
inline constexpr int32_t kWalkCounterCycle = 32;
inline constexpr int32_t kFacingCount = 4;
inline constexpr int32_t kFullLevel = 8;
inline constexpr int32_t kCrossFadeFrames = 8;
inline constexpr int32_t kMapUnitsPerTile = 64800;
// Candidate sites: 0..18, -1 nowhere (a candidate that is drawn like any other), -3 not given.
inline constexpr int32_t kCandidateNowhere = -1;
inline constexpr int32_t kCandidateNotGiven = -3;

// A label of up to 8 bytes, zero-padded; an 8-byte label has no terminator.
using CharacterLabel = std::array<char, 8>;

// The label's text: its bytes up to the first zero.
std::string LabelText(const CharacterLabel& label);
// The first 8 bytes of text, zero-padded.
void SetLabel(CharacterLabel& label, std::string_view text);

struct PlanCandidate {
    int32_t site = kCandidateNowhere;
    CharacterLabel first{};
    CharacterLabel second{};
};

struct CharacterTopic {
    CharacterLabel topic{};
    CharacterLabel help{};
    bool Empty() const { return topic[0] == 0; }
};

using PhasePlan = std::array<PlanCandidate, kCandidateCount>;
using CharacterPlan = std::array<PhasePlan, kPlanPhaseCount>;

struct MapCharacter {
    int32_t level = 0;  // 0 hidden .. 8 fully shown
    int32_t step = 0;   // fade per frame: +1, -1 or 0
    std::array<int32_t, 2> reserved{};
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t posA = 0;
    int32_t posB = 0;
    int32_t targetA = 0;
    int32_t targetB = 0;
    int32_t frame = 0;                       // cell column in the sheet
    int32_t moveDir = -1;                    // -1 standing, 0 smaller B, 1 larger A, 2 smaller A, 3 larger B
    int32_t facing = 0;                      // 0..3, the same codes
    int32_t walkCounter = 0;                 // 0..31
    int32_t row = 0;                         // cell row in the sheet: the character's index
    int32_t lookTarget = -1;                 // character faced, -1 none
    int32_t crossFade = 0;                   // frames left of the dissolve from previousFrame, 0..8
    int32_t previousFrame = -1;              // -1 none
    std::array<int32_t, kPlanCount> pick{};  // per plan, the site drawn for the current phase
    std::array<CharacterPlan, kPlanCount> plans{};
    std::array<CharacterTopic, kTopicCount> topics{};
    CharacterLabel clickLabel{};
    CharacterLabel hoverLabel{};

    // Standing, facing nobody, row 0, every plan candidate nowhere, no topics and labels,
    // the screen point from the position; fade, position, target and cross-dissolve stay.
    void Reset();
    // The screen point of the position.
    void UpdateScreenPoint();
    // A new cell column; a fully shown character dissolves from the old one.
    void SetFrame(int32_t n);
    // A new facing; the cell shown so far dissolves into the next one.
    void SetFacing(int32_t f);
};

// The screen point of the map position (a, b): x = (a + b) * 24 / 64800 + 296,
// y = (a - b) * 12 / 64800 + 188, the sums and products wrapping in 32 bits.
int32_t ScreenXOf(int32_t a, int32_t b);
int32_t ScreenYOf(int32_t a, int32_t b);

// 'A' to 'P' give 0 to 15; any other byte -1.
int32_t CharacterOfLetter(char letter);
// The first byte of text as a character, -1 for an empty text or another letter.
int32_t CharacterOfText(std::string_view text);
