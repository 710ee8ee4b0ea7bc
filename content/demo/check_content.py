#!/usr/bin/env python3
"""Checks a game's content against what the game reads and jumps to.

Usage: check_content.py SCRIPTS MEDIA GAME [CHECK ...] [--sources SOURCE_ROOT]

SCRIPTS is the folder of labels (one UTF-8 file a label, the file name the label, as in
content/demo/scripts), MEDIA the folder of pictures and sounds packed into "KOV.TDA", GAME
the game folder (the files IMG draws and SE plays). SOURCE_ROOT is the game's source tree,
whose code says which labels, pictures and sounds the scenes use: by default the tree this
checker is part of. CHECK names the groups to run (all when none is given):

  parse     every label is code page 932 text written in UTF-8 and well-formed script
            text: each tag closed by its own ">" (not running on into the next tag) with
            balanced brackets, no quoted argument running past its tag's end (a ">" inside
            quotes ends the tag), no stray ">" outside a tag, labels stored in the
            eight-byte fields of the map characters no longer than eight bytes
  jumps     every label a script names (J, IF, IB, CMD, ACMD, WHIC, KBE, IMAP, CTOP, CA,
            IA, A) exists
  scenes    every label the game jumps to by name exists: each "<J NAME>" written in the
            game's sources, and the labels the scenes build from their tables (the places,
            lessons, dates, schedules, endings ...), checked once the scene's code makes
            that jump; labels whose existence would swallow a scene's own text are absent
  trailing  labels jumped to where the scene's own tags follow the jump carry those tags
  pictures  every picture a label or a scene loads is in MEDIA (or, for IMG, in GAME), is a
            picture the game decodes (BMP, TGA or DDS by its name), and has the size the
            scene draws it at
  sounds    every sound a label (SND, SE) or a scene plays is there and is a WAV file the
            game plays: RIFF/WAVE, "fmt " and "data" chunks, PCM of 8 or 16 bits, mono or
            stereo, the data as long as its chunk says

Prints one line per finding, "LABEL line N: what is wrong" for a label's, and exits 1 when
there is any.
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
# A "<" and a tag's name inside a tag: the tag before it never closed.
INNER_TAG = re.compile(r"<(/?[A-Za-z][A-Za-z0-9]*)(?=[ \t\r\n]|$)")
# Tags whose arguments are expressions, where "<" compares.
EXPRESSION_TAGS = {"EVAL", "IB"}
# Tags that play sounds: SND an entry of "KOV.TDA", SE a file (or "ARCHIVE?ENTRY").
SOUND_ARGUMENTS = {"SND": 1, "SE": 1}
# What a file's first bytes show it to be, for the messages about files that are not what
# their names say.
SIGNATURES = [
    (b"\x89PNG", "a PNG picture"), (b"\xff\xd8\xff", "a JPEG picture"), (b"GIF8", "a GIF picture"),
    (b"BM", "a BMP picture"), (b"DDS ", "a DDS picture"), (b"RIFF", "a RIFF file"), (b"OggS", "an Ogg file"),
    (b"fLaC", "a FLAC file"), (b"ID3", "an MP3 file"), (b"PK\x03\x04", "a ZIP file"),
]


class Tag:
    def __init__(self, code, arguments, line):
        self.code = code
        self.arguments = arguments  # the words after the name, quotes removed
        self.line = line            # of the label's text, from 1, where the tag begins

    def argument(self, position):
        return self.arguments[position - 1] if len(self.arguments) >= position else ""


def line_at(text, offset):
    return text.count("\n", 0, offset) + 1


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


def tag_inside(code, inner):
    """The name of a tag that a tag's text runs on into (its own ">" missing, the name too can
    take it in), or None. In an expression (EVAL, IB) a "<" followed by a lower-case name is
    a comparison."""
    for match in INNER_TAG.finditer(inner):
        name = match.group(1)
        if code in EXPRESSION_TAGS and not name.lstrip("/").isupper():
            continue
        return name
    return None


def one_line(text):
    """The text as part of a one-line finding: up to 40 characters, up to its first control
    character, "..." where it was cut."""
    cut = next((i for i, c in enumerate(text) if ord(c) < 0x20), len(text))
    cut = min(cut, 40)
    return text[:cut] + ("..." if cut < len(text) else "")


def parse_label(text):
    """The tags of a label's text, and the faults found in it as (line, what)."""
    tags, faults = [], []
    position = 0
    while True:
        open_at = text.find("<", position)
        plain = text[position:] if open_at < 0 else text[position:open_at]
        if ">" in plain:
            at = plain.index(">")
            faults.append((line_at(text, position + at),
                           "a '>' outside any tag near %r" % plain[max(0, at - 20):][:40]))
        if open_at < 0:
            break
        line = line_at(text, open_at)
        end, balanced = find_tag_end(text, open_at)
        if end < 0:
            faults.append((line, "a tag that never closes: %s (the game drops it and the text after it)"
                           % one_line(text[open_at:])))
            break
        inner = text[open_at + 1:end]
        if not balanced:
            faults.append((line, "a bracket left open in the tag %r" % inner[:40]))
        match = re.match(r"[^ \t\r\n>]{0,30}", inner)
        code = match.group(0).upper()
        inside = tag_inside(code, inner)
        if inside:
            faults.append((line, "a tag that never closes: <%s runs on to the '>' of <%s>, and the game reads "
                                 "the two as one tag" % (one_line(inner[:inner.index("<" + inside)]), inside)))
        words, open_quote = split_arguments(code, inner[match.end():])
        if open_quote:
            faults.append((line, "a quote left open in the tag %r (a '>' inside quotes ends the tag)" % inner[:40]))
        tags.append(Tag(code, words, line))
        position = end + 1
    return tags, faults


