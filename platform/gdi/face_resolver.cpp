/*
 * Turns a code page 932 face name into a font file path and face index through fontconfig.
 * MapFaceName strips a leading "@" and maps the known Windows Japanese names to IPA families.
 * ResolveFace first asks fontconfig for that exact family. If that fails, it takes a
 * Japanese-capable match for the name, and last of all IPAGothic. Each success is cached under the
 * name's original bytes. The fontconfig configuration is loaded on first use and then kept.
 */
#include "platform/gdi/face_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/text_coding.h"

namespace {

// This is the last resort in FindJapanese; when it is missing too, resolution fails.
constexpr const char* kFallbackFamily = "IPAGothic";

// Only ASCII letters are folded, and every other byte must match exactly, so "ms gothic" equals
// "MS Gothic".
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

FcConfig* Config() {
    // Loaded on the first call and never destroyed; when it is null, every Match returns null.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

// The best match for a pattern of a family (and, when asked, the language Japanese).
Pattern Match(const std::string& family, bool japanese) {
    Pattern pattern(FcPatternCreate());
    if (!pattern || !Config()) return nullptr;
    if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (japanese) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(Config(), pattern.get(), &result));
    // On any result other than FcResultMatch, the pattern is freed by its deleter and null is
    // returned.
    return result == FcResultMatch ? std::move(match) : nullptr;
}

bool HasFamily(FcPattern* match, const std::string& family) {
    FcChar8* name = nullptr;
    // Every family the match lists is checked, because fontconfig may carry several names for one
    // font and substitutes another family when the asked one is absent.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (EqualsIgnoringAsciiCase(reinterpret_cast<const char*>(name), family)) return true;
    }
    return false;
}

bool WritesJapanese(FcPattern* match) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// Only the file and the index are taken from the match; family is the name it answers to.
bool TakeFile(FcPattern* match, std::string family, ResolvedFace& out) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
    // A match without an index means the file's first face.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out.family = std::move(family);
    out.file = reinterpret_cast<const char*>(file);
    out.index = index;
    return true;
}

bool FindFamily(const std::string& family, ResolvedFace& out) {
    Pattern match = Match(family, false);
    // Fails when fontconfig substituted a different family; ResolveFace then falls back to the
    // Japanese search.
    return match && HasFamily(match.get(), family) && TakeFile(match.get(), family, out);
}

// Any Japanese font fontconfig prefers for the name; else the fallback family.
bool FindJapanese(const std::string& name, ResolvedFace& out) {
    Pattern match = Match(name, true);
    FcChar8* family = nullptr;
    if (match && WritesJapanese(match.get()) &&
        FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch &&
        TakeFile(match.get(), reinterpret_cast<const char*>(family), out)) {
        return true;
    }
    // Reached when nothing matched, when the match cannot write Japanese, or when it has no file.
    return FindFamily(kFallbackFamily, out);
}

}  // namespace

FaceMapping MapFaceName(std::string_view cp932Face) {
    FaceMapping mapping;
    // For example, "@MS Gothic" becomes vertical with the name "MS Gothic".
    if (!cp932Face.empty() && cp932Face[0] == '@') {
        mapping.vertical = true;
        cp932Face.remove_prefix(1);
    }
    // clang-format off
    static const struct {
        const char* face;
        const char* family;
    } kKnown[] = {
        {"ＭＳ ゴシック", "IPAGothic"},    {"MS Gothic", "IPAGothic"},
        {"ＭＳ 明朝", "IPAMincho"},        {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
    };
    // clang-format on
    for (const auto& known : kKnown) {
        const std::string_view face = known.face;
        // The Latin names match in any letter case, the Japanese ones byte for byte.
        const bool ascii =
            std::all_of(face.begin(), face.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii ? EqualsIgnoringAsciiCase(cp932Face, face) : cp932Face == face) {
            mapping.family = known.family;
            return mapping;
        }
    }
    // If the conversion fails the search name stays empty, and fontconfig then matches on the
    // language alone.
    if (!Cp932ToUtf8(cp932Face, mapping.searchName)) mapping.searchName.clear();
    return mapping;
}

bool ResolveFace(std::string_view cp932Face, ResolvedFace& out) {
    // Keyed by the full bytes including "@", so "@X" and "X" are cached apart. std::less<> lets
    // find take the string_view directly. Failures are not cached, so they are retried on every
    // call.
    static std::map<std::string, ResolvedFace, std::less<>> resolved;
    if (auto it = resolved.find(cp932Face); it != resolved.end()) {
        out = it->second;
        return true;
    }
    const FaceMapping mapping = MapFaceName(cp932Face);
    ResolvedFace face;
    const bool found = mapping.family.empty()
                           ? FindJapanese(mapping.searchName, face)
                           : (FindFamily(mapping.family, face) || FindJapanese(mapping.family, face));
    if (!found) return false;
    face.vertical = mapping.vertical;
    out = face;
    resolved.emplace(std::string(cp932Face), std::move(face));
    return true;
}
