#!/usr/bin/env python3
"""Checks the demonstration content against what the game reads and jumps to.

Usage: check_content.py SOURCE_ROOT MEDIA_DIR GAME_DIR [CHECK ...]

SOURCE_ROOT is the project's source folder (the labels are its content/demo/scripts, the
game's jumps are read from the sources under game/ and engine/), MEDIA_DIR the folder the
build packs into "KOV.TDA", GAME_DIR the game folder (pictures in text are files there). CHECK names the groups to run (all when none is given):

  parse     every label is well-formed script text: each tag closed by its own ">" with
            balanced brackets, no quoted argument running past its tag's end (a ">" inside
            quotes ends the tag), no stray ">" outside a tag, labels stored in the eight-byte
            fields of the map characters no longer than eight bytes in code page 932
  jumps     every label a script names (J, IF, IB, CMD, ACMD, WHIC, KBE, IMAP, CTOP, CA,
            IA, A) exists
  scenes    every label the game jumps to by name exists: each "<J NAME>" written in the
            game's sources, and the labels the scenes build from their tables (the places,
            lessons, dates, schedules, endings ...), checked once the scene's code makes
            that jump; labels whose existence would swallow a scene's own text are absent
  trailing  labels jumped to where the scene's own tags follow the jump carry those tags
  pictures  every picture a label or a scene loads is in the archive's folder, at the size
            the scene draws it

Prints one line per finding and exits 1 when there is any.
"""

import os
import re
import struct
import sys

PLACES = ["BG%02d" % n for n in range(1, 9)]
DATE_PLACES = ["BG03", "BG04", "BG07", "BG08"]      # destinations 2, 3, 6, 7 (ids 12..19)
HELP_PLACES = ["BG02", "BG06"]                      # destinations 1 and 5 (ids 11, 56)
PLACE_COMMANDS = [2, 3, 6, 7, 8, 9, 10]             # the places' own command ids
LESSON_STATS = ["TEC", "EXP", "FEL"]
LESSON_LEVELS = ["00", "20", "40"]
PERSONS = "BCDFGHIJKLM"                             # the title's and the places' people
SCHEDULE_ANIMATIONS = range(10)                     # the schedule rows' animation numbers
ENDINGS = range(5)
FULL_SCREEN = (640, 480)
THUMBNAIL = (96, 72)

# Tags whose arguments name labels: code -> argument positions (1 = the first argument).
LABEL_ARGUMENTS = {
    "J": [1], "IF": [3, 4], "IB": [2, 3], "CMD": [2, 4, 6, 8, 10, 12], "ACMD": [2],
    "WHIC": [2, 4, 6], "KBE": [2, 3], "IMAP": [3], "CTOP": [2, 3], "CA": [2, 3], "IA": [2, 3],
    "A": [6, 7],
}
# Labels kept in the map characters' eight-byte fields.
SHORT_LABEL_ARGUMENTS = {"CTOP": [2, 3], "CA": [2, 3], "CSTY": list(range(4, 12))}
# Tags whose arguments name pictures: code -> (argument position, whether it fills the screen).
PICTURE_ARGUMENTS = {
    "LBC": [(1, True), (2, False)], "LBCF": [(1, True), (2, False)], "*BCF": [(1, True), (2, False)],
    "LBG": [(1, True)], "LCHR": [(1, False)], "CPRO": [(1, False)], "LWP": [(1, False)],
    "LAY": [(2, False)], "BLAY": [(1, False)], "OCHR": [(1, False)], "LPBG": [(1, False)],
    "CIMG": [(2, False)],
}
# Tags whose arguments name picture files of the game folder.
FILE_PICTURE_ARGUMENTS = {"IMG": 1}
# Tags that read their arguments with the word reader, for which an apostrophe is a letter.
WORD_READER_TAGS = {"J", "DF", "SE", "INCF", "DECF", "LS", "AS", "SS"}
BLANKS = " \t\r\n"


class Tag:
    def __init__(self, code, arguments):
        self.code = code
        self.arguments = arguments  # the words after the name, quotes removed

    def argument(self, position):
        return self.arguments[position - 1] if len(self.arguments) >= position else ""


def find_tag_end(text, start):
    """The offset of the ">" that ends the tag at start, as the game's tag reader finds it,
    and whether the brackets were balanced there; (-1, False) for an unterminated tag."""
    round_depth = curly_depth = 0
    last = -1
    for i in range(start, len(text)):
        c = text[i]
        if c == "(":
            round_depth += 1
        elif c == ")":
            round_depth -= 1
        elif c == "{":
            curly_depth += 1
        elif c == "}":
            curly_depth -= 1
        elif c == ">":
            if round_depth <= 0 and curly_depth <= 0:
                return i, True
            last = i
    return last, False


