/*
 * Routes each picture tag to the map module. Codes lists the tags this family claims. Run reads a
 * tag's arguments left to right and passes them to MapModule's On...Tag methods or to the private
 * helpers here. The helpers either change the background image and its character overlay directly,
 * or rewrite the tag's remaining text into an LBC tag that runs later, after a wipe or between
 * fades. Run reads the calendar phase and the current site once before dispatch, because LBS, LBSS
 * and WLAY take their defaults from them.
 */
#include "game/map/picture_commands.h"

#include <string>

#include "game/map/map_module.h"
#include "game/map/map_names.h"
#include "platform/crt_rand.h"

namespace {

// These are the tags Codes() reports, and each one has a matching case in Run's switch, so adding
// a tag needs an entry in both places.
constexpr CommandCode kCodes[] = {
    CodeOf("LBC"),  CodeOf("LCHR"), CodeOf("LBG"),  CodeOf("LBCF"), CodeOf("*BCF"), CodeOf("SSTA"), CodeOf("LWP"),
    CodeOf("LBS"),  CodeOf("LBSS"), CodeOf("LEBG"), CodeOf("LPBG"), CodeOf("TPFR"), CodeOf("OCHR"), CodeOf("WTEX"),
    CodeOf("CLOU"), CodeOf("AREA"), CodeOf("ROOM"), CodeOf("LAY"),  CodeOf("BLAY"), CodeOf("FLAY"), CodeOf("WLAY"),
    CodeOf("TLAY"), CodeOf("OARE"), CodeOf("CARE"), CodeOf("FACE"), CodeOf("PREP"), CodeOf("IMAP"),
};

// The character overlay stands at a random x from 126 to 218, a multiple of 4.
constexpr int32_t kOverlayLeft = 126;
// In LoadCharacterOverlay, a draw of half the random range gives 93 / 2 = 46 after truncation, so
// x = 172, which the mask keeps because 172 is already a multiple of 4.
constexpr int32_t kOverlaySpan = 93;
// OnLogTag's operation that shows a page picture.
constexpr int32_t kLogPagePicture = 3;
// A FACE tag with an icon of 0 or less clears icons 0 through 5 in turn.
constexpr int32_t kIconCount = 6;
// FACE passes face n as part 100 + n, so face 7 becomes part 107.
constexpr int32_t kFirstFacePart = 100;
// The multiples of this (faces 0, 5, 10 and so on) pass true as OnFaceTag's last argument.
constexpr int32_t kBlinkingFaces = 5;

// Only space, tab, newline and carriage return are skipped; any other control byte stays in the
// text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The tag's argument text after its leading blanks.
std::string_view RestOfTag(const ArgumentCursor& args) {
    std::string_view rest = args.Rest();
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    // For remaining text "  bg chr" the result is "bg chr"; trailing blanks are kept.
    return rest;
}

// The value is the starting value handed to ReadIntArg, and the result is whatever it holds
// afterwards, so each call site states its own default inline.
int32_t ReadInt(ArgumentCursor& args, int32_t value) {
    args.ReadIntArg(value);
    return value;
}

// The string starts empty, so the result is empty if ReadStringArg leaves it untouched.
std::string ReadString(ArgumentCursor& args) {
    std::string value;
    args.ReadStringArg(value);
    return value;
}

}  // namespace

std::span<const CommandCode> PictureCommands::Codes() const { return kCodes; }

