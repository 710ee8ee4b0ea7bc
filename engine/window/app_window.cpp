/*
 * Binds a Win32 main window to its AppWindow object. Each object registers a window class named
 * after its own address. One static procedure parses that name back into a pointer, checks it
 * against the set of live objects and forwards the message to the virtual WndProc.
 * WindowProcDispatch records the message, so that DefaultProc can hand it to DefWindowProcA, and
 * calls the matching virtual handler. The base handlers report the message as not handled, so it
 * gets default processing unless a derived class overrides the handler.
 */
#include "engine/window/app_window.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/rect.h"
#include "platform/sdl/cursor.h"

namespace {

// Caption, system menu, sizing frame and minimize box, but no maximize box.
constexpr DWORD kMainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr int kClassNameLimit = 1024;
constexpr int kWindowBytes = 4;

// The objects that exist: a class name is only followed to one of them, so a message for
// a window that outlived its object (or a name that merely looks like one) gets 0.
std::set<AppWindow*>& LiveObjects() {
    // A function-local static, so the set exists before any object's constructor inserts into it.
    static std::set<AppWindow*> objects;
    return objects;
}

// The object named by a class name: its hexadecimal address followed by "QWnd".
AppWindow* ObjectOfClass(const char* name) {
    char* end = nullptr;
    // For a name such as 0041A2B0QWnd the parse stops at Q, end points at "QWnd" and the address
    // is 0x0041A2B0. A name with no leading digits, or with any other suffix, gives null.
    const uintptr_t address = std::strtoull(name, &end, 16);
    if (end == name || std::strcmp(end, "QWnd") != 0) return nullptr;
    AppWindow* object = reinterpret_cast<AppWindow*>(address);
    return LiveObjects().count(object) ? object : nullptr;
}

}  // namespace

AppWindow::AppWindow() { LiveObjects().insert(this); }

AppWindow::~AppWindow() { LiveObjects().erase(this); }

bool AppWindow::CreateMainWindow(HINSTANCE instance, int width, int height, int x, int y) {
    char className[32];
    // %08 pads to at least eight digits. A 64-bit address writes sixteen digits, which with the
    // suffix and the null still fits the 32 bytes.
    std::snprintf(className, sizeof className, "%08" PRIXPTR "QWnd", reinterpret_cast<uintptr_t>(this));
    WNDCLASSA windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ForwardingWindowProc;
    windowClass.cbWndExtra = kWindowBytes;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "AppIcon");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className;
    // Classes stay registered for the process: an earlier object at this address left a
    // class of the same name with the same procedure, which serves this object as well.
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, className, "QWnd", kMainWindowStyle, x, y, width, height, nullptr, nullptr, instance,
                              nullptr);
    if (!window_) return false;
    UpdateClientOffset();
    // CreateWindowExA took width and height as the outer size. AdjustWindowRect enlarges that
    // rectangle by the frame for the window's actual style, and SetWindowPos resizes without
    // moving so that the client area becomes width x height.
    RECT outer{0, 0, width, height};
    AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE);
    ::SetWindowPos(window_, nullptr, 0, 0, RectWidth(outer), RectHeight(outer), SWP_NOMOVE | SWP_NOZORDER);
    ShowCursor(TRUE);
    return true;
}

LRESULT AppWindow::ForwardingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    char name[kClassNameLimit];
    // When no class name can be read, the message is dropped with 0 and gets no default
    // processing.
    if (GetClassNameA(window, name, kClassNameLimit) == 0) return 0;
    AppWindow* object = ObjectOfClass(name);
    // A window whose object is no longer live also gets 0 for every message, without
    // DefWindowProcA.
    return object ? object->WndProc(window, message, wParam, lParam) : 0;
}

bool AppWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(window_, insertAfter, x, y, cx, cy, flags) == TRUE;
}

void AppWindow::SetWindowText(const char* text) { SetWindowTextA(window_, text); }

bool AppWindow::UpdateClientOffset() {
    RECT outer;
    POINT origin;
    GetWindowRect(window_, &outer);
    ClientToScreen(window_, &origin);
    // The offsets are the width of the left border and the height of the top border plus the
    // caption.
    clientOffsetX_ = origin.x - outer.left;
    clientOffsetY_ = origin.y - outer.top;
    return true;
}