def split_arguments(code, text):
    """The argument words and whether a quoted one is left open."""
    words = []
    quotes = "\"" if code in WORD_READER_TAGS else "\"'"
    i = 0
    while i < len(text):
        if text[i] in BLANKS:
            i += 1
            continue
        if text[i] in quotes:
            end = text.find(text[i], i + 1)
            if end < 0:
                return words, True
            words.append(text[i + 1:end])
            i = end + 1
            continue
        end = i
        while end < len(text) and text[end] not in BLANKS:
            end += 1
        words.append(text[i:end])
        i = end
    return words, False


def parse_label(text):
    """The tags of a label's text, and the faults found in it."""
    tags, faults = [], []
    position = 0
    while True:
        open_at = text.find("<", position)
        plain = text[position:] if open_at < 0 else text[position:open_at]
        if ">" in plain:
            faults.append("a '>' outside any tag near %r" % plain[max(0, plain.index(">") - 20):][:40])
        if open_at < 0:
            break
        end, balanced = find_tag_end(text, open_at)
        if end < 0:
            faults.append("an unterminated tag %r" % text[open_at:open_at + 40])
            break
        inner = text[open_at + 1:end]
        if not balanced:
            faults.append("a bracket left open in the tag %r" % inner[:40])
        match = re.match(r"[^ \t\r\n>]{0,30}", inner)
        code = match.group(0).upper()
        words, open_quote = split_arguments(code, inner[match.end():])
        if open_quote:
            faults.append("a quote left open in the tag %r (a '>' inside quotes ends the tag)" % inner[:40])
        tags.append(Tag(code, words))
        position = end + 1
    return tags, faults


def read_labels(source_root):
    folder = os.path.join(source_root, "content", "demo", "scripts")
    labels = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        labels[name] = text[:-1] if text.endswith("\n") else text
    return labels