def read_labels(scripts_dir):
    """Label name -> text (without the file's final line end), and the faults of their
    encoding as (label, line, what): text that is not UTF-8, characters code page 932 lacks."""
    labels, faults = {}, []
    for name in sorted(os.listdir(scripts_dir)):
        with open(os.path.join(scripts_dir, name), "rb") as f:
            raw = f.read()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            faults.append((name, raw.count(b"\n", 0, e.start) + 1, "not UTF-8 text"))
            text = raw.decode("utf-8", errors="replace")
        else:
            for offset, character in enumerate(text):
                try:
                    character.encode("cp932")
                except UnicodeEncodeError:
                    faults.append((name, line_at(text, offset), "%r is not in code page 932, which the game's "
                                                                "text is" % character))
                    break
        labels[name] = text[:-1] if text.endswith("\n") else text
    return labels, faults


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


def kind_of(head):
    """What a file's first bytes show it to be."""
    if not head:
        return "empty"
    for signature, kind in SIGNATURES:
        if head.startswith(signature):
            return kind
    return "an unknown kind of file"


def bmp_problem(data):
    if data[:2] != b"BM":
        return "not a BMP: it is %s" % kind_of(data)
    if len(data) < 54:
        return "not a BMP: it is cut short"
    header_size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size < 40:
        return "a BMP whose header is not the 40-byte one the game reads"
    if bits not in (1, 2, 4, 8, 16, 24, 32):
        return "a BMP of %d bits a pixel, which the game does not read" % bits
    if compression not in (0, 1, 2, 3):
        return "a BMP compressed in a way the game does not read (compression %d)" % compression
    if width <= 0 or height == 0:
        return "a BMP of no pixels"
    return None


def tga_problem(data):
    if len(data) < 18:
        return "not a TGA: it is cut short"
    if data[0] != 0 or data[2] not in (1, 2, 9, 10):
        return "not a TGA the game reads (a TGA without an ID, of image type 1, 2, 9 or 10): it is %s" % kind_of(data)
    return None


def dds_problem(data):
    if data[:4] != b"DDS " or len(data) < 128:
        return "not a DDS: it is %s" % kind_of(data)
    return None


class Media:
    """A file of MEDIA: its size when it is a picture the game decodes, or what is wrong; a
    sound's bytes (None for an entry known only by name)."""

    def __init__(self, size=None, problem=None, data=b""):
        self.size = size
        self.problem = problem
        self.data = data


def picture_of(name, data):
    upper = name.upper()
    if upper.endswith(".TGA"):
        problem = tga_problem(data)
        return Media(None if problem else struct.unpack_from("<HH", data, 12), problem, None)
    if upper.endswith(".DDS"):
        problem = dds_problem(data)
        return Media(None if problem else struct.unpack_from("<II", data, 12)[::-1], problem, None)
    # The decoder is chosen by the extension; anything else is read as a BMP.
    problem = bmp_problem(data)
    size = None if problem else (struct.unpack_from("<i", data, 18)[0], abs(struct.unpack_from("<i", data, 22)[0]))
    return Media(size, problem, None)


# The bytes a picture's header takes (a DDS file's, the longest).
PICTURE_HEADER_BYTES = 128


def read_media(folder):
    """Entry name (upper case) -> Media of every file of the folder: a WAV file with its
    bytes, any other file as the picture its header shows."""
    media = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        wave = name.upper().endswith(".WAV")
        with open(path, "rb") as f:
            data = f.read() if wave else f.read(PICTURE_HEADER_BYTES)
        media[name.upper()] = Media(data=data) if wave else picture_of(name, data)
    return media


