/*
 * Matches folder entries against a wildcard in code page 932 text. WildcardMatch walks the pattern
 * and the name one character (one or two bytes) at a time, and on a mismatch it backs up to the
 * last star. FindFile reads the whole folder at once and keeps the matches sorted without regard
 * to case. The cursor next_ counts the matches already stepped to, so FindNextFile must be called
 * before the first match can be read.
 */
#include "platform/file_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/host_path.h"
#include "platform/text_coding.h"

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the characters at pattern[p] and name[n] (each 1 or 2 bytes) are the same letter.
bool SameCharacter(std::string_view pattern, size_t p, std::string_view name, size_t n) {
    // Characters of different byte lengths never match; double-byte ones compare exactly, and
    // single-byte ones compare with ASCII case folded.
    const size_t length = Cp932CharLength(pattern, p);
    if (length != Cp932CharLength(name, n)) return false;
    if (length == 2) return pattern[p] == name[n] && pattern[p + 1] == name[n + 1];
    return FoldAscii(pattern[p]) == FoldAscii(name[n]);
}

// The rest of a pattern matches an empty name rest: only stars, or a final ".*".
bool MatchesEmpty(std::string_view rest) {
    while (!rest.empty() && rest.front() == '*') rest.remove_prefix(1);
    // This lets "*.*" match "README": the star takes the whole name and ".*" remains.
    if (rest == ".*") return true;
    return rest.empty();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    // For "*.TXT" and "a.txt", the star first takes nothing and "." fails against "a". The star
    // then takes "a", and the rest matches with case folded.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += Cp932CharLength(name, n);
        } else if (p < pattern.size() && SameCharacter(pattern, p, name, n)) {
            p += Cp932CharLength(pattern, p);
            n += Cp932CharLength(name, n);
        } else if (starP != std::string_view::npos) {
            // Let the last star take one more character and try again after it.
            starN += Cp932CharLength(name, starN);
            n = starN;
            p = starP + 1;
        } else {
            return false;
        }
    }
    return MatchesEmpty(pattern.substr(p));
}

BOOL CFileFind::FindFile(std::string_view pattern) {
    Close();
    const size_t slash = FindLastBackslash(pattern);
    const std::string_view namePattern = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
    root_ = slash == std::string_view::npos ? std::string() : std::string(pattern.substr(0, slash));
    // "C:\x" keeps the root "C:\" so its path stays on the drive's root.
    const bool driveRoot = root_.size() == 2 && root_[1] == ':';
    // For "C:\*.txt", root_ is "C:" and the folder read is that of "C:\". With no backslash, the
    // current folder is read.
    const std::string folder = HostPath(root_.empty() ? "." : (driveRoot ? root_ + "\\" : root_));
    if (folder.empty()) return FALSE;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return FALSE;
    while (dirent* entry = readdir(dir)) {
        std::string name;
        const bool hasName = Utf8ToCp932(entry->d_name, name);
        // Names that do not convert are kept in lossy form with hasName false, so they still
        // appear in the list.
        if (!hasName) name = Utf8ToCp932Lossy(entry->d_name);
        if (!WildcardMatch(namePattern, name)) continue;
        struct stat st {};
        const std::string full = folder + (folder.back() == '/' ? "" : "/") + entry->d_name;
        // stat follows links, so a link whose target is gone is left out.
        if (stat(full.c_str(), &st) != 0) continue;
        matches_.push_back(Match{std::move(name), S_ISDIR(st.st_mode), hasName});
    }
    closedir(dir);
    std::sort(matches_.begin(), matches_.end(), [](const Match& a, const Match& b) {
        const std::string foldedA = UpperCaseCp932(a.name), foldedB = UpperCaseCp932(b.name);
        // Names that are equal once folded fall back to byte order, so the order does not depend
        // on the order the folder lists them in.
        return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
    });
    return matches_.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (next_ < matches_.size()) ++next_;
    // With two matches, the first call moves to match 1 and returns TRUE, and the second moves to
    // match 2 and returns FALSE. Further calls stay on match 2.
    return next_ < matches_.size() ? TRUE : FALSE;
}

void CFileFind::Close() {
    root_.clear();
    matches_.clear();
    next_ = 0;
}

std::string CFileFind::GetFilePath() const {
    if (root_.empty()) return GetFileName();
    return root_ + (EndsWithBackslash(root_) ? "" : "\\") + GetFileName();
}

std::string CFileFind::GetFileName() const {
    return next_ > 0 && next_ <= matches_.size() ? matches_[next_ - 1].name : std::string();
}

BOOL CFileFind::IsDirectory() const {
    return next_ > 0 && next_ <= matches_.size() && matches_[next_ - 1].isDirectory ? TRUE : FALSE;
}

BOOL CFileFind::HasCp932Name() const {
    return next_ > 0 && next_ <= matches_.size() && matches_[next_ - 1].hasCp932Name ? TRUE : FALSE;
}

BOOL CFileFind::IsDots() const {
    const std::string name = GetFileName();
    return IsDirectory() && (name == "." || name == "..") ? TRUE : FALSE;
}
