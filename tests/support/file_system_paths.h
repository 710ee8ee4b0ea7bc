#pragma once
// A host path in its program form through the Z: drive ("/tmp/x" is "Z:\tmp\x"), built
// here without the code under test.

#include <string>

inline std::string ViaZ(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}