def archive_entry_names(path):
    """The entry names of an archive file (the directory after its 8-byte header: records of
    a 32-bit size, the name at byte 44 after its length prefix; size 0 ends it), or None
    when it is no archive."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if data[:4] != b"QAF\0":
        return None
    names, position = [], 8
    while position + 45 <= len(data):
        size = struct.unpack_from("<i", data, position)[0]
        if size <= 0:
            return names
        length, start = data[position + 44], position + 45
        if length == 0xFF:
            length, start = struct.unpack_from("<H", data, start)[0], start + 2
        names.append(data[start:start + length].decode("cp932", errors="replace"))
        position += size
    return names


def add_patches(parsed, game_dir, media):
    """The entries of the archives PATC copies into the main archive, known by name (their
    bytes are packed, so they are not checked further)."""
    for tags, _ in parsed.values():
        for tag in tags:
            if tag.code != "PATC" or not tag.argument(1):
                continue
            for name in archive_entry_names(os.path.join(game_dir, tag.argument(1))) or []:
                media.setdefault(name.upper(), Media(data=None))


def find_picture(media, name):
    """The file a picture name loads (under the names the loaders try, in their order) and
    its Media, or (None, None)."""
    upper = name.upper()
    for candidate in (upper + ".16.TGA", upper + ".16.BMP", upper + ".32.TGA", upper + ".32.BMP",
                      upper + ".TGA", upper + ".BMP", upper):
        if candidate in media:
            return candidate, media[candidate]
    return None, None


def wave_problem(data):
    """What keeps the game from playing a WAV file's bytes, or None."""
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return "not a WAV file: it is %s" % kind_of(data)
    fmt = chunk = None
    position = 12
    while position + 8 <= len(data):
        ident, length = data[position:position + 4], struct.unpack_from("<I", data, position + 4)[0]
        if ident == b"fmt " and position + 8 + 16 <= len(data):
            fmt = struct.unpack_from("<HHIIHH", data, position + 8)
        elif ident == b"data":
            chunk = (length, min(length, len(data) - position - 8))
        position += 8 + length
    if fmt is None:
        return "a WAV file without a \"fmt \" chunk"
    if chunk is None:
        return "a WAV file without a \"data\" chunk"
    tag, channels, rate, _, align, bits = fmt
    if tag != 1:
        return "not PCM (format tag %d): the game plays PCM of 8 or 16 bits, mono or stereo" % tag
    if bits not in (8, 16):
        return "a WAV of %d bits a sample: the game plays 8 or 16" % bits
    if channels not in (1, 2):
        return "a WAV of %d channels: the game plays mono or stereo" % channels
    if not 100 <= rate <= 100000:
        return "a WAV of %d samples a second: the game plays 100 to 100000" % rate
    if align != channels * bits // 8:
        return "a WAV whose block align %d is not one sample of each channel" % align
    written, present = chunk
    if present < written:
        return "a WAV whose \"data\" chunk is cut short: %d of its %d bytes are there" % (max(present, 0), written)
    if written < 4:
        return "a WAV with fewer than 4 bytes of sound"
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
        for line, fault in faults:
            findings.append("%s line %d: %s" % (name, line, fault))
        for tag in tags:
            for position in SHORT_LABEL_ARGUMENTS.get(tag.code, []):
                value = tag.argument(position)
                try:
                    length = len(value.encode("cp932"))
                except UnicodeEncodeError:
                    length = 0  # the encoding's finding names it
                if length > 8:
                    findings.append("%s line %d: <%s>'s label %r is %d bytes, more than its eight" %
                                    (name, tag.line, tag.code, value, length))


def check_jumps(labels, parsed, findings):
    for name, (tags, _) in parsed.items():
        for tag in tags:
            for position in LABEL_ARGUMENTS.get(tag.code, []):
                target = tag.argument(position)
                if target and target not in labels:
                    findings.append("%s line %d: <%s> names the label %r, which does not exist (the game does "
                                    "nothing there)" % (name, tag.line, tag.code, target))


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


def picture_finding(media, picture, wanted):
    """What is wrong with a picture a name loads, or None."""
    found, entry = find_picture(media, picture)
    if entry is None:
        return "%r, which is not in the archive's folder (the game shows nothing there)" % picture
    if entry.problem:
        return "%r from %s, which is %s" % (picture, found, entry.problem)
    if entry.size and wanted and tuple(entry.size) != wanted:
        return "%r at %dx%d, but %s is %dx%d" % ((picture,) + wanted + (found,) + tuple(entry.size))
    return None


