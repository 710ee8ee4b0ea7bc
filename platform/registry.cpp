/*
 * Serves registry reads from a UTF-8 text store in which each bracketed section is a key and its
 * "@=" line is that key's default value. Every open or query rereads and scans the whole file, so
 * it sees the file as it is at that call. A handle holds only the UTF-8 path built from its parent
 * handle and a code page 932 subkey. The root, HKEY_CURRENT_USER, has an empty path and is never
 * allocated or deleted.
 */
#include "platform/registry.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/file.h"
#include "platform/text_coding.h"

struct HKEY__ {
    std::string path;  // UTF-8, "\"-separated, relative to HKEY_CURRENT_USER
};

namespace {

// A store larger than this is not a registry file of ours.
constexpr int64_t kMaxStoreSize = 1 << 20;

// found tells a key whose section exists but has no "@=" line (found, no value) from a key absent
// from the store.
struct StoredKey {
    bool found = false;
    std::optional<std::string> defaultValue;  // UTF-8
};

// Strips trailing carriage returns, spaces and tabs, and leading spaces and tabs, so CRLF files
// and indented lines still match.
std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

bool SameKey(std::string_view a, std::string_view b) {
    // Lengths are compared first, so strncasecmp never reads past either view; only ASCII letters
    // fold, so "ABC" matches "abc".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Looks the key up in the store file; a key is there when its section is.
StoredKey FindStoredKey(const std::string& keyPath) {
    StoredKey key;
    File file;
    if (!file.OpenHost(RegistryStorePath(), File::Mode::Read)) return key;
    const int64_t length = file.Length();
    // A negative length means the size could not be read; either way the key counts as absent.
    if (length < 0 || length > kMaxStoreSize) return key;
    std::string text(static_cast<size_t>(length), '\0');
    if (!file.ReadExact(text.data(), text.size())) return key;

    bool inKey = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = TrimLine(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // Each header line resets inKey, so only lines under a matching header count; found
            // stays true once any matching section has appeared.
            inKey = SameKey(line.substr(1, line.size() - 2), keyPath);
            key.found = key.found || inKey;
        } else if (inKey && line.substr(0, 2) == "@=") {
            // When the key's sections hold several "@=" lines, the last one read wins.
            key.defaultValue = std::string(line.substr(2));
        }
    }
    return key;
}

std::string JoinKey(const std::string& base, const std::string& sub) {
    if (base.empty()) return sub;
    if (sub.empty()) return base;
    return base + "\\" + sub;
}

// The UTF-8 path of key\subKey; false for an invalid handle or unconvertible name.
bool FullKeyPath(HKEY key, const char* subKey, std::string& path) {
    if (key == nullptr) return false;
    std::string sub;
    if (subKey && !Cp932ToUtf8(subKey, sub)) return false;
    // HKEY_CURRENT_USER is a fixed value, not an allocated HKEY__, so its path is never read; a
    // handle for "A" with subKey "B" gives "A\B".
    path = JoinKey(key == HKEY_CURRENT_USER ? std::string() : key->path, sub);
    return true;
}

}  // namespace

std::string RegistryStorePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/moonwhistle/registry.txt";
}

LONG RegOpenKeyA(HKEY key, const char* subKey, HKEY* result) {
    if (result == nullptr) return ERROR_INVALID_HANDLE;
    *result = nullptr;
    std::string path;
    if (!FullKeyPath(key, subKey, path)) return ERROR_INVALID_HANDLE;
    if (path.empty()) {
        *result = HKEY_CURRENT_USER;
        return ERROR_SUCCESS;
    }
    if (!FindStoredKey(path).found) return ERROR_FILE_NOT_FOUND;
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LONG RegQueryValueA(HKEY key, const char* subKey, char* data, LONG* size) {
    if (size == nullptr) return ERROR_INVALID_HANDLE;
    std::string path;
    if (!FullKeyPath(key, subKey, path)) return ERROR_INVALID_HANDLE;
    const StoredKey stored = FindStoredKey(path);
    if (!stored.found) return ERROR_FILE_NOT_FOUND;
    // A key without a default value reads as empty text.
    std::string value;
    if (stored.defaultValue && !Utf8ToCp932(*stored.defaultValue, value)) return ERROR_FILE_NOT_FOUND;
    // For a value "abc", needed is 4, and *size becomes 4 even when the buffer is too small or
    // data is null.
    const LONG needed = static_cast<LONG>(value.size() + 1);
    const LONG room = *size;
    *size = needed;
    if (data == nullptr) return ERROR_SUCCESS;
    if (room < needed) return ERROR_MORE_DATA;
    std::memcpy(data, value.c_str(), value.size() + 1);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == nullptr) return ERROR_INVALID_HANDLE;
    if (key != HKEY_CURRENT_USER) delete key;
    return ERROR_SUCCESS;
}
