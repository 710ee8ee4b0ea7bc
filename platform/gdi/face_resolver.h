#pragma once
// From a GDI face name (code page 932) to a font file: the Windows Japanese faces map to
// the IPA families, any other name goes to fontconfig with the language Japanese (and to
// IPAGothic when the match cannot write Japanese). A leading "@" asks for the vertical
// face of the name after it.

#include <string>
#include <string_view>

struct ResolvedFace {
    std::string family;  // the family found, UTF-8
    std::string file;    // host path
    int index = 0;       // face index inside the file
    bool vertical = false;
};

// The family a face name maps to by name alone, without "@" (empty for the fontconfig
// search), and whether it is vertical.
struct FaceMapping {
    std::string family;
    std::string searchName;  // the name fontconfig is asked for, UTF-8, when family is empty
    bool vertical = false;
};
FaceMapping MapFaceName(std::string_view cp932Face);

// Finds the file; false when not even IPAGothic is installed. Results are kept per name.
// Not thread-safe: callers hold the GDI lock.
bool ResolveFace(std::string_view cp932Face, ResolvedFace& out);
