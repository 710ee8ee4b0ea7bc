// The map's pointer input while no text is pending: the hot spots first (the lowest index
// wins), then the map characters (the front-most), then the object world's objects. A
// click jumps to the thing's click label, the pointer arriving on a thing to its hover
// label; when the pointer has left everything, the mode's guide comes back. A click that
// jumped is followed by eight frames that take no input.

#include "game/map/character_motion.h"
#include "game/map/map_module.h"
#include "game/map/map_names.h"
#include "platform/rect.h"

namespace {

// Stored in clickCooldown; SceneInput raises it by one per call until it reaches 0.
constexpr int32_t kClickPause = -8;

// A label ABC becomes "<J ABC>".
std::string JumpText(std::string_view label) { return "<J " + std::string(label) + ">"; }

}  // namespace

bool MapModule::SceneInput() {
    // While text is pending or the panel is busy, the script does not run either.
    if (!Pending().Empty() || Panel().IsBusy() || Panel().pageWait) return false;
    RunScript(false);
    // During the pause the script still runs but nothing is hit-tested; true reports the input as
    // taken.
    if (hotSpots_.clickCooldown < 0) {
        ++hotSpots_.clickCooldown;
        return true;
    }
    const MouseRecord& mouse = Mouse();
    // A left press counts as a click only when the menu does not take it.
    const PointerInput input{mouse.Pointer(), (mouse.down & MouseRecord::kLeft) != 0 && !MenuTakesThePress()};
    bool left = false;
    // Because of the short-circuit, a hot spot under the pointer keeps characters and objects from
    // being tested.
    if (HotSpotInput(input, left) || CharacterInput(input, left)) return true;
    int32_t object = -1;
    if (ObjectInput(input, left, object)) return true;
    // The guide comes back only when one of the tests saw the pointer leave and no object is under
    // it.
    if (left && object < 0) {
        Pending().Append(FormatText("<HELP><J GUIDE%02d.%02d.%02d>", Mode(), 0, 0));
        AutoAdvance(false);
    }
    return false;
}

bool MapModule::HotSpotInput(const PointerInput& input, bool& left) {
    auto& spots = hotSpots_.Spots();
    int32_t i = -1;
    // The loop stops at the first rectangle holding the pointer. An empty record's rectangle (-1,
    // -1, -1, -1) has no area and holds no point.
    for (int32_t k = 0; k < HotSpotTable::kSpots && i < 0; ++k) {
        if (PtInRect(&spots[static_cast<size_t>(k)].rect, input.pointer)) i = k;
    }
    // A click on a spot without a click label falls through to the hover handling.
    if (i >= 0 && input.clicked && !spots[static_cast<size_t>(i)].clickLabel.empty()) {
        Mouse().ClearEvents();
        hotSpots_.current = i;
        SetPointedCharacter(characters_, -1);
        World().SetHovered(-1);
        RunTextNow(JumpText(spots[static_cast<size_t>(i)].clickLabel));
        hotSpots_.clickCooldown = kClickPause;
        return true;
    }
    // Hover text runs only when the pointed spot changes, so resting on a spot does not repeat it.
    // Moving to no spot, or to one without a hover label, sets left and returns false.
    if (hotSpots_.current != i) {
        hotSpots_.current = i;
        if (i < 0 || spots[static_cast<size_t>(i)].hoverLabel.empty()) {
            i = -1;
            left = true;
        } else {
            Mouse().ClearEvents();
            SetPointedCharacter(characters_, -1);
            World().SetHovered(-1);
            RunTextNow(JumpText(spots[static_cast<size_t>(i)].hoverLabel));
        }
    }
    return i >= 0;
}

bool MapModule::CharacterInput(const PointerInput& input, bool& left) {
    int32_t c = HitTestCharacters(characters_, input.pointer);
    const bool valid = c >= 0 && c < kMapCharacterCount;
    // The labels here are character arrays: an empty one starts with 0.
    if (valid && input.clicked && characters_[c].clickLabel[0] != 0) {
        Mouse().ClearEvents();
        hotSpots_.current = -1;
        SetPointedCharacter(characters_, c);
        World().SetHovered(-1);
        RunTextNow(JumpText(LabelText(characters_[c].clickLabel)));
        hotSpots_.clickCooldown = kClickPause;
        return true;
    }
    // The hover branch runs only when SetPointedCharacter returns true.
    if (SetPointedCharacter(characters_, c)) {
        if (!valid || characters_[c].hoverLabel[0] == 0) {
            c = -1;
            left = true;
        } else {
            hotSpots_.current = -1;
            World().SetHovered(-1);
            RunTextNow(JumpText(LabelText(characters_[c].hoverLabel)));
        }
    }
    return c >= 0;
}

bool MapModule::ObjectInput(const PointerInput& input, bool& left, int32_t& object) {
    ObjectWorld& world = World();
    int32_t o = world.PickAt(input.pointer.x, input.pointer.y);
    const auto& labels = world.Labels();
    const bool valid = o >= 0 && static_cast<size_t>(o) < labels.size();
    // Unlike the two tests above, a hover returns false; the object index written to object then
    // keeps SceneInput from appending the guide.
    if (valid && input.clicked && !labels[static_cast<size_t>(o)].click.empty()) {
        Mouse().ClearEvents();
        hotSpots_.current = -1;
        SetPointedCharacter(characters_, -1);
        world.SetHovered(o);
        hotSpots_.clickCooldown = kClickPause;
        // With object 3 and click label X this runs "<EVAL Click=3><J X>", so the script learns
        // which object was clicked.
        RunTextNow(FormatText("<EVAL Click=%d>", o) + JumpText(labels[static_cast<size_t>(o)].click));
        object = o;
        return true;
    }
    // When the pointer moves off every object (o = -1), left is not set here.
    if (world.SetHovered(o) && o >= 0) {
        if (!valid || labels[static_cast<size_t>(o)].hover.empty()) {
            o = -1;
            left = true;
        } else {
            hotSpots_.current = -1;
            SetPointedCharacter(characters_, -1);
            RunTextNow(FormatText("<EVAL Hover=%d>", o) + JumpText(labels[static_cast<size_t>(o)].hover));
        }
    }
    object = o;
    return false;
}
