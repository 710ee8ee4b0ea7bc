#pragma once
// The words the front ends take as answers (UTF-8, one answer a line): for the choice list
// a 1-based number or a choice's exact text, "ok" (nothing selected), "cancel" or "about";
// for the overwrite question "ok", "skip" or "cancel".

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

// Reads one line without its line end ("\n" or "\r\n"); false at the end of input.
bool ReadAnswerLine(FILE* in, std::string& line);

// A dialog text for the terminal: code page 932 to UTF-8, line breaks as "\n".
std::string DisplayText(std::string_view cp932);