bool AppWindow::OnSize(WPARAM, int, int) { return false; }
bool AppWindow::OnMove(int, int) { return false; }
bool AppWindow::OnPaint(WPARAM) { return false; }
bool AppWindow::OnActivateApp(WPARAM, LPARAM) { return false; }
bool AppWindow::OnDisplayChange(int, int, int) { return false; }
bool AppWindow::OnHelp(LPARAM) { return false; }
bool AppWindow::OnCreate() { return false; }
bool AppWindow::OnDestroy() { return false; }
bool AppWindow::OnKeyDown(WPARAM, LPARAM, LPARAM) { return false; }
bool AppWindow::OnKeyUp(WPARAM, LPARAM, LPARAM) { return false; }
bool AppWindow::OnSysKeyDown(WPARAM, LPARAM, LPARAM) { return false; }
bool AppWindow::OnLButtonDown(WPARAM, int, int) { return false; }
bool AppWindow::OnRButtonDown(WPARAM, int, int) { return false; }
bool AppWindow::OnLButtonUp(WPARAM, int, int) { return false; }
bool AppWindow::OnRButtonUp(WPARAM, int, int) { return false; }
bool AppWindow::OnMouseMove(WPARAM, int, int) { return false; }

// Replays the last message recorded by WindowProcDispatch, whatever handler calls it.
LRESULT AppWindow::DefaultProc() { return DefWindowProcA(messageWindow_, message_, wParam_, lParam_); }

void AppWindow::OnTimer() {}
// WaitMessage blocks until new input reaches the thread's queue, so the idle step does not spin.
void AppWindow::OnIdle() { WaitMessage(); }
LRESULT AppWindow::OnSysCommand(WPARAM, LPARAM) { return DefaultProc(); }
LRESULT AppWindow::OnPowerBroadcast(WPARAM, LPARAM) { return DefaultProc(); }

LRESULT AppWindow::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProcDispatch(window, message, wParam, lParam);
}

bool AppWindow::OnMciNotify(WPARAM, LPARAM) { return false; }
// Returns true, but the dispatch ignores the result and still calls DefaultProc. Default WM_CLOSE
// handling destroys the window.
bool AppWindow::OnClose() { return true; }
bool AppWindow::OnDropFiles(WPARAM) { return false; }

LRESULT AppWindow::WindowProcDispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The messages sent while the window is being created already concern it.
    if (!window_) window_ = window;
    messageWindow_ = window;
    message_ = message;
    wParam_ = wParam;
    lParam_ = lParam;
    // The coordinates come from the low and high 16-bit words: x = 100 and y = 50 arrive as lParam
    // 0x00320064.
    const int low = LOWORD(static_cast<uintptr_t>(lParam));
    const int high = HIWORD(static_cast<uintptr_t>(lParam));
    // For handlers whose result matters: 0 when the handler reports the message handled, otherwise
    // default processing.
    const auto zeroOrDefault = [this](bool handled) { return handled ? 0 : DefaultProc(); };
    switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_DESTROY:
        OnDestroy();
        // Destroying the window ends the program's message loop: WM_QUIT is posted with exit code
        // 0.
        PostQuitMessage(0);
        return 0;
    case WM_MOVE: OnMove(low, high); return 0;
    case WM_SIZE: OnSize(wParam, low, high); return 0;
    case WM_PAINT: return zeroOrDefault(OnPaint(wParam));
    case WM_CLOSE: OnClose(); return DefaultProc();
    case WM_ACTIVATEAPP: return zeroOrDefault(OnActivateApp(wParam, lParam));
    case WM_HELP: return zeroOrDefault(OnHelp(lParam));
    // The display handler receives the new width and height from lParam and the bits per pixel
    // from wParam.
    case WM_DISPLAYCHANGE: OnDisplayChange(low, high, static_cast<int>(wParam)); return DefaultProc();
    case WM_KEYDOWN: return zeroOrDefault(OnKeyDown(wParam, lParam, lParam));
    case WM_KEYUP: return zeroOrDefault(OnKeyUp(wParam, lParam, lParam));
    case WM_SYSKEYDOWN: return zeroOrDefault(OnSysKeyDown(wParam, lParam, lParam));
    case WM_SYSCOMMAND: return OnSysCommand(wParam, lParam);
    case WM_TIMER: OnTimer(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(wParam, low, high); return DefaultProc();
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, low, high); return DefaultProc();
    case WM_LBUTTONUP: OnLButtonUp(wParam, low, high); return DefaultProc();
    case WM_RBUTTONDOWN: OnRButtonDown(wParam, low, high); return DefaultProc();
    case WM_RBUTTONUP: OnRButtonUp(wParam, low, high); return DefaultProc();
    case WM_POWERBROADCAST: return OnPowerBroadcast(wParam, lParam);
    case WM_DROPFILES: OnDropFiles(wParam); return DefaultProc();
    case MM_MCINOTIFY: OnMciNotify(wParam, lParam); return DefaultProc();
    default: return DefaultProc();
    }
}