CommandResult PictureCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    MapModule& map = map_;
    // These are read once before the switch because LBS, LBSS and WLAY use the phase or the site
    // number as defaults.
    const int32_t phase = map.Record().calendar.phase;
    // Scripts count sites from 1, so the stored index is moved up by one; the addition is done
    // unsigned so it wraps instead of overflowing, and index 4 gives site 5.
    const int32_t siteNumber = static_cast<int32_t>(static_cast<uint32_t>(map.Record().currentSite) + 1u);
    switch (command.code) {
    case CodeOf("LBC"): LoadBackgroundAndCharacter(args); break;
    case CodeOf("LCHR"): ChangeCharacter(args); break;
    case CodeOf("LBG"): LoadBackground(args); break;
    case CodeOf("LBCF"): LoadBackgroundAfterWipe(args); break;
    case CodeOf("*BCF"): LoadBackgroundBetweenFades(args); break;
    case CodeOf("SSTA"): ShowInformation(args); break;
    case CodeOf("LWP"): Wallpaper(args); break;
    case CodeOf("LBS"):
        // LBS is LBSS for the current site followed by OnLbsTag, and the two calls keep this
        // order.
        map.OnLbssTag(siteNumber, phase);
        map.OnLbsTag();
        break;
    case CodeOf("LBSS"): map.OnLbssTag(ReadInt(args, siteNumber), phase); break;
    case CodeOf("LEBG"): map.OnLebgTag(ReadInt(args, 0)); break;
    case CodeOf("LPBG"): map.OnLogTag(kLogPagePicture, ReadString(args)); break;
    case CodeOf("TPFR"): map.OnTpfrTag(); break;
    case CodeOf("OCHR"): map.OnOchrTag(ReadString(args)); break;
    case CodeOf("WTEX"): map.OnWtexTag(ReadInt(args, 0)); break;
    case CodeOf("CLOU"): {
        // Each argument is read into a named local first, because C++ evaluates the arguments of a
        // single call in no fixed order and the cursor must be consumed left to right.
        const int32_t step = ReadInt(args, 0);
        const int32_t level = ReadInt(args, 0);
        map.OnClouTag(step, level, ReadInt(args, 0));
        break;
    }
    // AREA with no number, or with 1, passes true; any other number passes false.
    case CodeOf("AREA"): map.OnAreaTag(ReadInt(args, 1) == 1); break;
    case CodeOf("ROOM"): map.OnRoomTag(true); break;
    case CodeOf("LAY"): Lay(args); break;
    case CodeOf("BLAY"): {
        // The name comes first in BLAY's text, so it is read before LayWithFade reads the fade
        // values.
        const std::string name = ReadString(args);
        LayWithFade(args, 1, name, 0, 0);
        break;
    }
    // FLAY uses layer 0, an empty name, place -1 for both coordinates and a default step of 0.
    case CodeOf("FLAY"): LayWithFade(args, 0, "", -1, 0); break;
    case CodeOf("WLAY"):
        // The wallpaper name follows the phase: phase 0 gives "WP_A" and phase 2 gives "WP_C".
        LayWithFade(args, 1, FormatText("WP_%c", static_cast<char>(static_cast<uint32_t>(phase) + 'A')), 0, 1);
        break;
    case CodeOf("TLAY"): map.OnTlayTag(ReadInt(args, 0)); break;
    case CodeOf("OARE"): map.OnOareTag(ReadInt(args, 0)); break;
    case CodeOf("CARE"): map.OnCareTag(ReadInt(args, 0)); break;
    case CodeOf("FACE"): Face(args); break;
    case CodeOf("PREP"): map.OnPrepTag(); break;
    case CodeOf("IMAP"): {
        const int32_t a = ReadInt(args, 0);
        const int32_t b = ReadInt(args, 0);
        // The same ordering rule as CLOU applies: a and b are consumed before the name.
        map.OnImapTag(a, b, ReadString(args), 0);
        break;
    }
    // Unlisted codes return NotAnswered without reading any argument.
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

void PictureCommands::LoadCharacterOverlay(std::string_view name, bool releaseWhenMissing) {
    BackgroundImage& background = map_.Background();
    KeyedImageSurface& overlay = background.overlayA;
    // When the load fails, the old overlay picture is released only if the caller asks for it (LBC
    // does); LCHR keeps it.
    if (overlay.LoadNamedImage(map_.DirectDraw(), map_.MainArchive(), name, &map_.DisplayPixelFormat())) {
        overlay.ApplyColorKey();
    } else if (releaseWhenMissing) {
        overlay.Release();
    }
    // The position is drawn whether or not the load succeeded, and & ~3 rounds it down to a
    // multiple of 4, so 147 becomes 144.
    const int32_t x = CrtRand() * kOverlaySpan / (kCrtRandMax + 1) + kOverlayLeft;
    background.overlayAPosition = POINT{x & ~3, 0};
}

void PictureCommands::LoadBackgroundAndCharacter(ArgumentCursor& args) {
    const std::string picture = ReadString(args);
    const std::string character = ReadString(args);
    BackgroundImage& background = map_.Background();
    background.level = kFullLevel;  // shown whole
    // With the level full and the step 0 the background does not fade, whereas LCHR sets the step
    // to -1.
    background.step = 0;
    background.LoadNamedImage(map_.DirectDraw(), map_.MainArchive(), picture, &map_.DisplayPixelFormat());
    background.ApplyColorKey();
    // Passing true means a missing character picture clears the old overlay, so the new background
    // does not keep the previous character.
    LoadCharacterOverlay(character, true);
    // Restore runs only after both images are loaded and colour-keyed.
    background.Restore();
}

void PictureCommands::ChangeCharacter(ArgumentCursor& args) {
    // Only the background's step changes here; its level and picture stay as they were.
    map_.Background().step = -1;
    LoadCharacterOverlay(ReadString(args), false);
}

void PictureCommands::LoadBackground(ArgumentCursor& args) {
    map_.Background().LoadNamedImage(map_.DirectDraw(), map_.MainArchive(), ReadString(args),
                                     &map_.DisplayPixelFormat());
}

void PictureCommands::LoadBackgroundAfterWipe(ArgumentCursor& args) {
    // The tag's own text is rewritten as an LBC tag, so arguments "bg chr" give "<LBC bg chr>" for
    // the deferred-text mode; the drawn bit is OR'd in without clearing other status bits.
    map_.DeferredText() = "<LBC " + std::string(RestOfTag(args)) + ">";
    map_.RequestMode(kModeDeferredText);
    map_.SetStatus(map_.Status() | kStatusDrawn);
}

void PictureCommands::LoadBackgroundBetweenFades(ArgumentCursor& args) {
    // These four tags are prepended so they run next, in order: fade out, LOCK 19, the LBC with
    // this tag's arguments, then fade in.
    map_.PrependScript("<FADE -1><LOCK 19><LBC " + std::string(RestOfTag(args)) + "><FADE 1>");
}

void PictureCommands::ShowInformation(ArgumentCursor& args) {
    // Any nonzero number shows the overlay, and 0 or a missing number hides it; Restore is called
    // after the flag is set.
    map_.Background().overlayBShown = ReadInt(args, 0) != 0;
    map_.Background().Restore();
}

void PictureCommands::Wallpaper(ArgumentCursor& args) {
    const std::string name = ReadString(args);
    // An empty name prepares the wallpaper instead of loading a named one.
    if (name.empty()) map_.PrepareWallpaper();
    else map_.LoadWallpaper(name);
}

void PictureCommands::Lay(ArgumentCursor& args) {
    const int32_t n = ReadInt(args, 0);
    const std::string name = ReadString(args);
    const int32_t x = ReadInt(args, -1);
    const int32_t y = ReadInt(args, -1);
    int32_t step = 0;
    // The step is read with ReadIntArg directly so its return value tells whether a fade was
    // written; a LAY without one passes false and step 0.
    const bool fadeGiven = args.ReadIntArg(step);
    const int32_t level = ReadInt(args, 0);
    map_.OnLayTag(n, name, x, y, fadeGiven, step, level, ReadInt(args, 0));
}

void PictureCommands::LayWithFade(ArgumentCursor& args, int32_t n, const std::string& name, int32_t place,
                                  int32_t defaultStep) {
    const int32_t step = ReadInt(args, defaultStep);
    const int32_t level = ReadInt(args, 0);
    // The single place value is used for both x and y, and fadeGiven is always true here, unlike
    // in LAY.
    map_.OnLayTag(n, name, place, place, true, step, level, ReadInt(args, 0));
}

void PictureCommands::Face(ArgumentCursor& args) {
    const int32_t icon = ReadInt(args, 0);
    const int32_t face = ReadInt(args, -1);
    const int32_t level = ReadInt(args, 0);
    // Icons count from 1, and an icon of 0 or less clears all six.
    if (icon <= 0) {
        for (int32_t i = 0; i < kIconCount; ++i) map_.OnFaceTag(i, 0, -1, false);
    } else if (face < 0) {
        // A negative face clears only that one icon, at index icon - 1.
        map_.OnFaceTag(icon - 1, 0, -1, false);
    } else {
        // The addition is unsigned so it wraps instead of overflowing; icon 2 with face 10 calls
        // OnFaceTag(1, 110, level, true).
        const int32_t part = static_cast<int32_t>(static_cast<uint32_t>(face) + kFirstFacePart);
        map_.OnFaceTag(icon - 1, part, level, face % kBlinkingFaces == 0);
    }
}
