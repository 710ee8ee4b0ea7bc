#pragma once
// Message boxes as SDL message boxes, their text converted from code page 932 to UTF-8.
// Every message is also written to standard error, so it is seen without a desktop.

#include <string>
#include <vector>

#include "platform/win_types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr int IDOK = 1;

// IDOK once shown (or recorded), 0 when SDL could not show it. A null caption shows the
// system's default caption "Error".
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Test hook: while a recorder is set, message boxes are appended to it instead of shown.
struct RecordedMessageBox {
    HWND owner = nullptr;
    std::string text;     // code page 932, as passed
    std::string caption;  // code page 932, as passed
    bool hasCaption = false;
    UINT type = 0;
};
void RecordMessageBoxes(std::vector<RecordedMessageBox>* recorder);