def read_game_sources(source_root):
    """All C++ sources of the game and the engine, as one text."""
    parts = []
    for top in ("game", "engine"):
        for folder, _, files in os.walk(os.path.join(source_root, top)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                        parts.append(strip_comments(f.read()))
    return "\n".join(parts)


def strip_comments(code):
    """C++ code without its comments, so that examples in comments are not taken for jumps."""
    code = re.sub(r"/\*.*?\*/", " ", code, flags=re.DOTALL)
    return re.sub(r"(^|[^:\"])//[^\n]*", r"\1", code)


def picture_sizes(media_dir):
    """Entry name (upper case) -> (width, height) of every BMP and TGA picture."""
    sizes = {}
    for name in os.listdir(media_dir):
        path = os.path.join(media_dir, name)
        with open(path, "rb") as f:
            head = f.read(26)
        upper = name.upper()
        if upper.endswith(".BMP") and len(head) >= 26 and head[:2] == b"BM":
            width, height = struct.unpack_from("<ii", head, 18)
            sizes[upper] = (width, abs(height))
        elif upper.endswith(".TGA") and len(head) >= 18:
            sizes[upper] = struct.unpack_from("<HH", head, 12)
    return sizes


def find_picture(sizes, name):
    """The size of a picture under the names the loaders try, or None."""
    upper = name.upper()
    for candidate in (upper + ".16.TGA", upper + ".16.BMP", upper + ".32.TGA", upper + ".32.BMP",
                      upper + ".TGA", upper + ".BMP", upper):
        if candidate in sizes:
            return sizes[candidate]
    return None


class SceneRule:
    """Labels a scene builds from a format, checked once the game's sources hold the format."""

    def __init__(self, marker, labels, kind="required", trailing=None, contains=None):
        self.marker = marker      # text of the game's sources that shows the scene jumps so
        self.labels = labels      # the labels the format makes
        self.kind = kind          # "required", "absent" or "optional" (only checked when present)
        self.trailing = trailing  # what the label ends with, when it exists
        self.contains = contains  # tags the label holds, when it exists


def unlockable_events(labels):
    """Event numbers some label marks as seen (a variable EVnn set above 0)."""
    numbers = set()
    pattern = re.compile(r"<(?:SF|INCF|SETV)\s+EV(\d\d)\b|\bEV(\d\d)\s*=\s*[1-9]", re.IGNORECASE)
    for text in labels.values():
        for match in pattern.finditer(text):
            numbers.add(int(match.group(1) or match.group(2)))
    return numbers


def scene_rules(labels):
    unlocked = unlockable_events(labels)
    rules = [
        SceneRule("Symbol%d", ["Symbol%d" % d for d in range(8)]),
        SceneRule("BusySchedule.%s", ["BusySchedule." + p for p in DATE_PLACES]),
        SceneRule("ConfirmSchedule.%s", ["ConfirmSchedule." + p for p in DATE_PLACES], contains=["<PF XDAY>"]),
        SceneRule("AddSchedule.%s", ["AddSchedule." + p for p in DATE_PLACES], trailing="<SP><MODE 3>"),
        SceneRule("CancelSchedule.%s", ["CancelSchedule." + p for p in DATE_PLACES], trailing="<SP><MODE 3>"),
        SceneRule("ConfirmAssistance.%s", ["ConfirmAssistance." + p for p in HELP_PLACES]),
        SceneRule("ExitAdventure.%s", ["ExitAdventure." + p for p in PLACES], trailing="<SP><MODE 3>"),
        SceneRule("A%03d", ["A%03d" % n for n in PLACE_COMMANDS]),
        SceneRule("Private%d", ["Private%d" % n for n in range(1, 7)]),
        SceneRule("Private%s%02d.%d", ["Private%s%s.%d" % (s, l, ok) for s in LESSON_STATS
                                       for l in LESSON_LEVELS for ok in (0, 1)]),
        SceneRule("InitSchedule", ["InitSchedule.%s." % p for p in PLACES], kind="absent"),
        SceneRule("InitSchedule.%d", ["InitSchedule.%d" % a for a in SCHEDULE_ANIMATIONS]),
        SceneRule("ExitSchedule.%d.%d", ["ExitSchedule.%d.%d" % (a, ok) for a in SCHEDULE_ANIMATIONS
                                         for ok in (0, 1)], kind="optional", trailing="<SD><MODE 3>"),
        SceneRule("ExitSchedule.%d", ["ExitSchedule.0", "ExitSchedule.1"], kind="optional",
                  trailing="<SD><MODE 3>"),
        SceneRule("PrivateEvent_%s", ["PrivateEvent_" + s for s in LESSON_STATS]),
        SceneRule("InitEnding%d", ["InitEnding"], kind="absent"),
        SceneRule("InitEnding%d", ["InitEnding%d" % n for n in ENDINGS], contains=["<END>", "<MODE 2>"]),
        SceneRule("InitViewer", ["InitViewer"], kind="absent"),
        SceneRule("OPT_GR%02d", ["OPT_GR%02d" % n for n in sorted(unlocked) if 1 <= n <= 24]),
        SceneRule("OPT_EV%02d", ["OPT_EV%02d" % n for n in sorted(unlocked) if 1 <= n <= 24]),
        SceneRule("STAYHERE_%c", ["STAYHERE_A", "STAYHERE_B", "STAYHERE_C"]),
    ]
    # The meetings of the map characters: plan k of character c is the event A_nn with
    # nn = 16k + c, whose label replaces the scene's own "<J InitEvent>".
    meetings = set()
    for text in labels.values():
        for match in re.finditer(r"<CSTY\s+([A-P])([0-2])\b", text, re.IGNORECASE):
            meetings.add("A_%02d" % (16 * int(match.group(2)) + ord(match.group(1).upper()) - ord("A")))
    rules.append(SceneRule("<SEVENT %s 2><J %s>", sorted(meetings), contains=["<J InitEvent>"]))
    return rules


def scene_pictures(labels):
    """(marker in the game's sources, picture names, size or None) of what the scenes load."""
    unlocked = unlockable_events(labels)
    return [
        ("\"BG01\"", PLACES, FULL_SCREEN),
        ("CH_%c", ["CH_" + c for c in PERSONS], None),
        ("<LBC MAP01>", ["MAP01", "MAP02"], FULL_SCREEN),
        ("960X720", ["960X720"], (960, 720)),
        ("PR%02d", ["PR%02d" % n for n in range(1, 7)], None),
        ("AN_%d", ["ANBASE"] + ["AN_%d%d" % (a, f) for a in SCHEDULE_ANIMATIONS for f in range(3)], None),
        ("SN%02d", ["SN%02d" % n for n in sorted(unlocked) if 1 <= n <= 24], THUMBNAIL),
        ("<LBCF EV%02d>", ["EV%02d" % n for n in sorted(unlocked) if 1 <= n <= 20], FULL_SCREEN),
        ("<LBCF EX%02d>", ["EX%02d" % (n - 30) for n in sorted(unlocked) if 31 <= n <= 50], FULL_SCREEN),
        ("<LBCF BL>", ["BL"], FULL_SCREEN),
    ]


def check_parse(labels, parsed, findings):
    for name, (tags, faults) in parsed.items():
        for fault in faults:
            findings.append("%s: %s" % (name, fault))
        for tag in tags:
            for position in SHORT_LABEL_ARGUMENTS.get(tag.code, []):
                value = tag.argument(position)
                try:
                    length = len(value.encode("cp932"))
                except UnicodeEncodeError:
                    length = 0  # the build's conversion reports it
                if length > 8:
                    findings.append("%s: <%s>'s label %r is %d bytes, more than its eight" %
                                    (name, tag.code, value, length))


def check_jumps(labels, parsed, findings):
    for name, (tags, _) in parsed.items():
        for tag in tags:
            for position in LABEL_ARGUMENTS.get(tag.code, []):
                target = tag.argument(position)
                if target and target not in labels:
                    findings.append("%s: <%s> names the label %r, which does not exist" % (name, tag.code, target))


def check_scenes(labels, sources, findings):
    rules = [rule for rule in scene_rules(labels) if rule.marker in sources]
    absent = {label for rule in rules if rule.kind == "absent" for label in rule.labels}
    for fixed in sorted(set(re.findall(r"<J ([^<>%\s\"]+)>", sources)) - absent):
        if fixed not in labels:
            findings.append("the game jumps to %r, which does not exist" % fixed)
    for rule in rules:
        for label in rule.labels:
            if rule.kind == "required" and label not in labels:
                findings.append("the scene of %r jumps to %r, which does not exist" % (rule.marker, label))
            if rule.kind == "absent" and label in labels:
                findings.append("%s must not exist: it would swallow the text the scene of %r puts after it"
                                % (label, rule.marker))


def check_trailing(labels, sources, findings):
    # The new game's text follows its label with the mode of the map.
    rules = [SceneRule("<J NewGame><MODE 3>", ["NewGame"], trailing="<MODE 3>")] + scene_rules(labels)
    for rule in rules:
        if rule.marker not in sources or rule.kind == "absent":
            continue
        for label in rule.labels:
            text = labels.get(label)
            if text is None:
                continue
            if rule.trailing and not text.rstrip().endswith(rule.trailing):
                findings.append("%s must end with %s (the scene's own text after the jump)" % (label, rule.trailing))
            for tag in rule.contains or []:
                if tag not in text:
                    findings.append("%s must hold %s" % (label, tag))


def check_pictures(labels, parsed, sources, sizes, game_files, findings):
    for name, (tags, _) in parsed.items():
        for tag in tags:
            if tag.code in FILE_PICTURE_ARGUMENTS:
                picture = tag.argument(FILE_PICTURE_ARGUMENTS[tag.code])
                if picture and picture.upper() not in game_files:
                    findings.append("%s: <%s> draws the file %r, which is not in the game folder" %
                                    (name, tag.code, picture))
            for position, full_screen in PICTURE_ARGUMENTS.get(tag.code, []):
                picture = tag.argument(position)
                if not picture:
                    continue
                size = find_picture(sizes, picture)
                if size is None:
                    findings.append("%s: <%s> loads the picture %r, which is not in the archive" %
                                    (name, tag.code, picture))
                elif full_screen and size != FULL_SCREEN:
                    findings.append("%s: <%s> shows %r as the background, but it is %dx%d, not 640x480" %
                                    ((name, tag.code, picture) + size))
    for marker, pictures, wanted in scene_pictures(labels):
        if marker not in sources:
            continue
        for picture in pictures:
            size = find_picture(sizes, picture)
            if size is None:
                findings.append("the scene of %r loads the picture %r, which is not in the archive" % (marker, picture))
            elif wanted and size != wanted:
                findings.append("the scene of %r draws %r at %dx%d, but it is %dx%d" %
                                ((marker, picture) + wanted + size))


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: check_content.py SOURCE_ROOT MEDIA_DIR GAME_DIR [parse|jumps|scenes|trailing|pictures ...]")
    source_root, media_dir, game_dir = sys.argv[1:4]
    checks = sys.argv[4:] or ["parse", "jumps", "scenes", "trailing", "pictures"]
    labels = read_labels(source_root)
    parsed = {name: parse_label(text) for name, text in labels.items()}
    sources = read_game_sources(source_root)
    findings = []
    for check in checks:
        if check == "parse":
            check_parse(labels, parsed, findings)
        elif check == "jumps":
            check_jumps(labels, parsed, findings)
        elif check == "scenes":
            check_scenes(labels, sources, findings)
        elif check == "trailing":
            check_trailing(labels, sources, findings)
        elif check == "pictures":
            game_files = {name.upper() for name in os.listdir(game_dir)}
            check_pictures(labels, parsed, sources, picture_sizes(media_dir), game_files, findings)
        else:
            sys.exit("check_content.py: no check named %r" % check)
    for finding in findings:
        print(finding)
    sys.exit(1 if findings else 0)


if __name__ == "__main__":
    main()
