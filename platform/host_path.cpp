/*
 * Maps program paths (code page 932, backslashes, drive letters) to host POSIX paths and back.
 * HostPath converts a path to UTF-8, turns separators into slashes, swaps a drive letter for the
 * folder DriveFolder gives, then walks the components. Each component missing as written is
 * replaced by a case-insensitive match that MatchComponent finds in the folder resolved so far.
 * ProgramPathFromHost goes the other way, picking the drive whose folder is the longest prefix of
 * the host path. The code page 932 helpers step by Cp932CharLength, so a trail byte is never read
 * as a character of its own.
 */
#include "platform/host_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/cdrom_drives.h"
#include "platform/text_coding.h"

namespace {

bool Exists(const std::string& path) {
    // lstat does not follow a symbolic link, so a link whose target is gone still counts as
    // existing and is kept as written.
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name but for ASCII case, or name itself.
std::string MatchComponent(const std::string& dir, const std::string& name) {
    // An empty dir means the working folder. When the folder cannot be opened the name stays as
    // written, and if several entries differ only by case, the first one readdir returns wins.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string match = name;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            match = e->d_name;
            break;
        }
    }
    closedir(d);
    return match;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

}  // namespace

std::string DriveFolder(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return {};
    if (std::string disc = CdromFolder(letter); !disc.empty()) return disc;
    const std::string var = std::string("KOV_DRIVE_") + letter;
    // For example KOV_DRIVE_D names D:'s folder; a variable set to an empty value counts as unset.
    if (const char* v = std::getenv(var.c_str()); v && *v) return v;
    if (letter == 'C') {
        // With neither variable set, C: becomes /tmp/.local/share/moonwhistle/drive_c.
        const std::string data = EnvOr("XDG_DATA_HOME", EnvOr("HOME", "/tmp") + "/.local/share");
        return data + "/moonwhistle/drive_c";
    }
    // Z: is the whole host file system, so every host folder has a drive-letter form.
    if (letter == 'Z') return "/";
    return {};
}

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string HostPath(std::string_view programPath) {
    std::string path;
    if (HoldsNul(programPath) || !Cp932ToUtf8(programPath, path)) return {};
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    std::string prefix;
    if (HasDriveLetter(path)) {
        prefix = DriveFolder(path[0]);
        if (prefix.empty()) return {};
        // A drive-relative path such as "C:foo" is taken from the drive's root, becoming prefix +
        // "/foo".
        path.erase(0, 2);
        if (path.empty() || path[0] != '/') path.insert(0, "/");
    } else if (!path.empty() && path[0] == '/') {
        prefix = "";
    }
    // Walk the components, matching each one that does not exist as written.
    std::string resolved = prefix;
    size_t pos = 0;
    // A rooted path gets a separator after the prefix, unless the prefix already ends in one (Z:
    // is "/").
    if (!path.empty() && path[0] == '/') {
        if (resolved.empty() || resolved.back() != '/') resolved += '/';
        pos = 1;
    }
    // The `<=` also takes the text after the last slash; empty components from "//" or a trailing
    // slash are skipped.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string component = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (component.empty()) continue;
        const bool needsSeparator = !resolved.empty() && resolved.back() != '/';
        std::string candidate = resolved + (needsSeparator ? "/" : "") + component;
        // "." and ".." stay literal. Once a component has no match, later lookups open a folder
        // that does not exist, so those components stay as written too.
        if (component != "." && component != ".." && !Exists(candidate)) {
            std::string dir = resolved.empty() ? "." : resolved;
            candidate = resolved + (needsSeparator ? "/" : "") + MatchComponent(dir, component);
        }
        resolved = std::move(candidate);
    }
    return resolved.empty() && !path.empty() ? std::string(".") : resolved;
}

std::string ProgramPathFromHost(const std::string& hostPath) {
    if (hostPath.empty() || hostPath[0] != '/') return {};
    char bestLetter = 0;
    size_t bestLength = 0;
    // Letters are tried A to Z, and a later letter wins only with a strictly longer folder. Z:'s
    // "/" counts as length 0, so it wins only when no other drive holds the path.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string folder = DriveFolder(letter);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (folder.empty()) continue;
        const bool inside = folder == "/" || hostPath == folder ||
                            (hostPath.compare(0, folder.size(), folder) == 0 && hostPath[folder.size()] == '/');
        const size_t length = folder == "/" ? 0 : folder.size();
        if (inside && (bestLetter == 0 || length > bestLength)) {
            bestLetter = letter;
            bestLength = length;
        }
    }
    if (bestLetter == 0) return {};
    // With C: at "/data", "/data/KOV/x" leaves "/KOV/x" and gives "C:\KOV\x"; "/data" itself gives
    // "C:\".
    std::string rest = hostPath.substr(bestLength);
    for (char& c : rest) {
        if (c == '/') c = '\\';
    }
    if (rest.empty() || rest[0] != '\\') rest.insert(0, "\\");
    std::string cp932;
    if (!Utf8ToCp932(std::string(1, bestLetter) + ":" + rest, cp932)) return {};
    return cp932;
}

bool EnsureDriveFolder(char letter) {
    const std::string folder = DriveFolder(letter);
    if (folder.empty()) return false;
    // Each prefix up to a slash is made in turn ("/a", then "/a/b"); the final stat rejects an
    // existing non-folder that EEXIST let through.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

size_t Cp932CharLength(std::string_view text, size_t pos) {
    // A lead byte in the last position counts as one byte, so callers stepping by this length
    // never run past the end.
    return IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

size_t FindLastBackslash(std::string_view path) {
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < path.size(); i += Cp932CharLength(path, i)) {
        if (path[i] == '\\') last = i;
    }
    return last;
}

bool EndsWithBackslash(std::string_view path) {
    const size_t last = FindLastBackslash(path);
    return last != std::string_view::npos && last + 1 == path.size();
}

std::string UpperCaseCp932(std::string_view text) {
    std::string out(text);
    // Only the first byte of each character is tested, so a trail byte in 'a'..'z' is left
    // unchanged.
    for (size_t i = 0; i < out.size(); i += Cp932CharLength(out, i)) {
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}
