/*
 * Keeps the sixteen map characters' records and the per-site occupants drawn from their plans.
 * Script commands select characters by letter and set their placement, walking targets, facing,
 * plans, topics and pointer labels in records_. PlaceCharacters, run for a calendar phase, draws a
 * site for every plan and one plan per character, fills occupants, and copies the result into
 * cachedOccupants_, which the save block writes. After a load, restoreFlag makes the next
 * PlaceCharacters take that cache instead of drawing again. MeetingJumpText turns a site's
 * occupant into the tags that start its event.
 */
#include "game/map/state/map_characters.h"

#include <algorithm>

#include "game/map/state/clamped_numbers.h"
#include "game/map/state/map_events.h"
#include "platform/crt_rand.h"

namespace {

// A site text's four numbers stand for sites 1..19; one that is not given reads as this,
// so that it becomes "not given" once counted from 0.
constexpr int32_t kSiteNotRead = -2;

// A random index below count, as rand() * count / 32768.
int32_t RandomBelow(int32_t count) { return CrtRand() * count / (kCrtRandMax + 1); }

}  // namespace

// The site is a 0-based index, and an index outside the site table gives no tags at all.
std::string MeetingJumpText(int32_t site, const SiteOccupants& occupants) {
    if (site < 0 || site >= kSiteCount) return {};
    const std::string id = EventIdText(occupants[static_cast<size_t>(site)]);
    return "<SEVENT " + id + " 2><J " + id + ">";
}

MapCharacters::MapCharacters() {
    // Every site starts empty, both in the live array and in the cache that a save writes.
    occupants.fill(kOccupantNobody);
    cachedOccupants_.fill(kOccupantNobody);
}

void MapCharacters::ResetAll() {
    pointedCharacter = -1;
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        MapCharacter& character = records_[static_cast<size_t>(c)];
        character.Reset();
        // Row is set after Reset, which clears it to 0, so each character uses its own row of the
        // sheet.
        character.row = c;
    }
}

template <typename Action>
void MapCharacters::ForEachLetter(std::string_view letters, Action action) {
    // An empty letter list means all sixteen characters; letters outside 'A' to 'P' are skipped,
    // and a repeated letter acts twice.
    if (letters.empty()) {
        for (MapCharacter& character : records_) action(character);
        return;
    }
    for (char letter : letters) {
        const int32_t c = CharacterOfLetter(letter);
        if (c >= 0) action(records_[static_cast<size_t>(c)]);
    }
}

void MapCharacters::FadeOut(std::string_view letters) {
    ForEachLetter(letters, [](MapCharacter& character) { character.step = -1; });
}

void MapCharacters::Place(std::string_view letter, double a, double b, int32_t frame) {
    const int32_t c = CharacterOfText(letter);
    if (c < 0) return;
    MapCharacter& character = records_[static_cast<size_t>(c)];
    // Position and target are set equal so the character stands where it is placed, and step 1
    // fades it in.
    character.step = 1;
    character.posA = character.targetA = ClampToInt32(a);
    character.posB = character.targetB = ClampToInt32(b);
    character.UpdateScreenPoint();
    character.moveDir = -1;
    // SetFrame may start a dissolve from the old frame if the character is already fully shown.
    character.SetFrame(frame);
}

void MapCharacters::WalkTo(std::string_view letter, double a, double b) {
    const int32_t c = CharacterOfText(letter);
    if (c < 0) return;
    MapCharacter& character = records_[static_cast<size_t>(c)];
    character.step = 1;
    character.targetA = ClampToInt32(a);
    character.targetB = ClampToInt32(b);
    // Unlike Place, this leaves the position and the frame alone.
    character.moveDir = -1;
}

void MapCharacters::SetPlan(std::string_view letterAndPlan, int32_t phase, std::string_view sites,
                            const std::array<std::string, kLabelsPerPlanPhase>& labels) {
    const int32_t c = CharacterOfText(letterAndPlan);
    if (c < 0 || phase < 0 || phase >= kPlanPhaseCount) return;
    // The second byte picks the plan: "B2" is character 1, plan 2; "B" alone or a byte below '0'
    // gives plan 0, and a digit of 3 or more makes the call do nothing.
    const int32_t digit = letterAndPlan.size() > 1 ? static_cast<int32_t>(letterAndPlan[1]) : 0;
    const int32_t plan = std::max(digit - '0', 0);
    if (plan >= kPlanCount) return;
    PhasePlan& candidates =
        records_[static_cast<size_t>(c)].plans[static_cast<size_t>(plan)][static_cast<size_t>(phase)];

    // "%d/%d/%d/%d": the numbers up to the first that is missing or not after a '/'.
    std::array<int32_t, kCandidateCount> read;
    read.fill(kSiteNotRead);
    size_t pos = 0;
    for (size_t j = 0; j < read.size(); ++j) {
        // For example, "3/7" reads 3 and 7 and stops at the end; the two unread slots keep -2, so
        // the stored sites are 2, 6, -3, -3, while a "0" would store -1, nowhere.
        if (j > 0 && (pos >= sites.size() || sites[pos++] != '/')) break;
        if (!ScanClampedInt(sites, pos, read[j])) break;
    }
    for (size_t j = 0; j < candidates.size(); ++j) {
        candidates[j].site = ClampedMinusOne(read[j]);
        // Candidate j takes labels 2j and 2j + 1.
        SetLabel(candidates[j].first, labels[2 * j]);
        SetLabel(candidates[j].second, labels[2 * j + 1]);
    }
}