def check_pictures(labels, parsed, sources, media, game_files, findings):
    for name, (tags, _) in parsed.items():
        for tag in tags:
            if tag.code in FILE_PICTURE_ARGUMENTS:
                picture = tag.argument(FILE_PICTURE_ARGUMENTS[tag.code])
                if not picture:
                    continue
                entry = game_files.get(picture.upper())
                if entry is None:
                    findings.append("%s line %d: <%s> draws the file %r, which is not in the game folder" %
                                    (name, tag.line, tag.code, picture))
                elif entry.problem:
                    findings.append("%s line %d: <%s> draws the file %r, which is %s" %
                                    (name, tag.line, tag.code, picture, entry.problem))
            for position, full_screen in PICTURE_ARGUMENTS.get(tag.code, []):
                picture = tag.argument(position)
                if not picture:
                    continue
                finding = picture_finding(media, picture, FULL_SCREEN if full_screen else None)
                if finding:
                    findings.append("%s line %d: <%s> loads the picture %s" % (name, tag.line, tag.code, finding))
    for marker, pictures, wanted in scene_pictures(labels):
        if marker not in sources:
            continue
        for picture in pictures:
            finding = picture_finding(media, picture, wanted)
            if finding:
                findings.append("the scene of %r loads the picture %s" % (marker, finding))


def sound_finding(media, game_files, sound, from_file):
    """What is wrong with a sound a tag plays, or None. SND plays an entry of the archive;
    SE a file of the game folder, or the entry of "ARCHIVE?ENTRY"."""
    archive, _, entry_name = sound.rpartition("?")
    if from_file and not archive:
        entry = game_files.get(sound.upper())
        where = "the game folder"
    elif archive and archive.upper() != "KOV.TDA":
        return None  # another archive: its entries are not known here
    else:
        entry = media.get(entry_name.upper())
        where = "the archive's folder"
    if entry is None:
        return "%r, which is not in %s (the game plays nothing there)" % (sound, where)
    if entry.data is None:
        return None  # from a patch archive
    problem = wave_problem(entry.data)
    return "%r, which is %s" % (sound, problem) if problem else None


def check_sounds(parsed, sources, media, game_files, findings):
    for name, (tags, _) in parsed.items():
        for tag in tags:
            if tag.code not in SOUND_ARGUMENTS:
                continue
            sound = tag.argument(SOUND_ARGUMENTS[tag.code])
            finding = sound and sound_finding(media, game_files, sound, tag.code == "SE")
            if finding:
                findings.append("%s line %d: <%s> plays %s" % (name, tag.line, tag.code, finding))
    for sound in sorted(set(re.findall(r"\"(SE\d\d\.WAV)\"", sources))):
        finding = sound_finding(media, game_files, sound, False)
        if finding:
            findings.append("the game plays %s" % finding)


CHECKS = ["parse", "jumps", "scenes", "trailing", "pictures", "sounds"]
USAGE = "usage: check_content.py SCRIPTS MEDIA GAME [%s ...] [--sources SOURCE_ROOT]" % "|".join(CHECKS)


def main():
    arguments = sys.argv[1:]
    source_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    if "--sources" in arguments:
        at = arguments.index("--sources")
        if at + 1 >= len(arguments):
            sys.exit(USAGE)
        source_root = arguments[at + 1]
        del arguments[at:at + 2]
    if len(arguments) < 3:
        sys.exit(USAGE)
    scripts_dir, media_dir, game_dir = arguments[:3]
    checks = arguments[3:] or CHECKS
    for check in checks:
        if check not in CHECKS:
            sys.exit("check_content.py: no check named %r\n%s" % (check, USAGE))
    for folder in (scripts_dir, media_dir, game_dir):
        if not os.path.isdir(folder):
            sys.exit("check_content.py: %s: not a folder\n%s" % (folder, USAGE))
    labels, encoding_faults = read_labels(scripts_dir)
    parsed = {name: parse_label(text) for name, text in labels.items()}
    sources = read_game_sources(source_root)
    media = read_media(media_dir)
    add_patches(parsed, game_dir, media)
    game_files = read_media(game_dir)
    findings = []
    for check in checks:
        if check == "parse":
            findings += ["%s line %d: %s" % fault for fault in encoding_faults]
            check_parse(labels, parsed, findings)
        elif check == "jumps":
            check_jumps(labels, parsed, findings)
        elif check == "scenes":
            check_scenes(labels, sources, findings)
        elif check == "trailing":
            check_trailing(labels, sources, findings)
        elif check == "pictures":
            check_pictures(labels, parsed, sources, media, game_files, findings)
        elif check == "sounds":
            check_sounds(parsed, sources, media, game_files, findings)
    for finding in findings:
        print(finding)
    sys.exit(1 if findings else 0)


if __name__ == "__main__":
    main()
