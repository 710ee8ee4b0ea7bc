#include "tests/support/x11_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// How long one X11 program may take before it is given up (and tried again by the caller,
// where that makes sense); far more than any needs, even on a busy machine.
constexpr int kX11ProgramSeconds = 10;
// How long the server may take to start, and the longest a session lasts.
constexpr double kServerStartSeconds = 60;
constexpr int kSessionSeconds = 900;

// Ends when the file "$1.end" appears or the test process ($2) has gone, so that the server
// never outlives the test, and xvfb-run stops the server and removes its authority file.
const char kServerScript[] = "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$1.part\" && mv \"$1.part\" \"$1\"\n"
                             "while [ ! -e \"$1.end\" ] && kill -0 \"$2\" 2>/dev/null; do sleep 0.2; done\n";

// A window id as xev writes it, whatever the tool that printed it.
std::string HexId(const std::string& id) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(id.c_str(), &end, 0);
    if (id.empty() || (*end != '\0' && *end != '\n') || value == 0) return "";
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

}  // namespace

XvfbSession::XvfbSession() {
    const std::string ready = files_.File("server");
    server_ = std::make_unique<ChildProgram>(
        std::vector<std::string>{"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", kServerScript, "sh",
                                 ready, std::to_string(getpid())},
        std::vector<std::string>{}, "", "", kSessionSeconds);
    const bool up = WaitUntil([&] { return std::filesystem::exists(ready) || server_->Ended(); }, kServerStartSeconds,
                              "the X server to start");
    std::string lines;
    if (!up || !ReadFileBytes(ready, lines)) {
        if (server_->Ended()) ADD_FAILURE() << "xvfb-run ended: " << server_->Wait().err;
        return;
    }
    const size_t end = lines.find('\n');
    display_ = lines.substr(0, end);
    authority_ = end == std::string::npos ? "" : lines.substr(end + 1, lines.find('\n', end + 1) - end - 1);
}

XvfbSession::~XvfbSession() {
    // A server that never came up is killed with its process group.
    if (!Started()) return;
    if (watcher_) {
        watcher_->Signal(SIGTERM);
        watcher_->Wait();
    }
    WriteFileBytes(files_.File("server.end"), "");
    server_->Wait();
}

bool XvfbSession::ToolsInstalled(std::string& missing) {
    for (const char* tool : {"xvfb-run", "xdotool", "import", "xev", "xprop", "timeout"}) {
        if (RunProgram({"sh", "-c", "command -v \"$1\"", "sh", tool}).exitCode != 0) {
            missing = tool;
            return false;
        }
    }
    return true;
}

std::vector<std::string> XvfbSession::Environment() const {
    return {"DISPLAY=" + display_, "XAUTHORITY=" + authority_};
}

ProgramResult XvfbSession::RunX11(const std::vector<std::string>& argv) const {
    std::vector<std::string> bounded = {"timeout", "-k", "2", std::to_string(kX11ProgramSeconds)};
    bounded.insert(bounded.end(), argv.begin(), argv.end());
    return RunProgram(bounded, "", Environment(), "", kX11ProgramSeconds + 20);
}

std::string XvfbSession::VisibleWindow(const std::string& title) const {
    const ProgramResult r = RunX11({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    if (r.exitCode != 0) return "";
    return HexId(r.out.substr(0, r.out.find('\n')));
}

bool XvfbSession::Click(const std::string& title, int x, int y) const {
    const std::string window = VisibleWindow(title);
    if (window.empty()) return false;
    return RunX11({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"})
               .exitCode == 0;
}

bool XvfbSession::TapKey(const std::string& title, int x, int y, const std::string& key) const {
    const std::string window = VisibleWindow(title);
    if (window.empty()) return false;
    return RunX11({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "key", "--delay",
                   "0", key})
               .exitCode == 0;
}

bool XvfbSession::CaptureOnce(const std::string& title, const std::string& file) const {
    std::filesystem::remove(file);
    const std::string window = VisibleWindow(title);
    if (window.empty()) return false;
    return RunX11({"import", "-silent", "-window", window, file}).exitCode == 0 && std::filesystem::exists(file);
}

bool XvfbSession::WatchMappedWindows() {
    const std::string events = files_.File("events.txt");
    watcher_ = std::make_unique<ChildProgram>(
        std::vector<std::string>{"sh", "-c", "exec xev -root -event substructure -event property > \"$1\"", "sh",
                                 events},
        Environment(), "", "", kSessionSeconds);
    // The recorder listens once it has seen a property set on the root window after its start.
    return WaitUntil(
        [&] {
            RunX11({"xprop", "-root", "-f", "KOV_TEST_WATCH", "8s", "-set", "KOV_TEST_WATCH", "on"});
            std::string seen;
            return ReadFileBytes(events, seen) && seen.find("KOV_TEST_WATCH") != std::string::npos;
        },
        kServerStartSeconds, "the window recorder to start");
}

std::vector<std::string> XvfbSession::MappedWindows() const {
    std::string events;
    ReadFileBytes(files_.File("events.txt"), events);
    // Each event is a paragraph; a MapNotify's second line is "    event ROOT, window ID, ...".
    std::vector<std::string> windows;
    for (size_t at = events.find("MapNotify event"); at != std::string::npos;
         at = events.find("MapNotify event", at + 1)) {
        const size_t line = events.find('\n', at);
        const size_t window = line == std::string::npos ? line : events.find(", window ", line);
        if (window == std::string::npos) break;
        const size_t start = window + 9;
        windows.push_back(events.substr(start, events.find_first_of(", \n", start) - start));
    }
    return windows;
}