void MapCharacters::Face(std::string_view letters, std::string_view target) {
    // 'Q' names the place after the sixteen characters: like no letter, it faces nobody.
    const int32_t faced = !target.empty() && target[0] >= 'A' && target[0] <= 'Q' ? target[0] - 'A' : -1;
    ForEachLetter(letters, [faced](MapCharacter& character) { character.lookTarget = faced; });
}

void MapCharacters::AddTopic(std::string_view letter, std::string_view topic, std::string_view help) {
    const int32_t c = CharacterOfText(letter);
    if (c < 0) return;
    auto& topics = records_[static_cast<size_t>(c)].topics;
    // The first empty slot takes the topic, and when all six are used the call does nothing.
    const auto free = std::find_if(topics.begin(), topics.end(), [](const CharacterTopic& t) { return t.Empty(); });
    if (free == topics.end()) return;
    SetLabel(free->topic, topic);
    SetLabel(free->help, help);
}

void MapCharacters::SetLabels(int32_t character, std::string_view click, std::string_view hover) {
    if (character < 0 || character >= kMapCharacterCount) return;
    MapCharacter& record = records_[static_cast<size_t>(character)];
    SetLabel(record.clickLabel, click);
    SetLabel(record.hoverLabel, hover);
}

void MapCharacters::RemoveTopic(int32_t character, int32_t t) {
    if (character < 0 || character >= kMapCharacterCount || t < 0) return;
    auto& topics = records_[static_cast<size_t>(character)].topics;
    // Later topics move up one place so the list stays packed; a t of 5 or more just empties the
    // last slot.
    if (t < kTopicCount - 1) std::copy(topics.begin() + t + 1, topics.end(), topics.begin() + t);
    topics.back() = CharacterTopic{};
}

int32_t MapCharacters::PickSite(MapCharacter& character, int32_t plan, int32_t phase) {
    std::array<int32_t, kCandidateCount> sites;
    int32_t count = 0;
    for (const PlanCandidate& candidate : character.plans[static_cast<size_t>(plan)][static_cast<size_t>(phase)]) {
        // Nowhere (-1) counts as a candidate, so it can be drawn, but not-given (-3) does not.
        if (candidate.site >= kCandidateNowhere) sites[static_cast<size_t>(count++)] = candidate.site;
    }
    int32_t& pick = character.pick[static_cast<size_t>(plan)];
    // The draw is stored in pick for this plan even if the plan is not chosen later; -1 means
    // either nowhere or no candidate at all.
    pick = count == 0 ? -1 : sites[static_cast<size_t>(RandomBelow(count))];
    return pick;
}

void MapCharacters::PlaceCharacters(int32_t phase) {
    // After a load the saved occupants are used once in place of a new draw, so a restored game
    // keeps the meetings it had.
    if (restoreFlag) {
        restoreFlag = false;
        occupants = cachedOccupants_;
        return;
    }
    // A phase out of range leaves occupants as they were.
    if (phase < 0 || phase >= kPlanPhaseCount) return;

    std::array<int32_t, kMapCharacterCount> chosenPlan;
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        MapCharacter& character = records_[static_cast<size_t>(c)];
        std::array<int32_t, kPlanCount> eligible;
        int32_t count = 0;
        for (int32_t k = 0; k < kPlanCount; ++k) {
            // Every plan is drawn, each draw using a random number, before one of the plans with a
            // real site is chosen.
            if (PickSite(character, k, phase) >= 0) eligible[static_cast<size_t>(count++)] = k;
        }
        chosenPlan[static_cast<size_t>(c)] = count == 0 ? -1 : eligible[static_cast<size_t>(RandomBelow(count))];
    }

    occupants.fill(kOccupantNobody);
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        const int32_t k = chosenPlan[static_cast<size_t>(c)];
        if (k < 0) continue;
        const int32_t site = records_[static_cast<size_t>(c)].pick[static_cast<size_t>(k)];
        if (site < 0 || site >= kSiteCount) continue;
        int32_t& occupant = occupants[static_cast<size_t>(site)];
        if (occupant == kOccupantContested) continue;
        // The occupant value packs plan and character together: plan 2 of character 3 is 2 * 16 +
        // 3 = 35, so values run from 0 to 47. A second character at the same site marks it
        // contested for the rest of the pass.
        occupant = occupant == kOccupantNobody ? k * kMapCharacterCount + c : kOccupantContested;
    }
    // This draw is cached so that a save writes it.
    cachedOccupants_ = occupants;
}
