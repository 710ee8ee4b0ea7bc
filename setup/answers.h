#pragma once
// The words the front ends take as answers (UTF-8, one answer a line): for the choice list
// a 1-based number or a choice's exact text, "ok" (nothing selected), "cancel" or "about",
// or "folder PATH" to change the install folder; for the overwrite question "ok", "skip"
// or "cancel".

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/setup_window.h"

// choices are the listed texts in code page 932. None when the answer means nothing here;
// a number beyond the list is OK with nothing selected.
std::optional<ChoiceAnswer> ParseChoiceAnswer(std::string_view answer, const std::vector<std::string>& choices);
std::optional<OverwriteAnswer> ParseOverwriteAnswer(std::string_view answer);

// The PATH of a "folder PATH" answer without blanks around it ("" for a bare "folder");
// none for any other answer.
std::optional<std::string_view> FolderAnswerPath(std::string_view answer);

// An install folder the user typed (UTF-8): a drive letter and its path ("C:\Games", with
// "/" or "\" between folders) or a host path starting with "/" (taken in its drive form, as
// /home/me is Z:\home\me). On success folder is the code page 932 path with single "\"
// separators and a closing "\", as install scripts write it. Otherwise false, folder as it
// was, and refusal says why (UTF-8): nothing given, a NUL byte or another control character,
// characters code page 932 lacks, no drive letter, or a drive that stands for no folder.
bool ParseFolderAnswer(std::string_view typed, std::string& folder, std::string& refusal);

// Reads one line without its line end ("\n" or "\r\n"); false at the end of input.
bool ReadAnswerLine(FILE* in, std::string& line);

// A dialog text for the terminal: code page 932 to UTF-8, line breaks as "\n".
std::string DisplayText(std::string_view cp932);
