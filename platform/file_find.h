#pragma once
// The class library's file finder: the files and folders of one folder whose names match
// a wildcard pattern, by the system's rules: "*" stands for any run of characters and "?"
// for one, letters match without regard to ASCII case, and a pattern ending in ".*" also
// matches names without that dot ("*.*" matches every name). Folders, "." and ".."
// included, are found like files. Matches come in name order (letter case aside). A name
// with characters code page 932 lacks is found too, under a stand-in that names no file
// (HasCp932Name tells it), so that a caller can tell it is there.
//
//     CFileFind finder;
//     for (BOOL more = finder.FindFile("C:\\KOV\\*.*"); more;) {
//         more = finder.FindNextFile();
//         ... finder.GetFilePath() ...
//     }

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

class CFileFind {
public:
    // Lists the matches of a program path pattern; false when there is none.
    BOOL FindFile(std::string_view pattern = "*.*");
    // Moves to the next match; false when that match is the last one.
    BOOL FindNextFile();
    void Close();

    // The current match: its folder and name, its name, and what it is.
    std::string GetFilePath() const;
    std::string GetFileName() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    // False when the match's name has characters code page 932 lacks: its name and path
    // then hold "?" for each of them and name no file.
    BOOL HasCp932Name() const;

private:
    struct Match {
        std::string name;
        bool isDirectory = false;
        bool hasCp932Name = true;
    };
    std::string root_;
    std::vector<Match> matches_;
    size_t next_ = 0;
};

// True when name matches the wildcard pattern by the rules above (code page 932 texts).
bool WildcardMatch(std::string_view pattern, std::string_view name);
