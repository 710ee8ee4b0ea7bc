#pragma once
// AppWindow: the root of the engine chain, a main window whose messages become virtual
// operations. Its window class is named after the object's address ("%08XQWnd", all the
// address's hexadecimal digits), and the class's procedure finds the object through that
// name. The operations are declared in the order of the engine's table: the window
// operations here, the display and frame operations in DDrawDisplay.

#include "platform/sdl/message_queue.h"
#include "platform/sdl/window.h"

class AppWindow {
public:
    AppWindow();
    virtual ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Registers the class and creates the window (width x height client area at x, y);
    // false when the window cannot be created.
    bool CreateMainWindow(HINSTANCE instance, int width, int height, int x, int y);
    // The procedure of every such class: the object named by the class, or 0.
    static LRESULT ForwardingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    void SetWindowText(const char* text);
    // The client area's top-left corner in screen coordinates minus the window's.
    bool UpdateClientOffset();

    // The window operations, in table order.
    virtual bool OnSize(WPARAM type, int width, int height);
    virtual bool OnMove(int x, int y);
    virtual bool OnPaint(WPARAM wParam);
    virtual bool OnActivateApp(WPARAM active, LPARAM thread);
    virtual bool OnDisplayChange(int width, int height, int bits);
    virtual bool OnHelp(LPARAM helpInfo);
    virtual bool OnCreate();
    virtual bool OnDestroy();
    virtual bool OnKeyDown(WPARAM key, LPARAM keyData, LPARAM keyData2);
    virtual bool OnKeyUp(WPARAM key, LPARAM keyData, LPARAM keyData2);
    virtual bool OnSysKeyDown(WPARAM key, LPARAM keyData, LPARAM keyData2);
    virtual bool OnLButtonDown(WPARAM keys, int x, int y);
    virtual bool OnRButtonDown(WPARAM keys, int x, int y);
    virtual bool OnLButtonUp(WPARAM keys, int x, int y);
    virtual bool OnRButtonUp(WPARAM keys, int x, int y);
    virtual bool OnMouseMove(WPARAM keys, int x, int y);
    virtual LRESULT DefaultProc();
    virtual void OnTimer();
    virtual void OnIdle();
    virtual LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnPowerBroadcast(WPARAM event, LPARAM data);
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnMciNotify(WPARAM flags, LPARAM device);
    virtual bool OnClose();
    virtual bool OnDropFiles(WPARAM drop);

    HWND Window() const { return window_; }
    LONG ClientOffsetX() const { return clientOffsetX_; }
    LONG ClientOffsetY() const { return clientOffsetY_; }

protected:
    // The message table: stores the current message and calls its operation.
    LRESULT WindowProcDispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    LONG clientOffsetX_ = 0;
    LONG clientOffsetY_ = 0;
    HWND messageWindow_ = nullptr;
    UINT message_ = 0;
    WPARAM wParam_ = 0;
    LPARAM lParam_ = 0;
};
