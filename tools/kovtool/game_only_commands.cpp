/*
 * Holds the compile-time table of the game's commands that the tool consumes without running, and
 * looks entries up by code. Quiet and Noted both build entries that end their step; they differ
 * only in whether a note text is carried. The note strings are shared by pointer, so several
 * commands can carry the same text. CURS is written out by hand as the one entry whose endsStep is
 * false. GameOnlyCommands hands out the whole table, and FindGameOnlyCommand scans it in order, so
 * if a code appeared twice its first entry would win.
 */
#include "tools/kovtool/game_only_commands.h"

#include <algorithm>

namespace {

constexpr char kModeChange[] = "it changes the mode, and the new mode's scene runs labels of its own";
constexpr char kSiteEntry[] = "it enters a site of the map, whose scene runs labels of its own";
constexpr char kCommandQuery[] = "it opens the command query, whose answers jump to their labels";
constexpr char kCommandRun[] = "it runs a command as its button does, which can jump to a label";
constexpr char kLayoutChange[] = "it changes the text panel's layout";
constexpr char kPageMove[] = "the week map's page move puts labels of its own into the script";
// One text serves all five name commands (NAME, FNAM, LNAM, FKAN, LKAN), so their notes compare
// equal as pointers as well as in content.
constexpr char kNamePrinted[] = "it prints a name into the text";
constexpr char kCaptionPrinted[] = "it prints a save slot's caption into the text";
constexpr char kGameLoaded[] = "it loads a saved game with the script text it was saved with";

// A command skipped without a note: what it changes is not the text.
consteval GameOnlyCommand Quiet(const char* name) { return GameOnlyCommand{CodeOf(name), true, nullptr}; }
// One whose skipping the tool notes.
consteval GameOnlyCommand Noted(const char* name, const char* changesText) {
    // endsStep is true here just as in Quiet; a non-null changesText is what marks the command for
    // a note when skipped.
    return GameOnlyCommand{CodeOf(name), true, changesText};
}

// clang-format off
constexpr GameOnlyCommand kCommands[] = {
    // Modes, scenes and menus.
    GameOnlyCommand{CodeOf("CURS"), false, nullptr},
    Noted("MODE", kModeChange),
    Noted("SCEN", kSiteEntry),
    Noted("CMD", kCommandQuery),
    Noted("EXEC", kCommandRun),
    Quiet("OCMD"), Quiet("BOPT"), Quiet("END"),
    Quiet("ACMD"), Quiet("SCMD"), Quiet("SCV"), Quiet("SPAL"),
    Noted("STGE", kLayoutChange),
    // Pictures, the date and the wipe.
    Quiet("CPRO"), Quiet("SSSP"), Quiet("SCAL"), Quiet("FADE"),
    // Sound, music and keys.
    Quiet("SND"), Quiet("BGM"), Quiet("CDDA"), Quiet("MXFV"),
    Quiet("VKB"), Quiet("VKBC"), Quiet("KBE"), Quiet("KBEC"), Quiet("CKB"),
    // Game values.
    Quiet("VGET"), Quiet("IS3D"), Quiet("GETP"), Quiet("SETP"),
    // The calendar, names and saves.
    Quiet("CAL"), Quiet("SD"), Quiet("SP"), Quiet("DATE"),
    Noted("NAME", kNamePrinted),
    Noted("FNAM", kNamePrinted),
    Noted("LNAM", kNamePrinted),
    Noted("FKAN", kNamePrinted),
    Noted("LKAN", kNamePrinted),
    Noted("LGAM", kGameLoaded),
    Quiet("SGAM"),
    Noted("PSFI", kCaptionPrinted),
    Quiet("SFR"),
    // Pictures and the map.
    Quiet("LBC"), Quiet("LCHR"), Quiet("LBG"), Quiet("LBCF"), Quiet("*BCF"),
    Quiet("SSTA"), Quiet("LWP"), Quiet("LBS"), Quiet("LBSS"), Quiet("LEBG"),
    Quiet("LPBG"), Quiet("TPFR"), Quiet("OCHR"), Quiet("WTEX"), Quiet("CLOU"),
    Quiet("AREA"), Quiet("ROOM"), Quiet("LAY"), Quiet("BLAY"), Quiet("FLAY"),
    Quiet("WLAY"), Quiet("TLAY"), Quiet("OARE"), Quiet("CARE"), Quiet("FACE"),
    Quiet("PREP"),
    Noted("IMAP", kPageMove),
    // The map's state: events, sites and characters.
    Quiet("AEVE"), Quiet("SEVE"), Quiet("SPRO"), Quiet("SITE"), Quiet("CHID"),
    Quiet("CSET"), Quiet("CWAL"), Quiet("CSTY"), Quiet("CLOO"), Quiet("CTOP"),
    // The object world.
    Quiet("OBJ"), Quiet("CUBE"), Quiet("CBB"), Quiet("CBOB"), Quiet("CHIP"),
    Quiet("CHS"), Quiet("CANI"), Quiet("CAF"), Quiet("CFAC"), Quiet("ISET"),
    Quiet("IPUT"), Quiet("ICM"), Quiet("IMM"), Quiet("ICHA"), Quiet("IBEH"),
    Quiet("IVEL"), Quiet("IHID"), Quiet("ITYP"), Quiet("ISC"), Quiet("ISD"),
    Quiet("IPAU"), Quiet("IAST"), Quiet("IDIR"), Quiet("IDDA"), Quiet("ISPE"),
    Quiet("IGRA"), Quiet("ILOO"), Quiet("IOBJ"), Quiet("ISTA"), Quiet("IRC"),
    Quiet("ISVI"), Quiet("ISEE"), Quiet("IEE"), Quiet("CIEE"), Quiet("TE"),
    Quiet("CTE"), Quiet("IA"), Quiet("IVI"), Quiet("IVIW"), Quiet("IWAL"),
    Quiet("GEO"), Quiet("FGMA"), Quiet("PICK"), Quiet("GCUR"), Quiet("VIEW"),
    Quiet("VROT"), Quiet("IGET"), Quiet("IFP"), Quiet("IGP"), Quiet("ISP"),
    Quiet("CIMG"), Quiet("CA"), Quiet("A"), Quiet("CDTR"), Quiet("GMAP"),
    Quiet("ISTE"),
};
// clang-format on

}  // namespace

// The span views the namespace-scope array, which lives for the whole program, so callers may keep
// it.
std::span<const GameOnlyCommand> GameOnlyCommands() { return kCommands; }

// A linear scan over the table, in the order written above; with about a hundred and fifty entries
// this is a few hundred comparisons at most.
const GameOnlyCommand* FindGameOnlyCommand(CommandCode code) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [code](const GameOnlyCommand& c) { return c.code == code; });
    // std::begin on a built-in array yields a plain pointer, so the found iterator is returned
    // directly as the entry's address.
    return found == std::end(kCommands) ? nullptr : found;
}
