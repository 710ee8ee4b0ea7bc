/*
 * Writes each message to standard error, then either appends it to a test recorder and reports
 * IDOK, or shows it as an SDL message box on the SDL window of owner.
 */
#include "platform/sdl/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window.h"
#include "platform/text_coding.h"

namespace {

std::vector<RecordedMessageBox>* recorder = nullptr;

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    const std::string textUtf8 = Cp932ToUtf8Lossy(text ? text : "");
    const std::string captionUtf8 = caption ? Cp932ToUtf8Lossy(caption) : std::string("Error");
    std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
    if (recorder) {
        recorder->push_back(
            RecordedMessageBox{owner, text ? text : "", caption ? caption : "", caption != nullptr, type});
        return IDOK;
    }
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, captionUtf8.c_str(), textUtf8.c_str(),
                                               GetSdlWindow(owner));
    return shown == 0 ? IDOK : 0;
}

void RecordMessageBoxes(std::vector<RecordedMessageBox>* messages) { recorder = messages; }
