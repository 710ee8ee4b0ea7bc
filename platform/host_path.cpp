#include "platform/host_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/text_coding.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name but for ASCII case, or name itself.
std::string MatchComponent(const std::string& dir, const std::string& name) {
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
    const std::string var = std::string("KOV_DRIVE_") + letter;
    if (const char* v = std::getenv(var.c_str()); v && *v) return v;
    if (letter == 'C') {
        const std::string data = EnvOr("XDG_DATA_HOME", EnvOr("HOME", "/tmp") + "/.local/share");
        return data + "/moonwhistle/drive_c";
    }
    return {};
}

std::string HostPath(std::string_view programPath) {
    std::string path;
    if (!Cp932ToUtf8(programPath, path)) return {};
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    std::string prefix;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        prefix = DriveFolder(path[0]);
        if (prefix.empty()) return {};
        path.erase(0, 2);
        if (path.empty() || path[0] != '/') path.insert(0, "/");
    } else if (!path.empty() && path[0] == '/') {
        prefix = "";
    }
    // Walk the components, matching each one that does not exist as written.
    std::string resolved = prefix;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        resolved += '/';
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string component = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (component.empty()) continue;
        const bool needsSeparator = !resolved.empty() && resolved.back() != '/';
        std::string candidate = resolved + (needsSeparator ? "/" : "") + component;
        if (component != "." && component != ".." && !Exists(candidate)) {
            std::string dir = resolved.empty() ? "." : resolved;
            candidate = resolved + (needsSeparator ? "/" : "") + MatchComponent(dir, component);
        }
        resolved = std::move(candidate);
    }
    return resolved.empty() && !path.empty() ? std::string(".") : resolved;
}
