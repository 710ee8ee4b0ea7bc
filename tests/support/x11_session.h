#pragma once
// A real X server for the tests that drive a window with real X11 input: Xvfb started by
// xvfb-run with an authority file of its own, for as long as the object lives (and never
// longer than the test process). CTest gives the tests that use one, those whose names hold
// "UnderXvfb", the resource lock "x11", so two never run at once.
//
// Every X11 program runs under a short deadline of its own, and a window is looked up again
// before every action on it, among the visible windows only: the window acted on is the one
// on screen now, and its id is never empty (ImageMagick's import with an empty id would wait
// for a person to click a window).

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

class XvfbSession {
public:
    // Starts the server; the test fails when it is not up within the deadline.
    XvfbSession();
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // The programs the session runs, or the first of them that is not installed.
    static bool ToolsInstalled(std::string& missing);

    bool Started() const { return !display_.empty(); }
    // DISPLAY and XAUTHORITY of the server, for a program run on it.
    std::vector<std::string> Environment() const;

    // The id of the first visible window whose title is `title`, looked up now; empty when
    // there is none.
    std::string VisibleWindow(const std::string& title) const;
    // Moves the pointer to (x, y) of the visible window of that title and clicks the left
    // button; false when there is no such window or xdotool fails.
    bool Click(const std::string& title, int x, int y) const;
    // Moves the pointer to (x, y) of the visible window of that title, which gives it the
    // keyboard, and taps the key (an X key name such as Return): press and release sent
    // back to back, as a quick tap comes; false when there is no such window or xdotool
    // fails.
    bool TapKey(const std::string& title, int x, int y, const std::string& key) const;
    // One capture of the visible window of that title into file (its type by the name's
    // suffix), as ImageMagick's import reads it; false at once when there is no such window,
    // and when import fails or hangs for a few seconds.
    bool CaptureOnce(const std::string& title, const std::string& file) const;

    // Starts recording the windows mapped on the screen (children of the root window); true
    // once the recorder sees what happens on the screen.
    bool WatchMappedWindows();
    // The ids of the windows mapped since WatchMappedWindows, in order.
    std::vector<std::string> MappedWindows() const;

private:
    ProgramResult RunX11(const std::vector<std::string>& argv) const;

    TempDir files_;
    std::unique_ptr<ChildProgram> server_;
    std::unique_ptr<ChildProgram> watcher_;
    std::string display_, authority_;
};
