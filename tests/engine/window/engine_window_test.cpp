// The engine's window: its class, the message table, the mouse record, keys and the frame
// timers, with events pushed into SDL's real queue on the dummy video driver.

#include <SDL.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/clock.h"
#include "platform/sdl/virtual_keys.h"
#include "tests/support/engine_fixture.h"

namespace {

constexpr LRESULT kDefaultAnswer = 0x5EED;
constexpr LRESULT kOwnAnswer = 77;

// The format attribute lets the compiler check the arguments against the format; output longer
// than the 160-byte buffer is cut short by vsnprintf.
std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
    char buffer[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Records every window operation with its arguments; answers with `answer`, and stands in
// for the default processing with kDefaultAnswer.
class TableEngine : public TestEngine {
public:
    using AppWindow::WindowProcDispatch;

    // Each bool operation records its name and arguments and returns `answer`; the dispatcher's
    // use of that value is what the Answer kinds below describe.
    bool OnSize(WPARAM t, int w, int h) override { return Note(Text("OnSize %u %d %d", unsigned(t), w, h)); }
    bool OnMove(int x, int y) override { return Note(Text("OnMove %d %d", x, y)); }
    bool OnPaint(WPARAM w) override { return Note(Text("OnPaint %u", unsigned(w))); }
    bool OnActivateApp(WPARAM a, LPARAM t) override { return Note(Text("OnActivateApp %u %ld", unsigned(a), long(t))); }
    bool OnDisplayChange(int w, int h, int b) override { return Note(Text("OnDisplayChange %d %d %d", w, h, b)); }
    bool OnHelp(LPARAM info) override { return Note(Text("OnHelp %ld", long(info))); }
    bool OnCreate() override { return Note("OnCreate"); }
    bool OnDestroy() override { return Note("OnDestroy"); }
    bool OnKeyDown(WPARAM k, LPARAM d, LPARAM d2) override { return Key("OnKeyDown", k, d, d2); }
    bool OnKeyUp(WPARAM k, LPARAM d, LPARAM d2) override { return Key("OnKeyUp", k, d, d2); }
    bool OnSysKeyDown(WPARAM k, LPARAM d, LPARAM d2) override { return Key("OnSysKeyDown", k, d, d2); }
    bool OnLButtonDown(WPARAM k, int x, int y) override { return Mouse("OnLButtonDown", k, x, y); }
    bool OnRButtonDown(WPARAM k, int x, int y) override { return Mouse("OnRButtonDown", k, x, y); }
    bool OnLButtonUp(WPARAM k, int x, int y) override { return Mouse("OnLButtonUp", k, x, y); }
    bool OnRButtonUp(WPARAM k, int x, int y) override { return Mouse("OnRButtonUp", k, x, y); }
    bool OnMouseMove(WPARAM k, int x, int y) override { return Mouse("OnMouseMove", k, x, y); }
    // message_ is the message being dispatched, so each default call is recorded with its own
    // message number in hex.
    LRESULT DefaultProc() override {
        calls.push_back(Text("DefaultProc %#x", message_));
        return kDefaultAnswer;
    }
    // OnTimer returns nothing, so WM_TIMER is answered with 0 whatever `answer` holds.
    void OnTimer() override { Note("OnTimer"); }
    // This operation and OnPowerBroadcast return an LRESULT, which the dispatcher passes back
    // unchanged as kOwnAnswer.
    LRESULT OnSysCommand(WPARAM w, LPARAM l) override {
        Note(Text("OnSysCommand %#x %ld", unsigned(w), long(l)));
        return kOwnAnswer;
    }
    LRESULT OnPowerBroadcast(WPARAM e, LPARAM d) override {
        Note(Text("OnPowerBroadcast %u %ld", unsigned(e), long(d)));
        return kOwnAnswer;
    }
    bool OnMciNotify(WPARAM f, LPARAM d) override { return Note(Text("OnMciNotify %u %ld", unsigned(f), long(d))); }
    bool OnClose() override { return Note("OnClose"); }
    bool OnDropFiles(WPARAM d) override { return Note(Text("OnDropFiles %u", unsigned(d))); }

    std::vector<std::string> calls;
    bool answer = true;

private:
    bool Note(const std::string& call) {
        calls.push_back(call);
        return answer;
    }
    // The key data is written once for each of its two arguments, which is why the expected
    // strings repeat it.
    bool Key(const char* name, WPARAM k, LPARAM d, LPARAM d2) {
        return Note(Text("%s %#x %#lx %#lx", name, unsigned(k), long(d), long(d2)));
    }
    bool Mouse(const char* name, WPARAM k, int x, int y) { return Note(Text("%s %u %d %d", name, unsigned(k), x, y)); }
};

// The engine is replaced with a TableEngine before its window is created, so the window's messages
// reach the recording overrides.
class EngineWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = std::make_unique<TableEngine>();
        CreateEngineWindow(*engine);
    }
    // The cast holds because SetUp always installs a TableEngine.
    TableEngine& table() { return static_cast<TableEngine&>(*engine); }
    HWND engineWindow() { return engine->Window(); }
    // The recorded calls of one operation.
    std::vector<std::string> CallsOf(const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& call : table().calls) {
            // The name must match a call exactly or be followed by a space, so "OnKeyDown" does
            // not pick up calls whose names only begin with it.
            if (call.rfind(name + " ", 0) == 0 || call == name) found.push_back(call);
        }
        return found;
    }
};

// Zero: the result is 0 whatever the operation returns. ZeroWhenTrue: the result is 0 when the
// operation returns true; otherwise default processing runs and its result is returned. Default:
// default processing always follows the operation and gives the result. Own: the operation's own
// result is returned.
enum class Answer { Zero, ZeroWhenTrue, Default, Own };

struct TableRow {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* call;  // empty: no operation
    Answer answer;
};

// The words of lParam are unsigned: MAKELPARAM(10, 0xFFF0) reaches OnMove as 10 65520.
// WM_DISPLAYCHANGE takes the depth from wParam and the size from lParam, so it gives 1024 768 16.
// The last three rows reach no operation, only default processing.
const TableRow kTable[] = {
    {WM_CREATE, 0, 0, "OnCreate", Answer::Zero},
    {WM_DESTROY, 0, 0, "OnDestroy", Answer::Zero},
    {WM_MOVE, 0, MAKELPARAM(10, 0xFFF0), "OnMove 10 65520", Answer::Zero},
    {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(800, 600), "OnSize 2 800 600", Answer::Zero},
    {WM_PAINT, 7, 0, "OnPaint 7", Answer::ZeroWhenTrue},
    {WM_CLOSE, 0, 0, "OnClose", Answer::Default},
    {WM_ACTIVATEAPP, 1, 99, "OnActivateApp 1 99", Answer::ZeroWhenTrue},
    {WM_HELP, 0, 1234, "OnHelp 1234", Answer::ZeroWhenTrue},
    {WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768), "OnDisplayChange 1024 768 16", Answer::Default},
    {WM_KEYDOWN, 0x41, 0x1E0001, "OnKeyDown 0x41 0x1e0001 0x1e0001", Answer::ZeroWhenTrue},
    {WM_KEYUP, 0x41, static_cast<LPARAM>(0xC01E0001u), "OnKeyUp 0x41 0xc01e0001 0xc01e0001", Answer::ZeroWhenTrue},
    {WM_SYSKEYDOWN, 0x79, 0x440001, "OnSysKeyDown 0x79 0x440001 0x440001", Answer::ZeroWhenTrue},
    {WM_SYSCOMMAND, 0xF060, 5, "OnSysCommand 0xf060 5", Answer::Own},
    {WM_TIMER, 3, 0, "OnTimer", Answer::Zero},
    {WM_MOUSEMOVE, 1, MAKELPARAM(0xFFFB, 20), "OnMouseMove 1 65531 20", Answer::Default},
    {WM_LBUTTONDOWN, 1, MAKELPARAM(1, 2), "OnLButtonDown 1 1 2", Answer::Default},
    {WM_LBUTTONUP, 0, MAKELPARAM(3, 4), "OnLButtonUp 0 3 4", Answer::Default},
    {WM_RBUTTONDOWN, 2, MAKELPARAM(5, 6), "OnRButtonDown 2 5 6", Answer::Default},
    {WM_RBUTTONUP, 0, MAKELPARAM(7, 8), "OnRButtonUp 0 7 8", Answer::Default},
    {WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0, "OnPowerBroadcast 0 0", Answer::Own},
    {WM_DROPFILES, 0x55, 0, "OnDropFiles 85", Answer::Default},
    {MM_MCINOTIFY, 1, 0x10, "OnMciNotify 1 16", Answer::Default},
    {WM_MBUTTONDOWN, 16, 0, "", Answer::Default},
    {WM_SYSKEYUP, 0x12, 0, "", Answer::Default},
    {0x0400, 1, 2, "", Answer::Default},
};

}  // namespace

TEST_F(EngineWindowTest, ClassNameCarriesTheObjectAddress) {
    char name[64];
    ASSERT_GT(GetClassNameA(engineWindow(), name, sizeof name), 0);
    char expected[64];
    // The expected name is the object's address in uppercase hex, padded to at least eight digits,
    // followed by "QWnd".
    std::snprintf(expected, sizeof expected, "%08" PRIXPTR "QWnd", reinterpret_cast<uintptr_t>(engine.get()));
    EXPECT_STREQ(name, expected);

    // A second object gets a class of its own, and each window leads to its own object.
    TestEngine second;
    CreateEngineWindow(second);
    ASSERT_GT(GetClassNameA(second.Window(), name, sizeof name), 0);
    EXPECT_STRNE(name, expected);
    // Each window's motion must land in its own object's record, 11 in the first and 21, 22 in the
    // second.
    PushMouseMotion(engineWindow(), 11, 12);
    PushMouseMotion(second.Window(), 21, 22);
    DispatchAll();
    EXPECT_EQ(engine->Mouse().x, 11u);
    EXPECT_EQ(second.Mouse().x, 21u);
    EXPECT_EQ(second.Mouse().y, 22u);
    // The second window is destroyed and its events are drained before `second` leaves scope.
    DestroyWindow(second.Window());
    DispatchAll();
}

TEST_F(EngineWindowTest, MessageOfAWindowWithoutItsObjectIsAnsweredWithZero) {
    HWND orphan = nullptr;
    {
        // The object ends with this scope while its window stays open, giving a window without an
        // object.
        TestEngine gone;
        CreateEngineWindow(gone);
        orphan = gone.Window();
    }
    // Both the queue path and a direct call to ForwardingWindowProc answer with 0 rather than with
    // default processing.
    EXPECT_EQ(SendMessageA(orphan, WM_SYSCOMMAND, 0xF060, 0), 0);
    EXPECT_EQ(AppWindow::ForwardingWindowProc(orphan, WM_MOUSEMOVE, 0, 0), 0);
    DestroyWindow(orphan);
}

TEST_F(EngineWindowTest, MessageTableReachesEachOperation) {
    // Each row is dispatched twice, once with the operations returning true and once false,
    // straight through WindowProcDispatch rather than through the queue. For example, WM_PAINT
    // with false records "OnPaint 7" and then "DefaultProc 0xf" and returns kDefaultAnswer.
    for (const bool answer : {true, false}) {
        for (const TableRow& row : kTable) {
            SCOPED_TRACE(Text("message %#x answer %d", row.message, answer));
            table().answer = answer;
            table().calls.clear();
            const LRESULT result = table().WindowProcDispatch(engineWindow(), row.message, row.wParam, row.lParam);

            std::vector<std::string> expected;
            if (*row.call) expected.push_back(row.call);
            const bool usesDefault = row.answer == Answer::Default || (row.answer == Answer::ZeroWhenTrue && !answer);
            if (usesDefault) expected.push_back(Text("DefaultProc %#x", row.message));
            EXPECT_EQ(table().calls, expected);
            switch (row.answer) {
            case Answer::Zero: EXPECT_EQ(result, 0); break;
            case Answer::ZeroWhenTrue: EXPECT_EQ(result, answer ? 0 : kDefaultAnswer); break;
            case Answer::Default: EXPECT_EQ(result, kDefaultAnswer); break;
            case Answer::Own: EXPECT_EQ(result, kOwnAnswer); break;
            }
        }
    }
    // WM_DESTROY posted the quit message.
    EXPECT_TRUE(DispatchAll());
}

TEST_F(EngineWindowTest, PowerQueriesAreRefusedAndOtherEventsGetTheDefault) {
    // A plain TestEngine has the real operations: suspend and standby queries are refused, and any
    // other power event gets 0.
    TestEngine plain;
    CreateEngineWindow(plain);
    EXPECT_EQ(SendMessageA(plain.Window(), WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), BROADCAST_QUERY_DENY);
    EXPECT_EQ(SendMessageA(plain.Window(), WM_POWERBROADCAST, PBT_APMQUERYSTANDBY, 0), BROADCAST_QUERY_DENY);
    EXPECT_EQ(SendMessageA(plain.Window(), WM_POWERBROADCAST, 7, 0), 0);  // resume
    DestroyWindow(plain.Window());
    DispatchAll();
}

TEST_F(EngineWindowTest, MouseMessagesFillTheMouseRecordAndNothingElse) {
    // down and up collect one bit for each button pressed or released over all the events, keys
    // holds the buttons still down, and x and y hold the last position. Here that is left and
    // middle released and right still held at (14, 24).
    PushMouseButton(engineWindow(), SDL_BUTTON_LEFT, true, 10, 20);
    PushMouseButton(engineWindow(), SDL_BUTTON_RIGHT, true, 11, 21);
    PushMouseButton(engineWindow(), SDL_BUTTON_LEFT, false, 12, 22);
    PushMouseButton(engineWindow(), SDL_BUTTON_MIDDLE, true, 13, 23);
    PushMouseButton(engineWindow(), SDL_BUTTON_MIDDLE, false, 14, 24);
    DispatchAll();
    const MouseRecord& mouse = engine->Mouse();
    EXPECT_EQ(mouse.down, MouseRecord::kLeft | MouseRecord::kRight | MouseRecord::kMiddle);
    EXPECT_EQ(mouse.up, MouseRecord::kLeft | MouseRecord::kMiddle);
    EXPECT_EQ(mouse.keys, MK_RBUTTON);  // the right button is still held
    EXPECT_EQ(mouse.x, 14u);
    EXPECT_EQ(mouse.y, 24u);

    // Left of and above the client area (a captured pointer) the words are unsigned.
    PushMouseMotion(engineWindow(), -5, -3);
    DispatchAll();
    EXPECT_EQ(mouse.x, 0xFFFBu);
    EXPECT_EQ(mouse.y, 0xFFFDu);

    // The wheel keeps its wParam only: delta in the high word, keys in the low word.
    PushWheel(engineWindow(), -2, 100, 100);
    DispatchAll();
    EXPECT_EQ(mouse.wheel, static_cast<uint32_t>(MAKEWPARAM(MK_RBUTTON, static_cast<WORD>(-2 * WHEEL_DELTA))));
    EXPECT_EQ(mouse.x, 0xFFFBu);
    EXPECT_EQ(mouse.keys, MK_RBUTTON);

    // Releasing the right button adds kRight to up and empties keys.
    PushMouseButton(engineWindow(), SDL_BUTTON_RIGHT, false, 1, 1);
    DispatchAll();
    EXPECT_EQ(mouse.up, MouseRecord::kLeft | MouseRecord::kRight | MouseRecord::kMiddle);
    EXPECT_EQ(mouse.keys, 0u);
    // None of it reached the mouse operations or the default processing.
    for (const std::string& call : table().calls) EXPECT_EQ(call.find("Button"), std::string::npos) << call;
    EXPECT_TRUE(CallsOf("OnMouseMove").empty());
}

TEST_F(EngineWindowTest, DoubleClicksCountAsButtonDownEvents) {
    struct Case {
        UINT message;
        uint32_t down;
    };
    for (const Case& c : {Case{WM_LBUTTONDBLCLK, MouseRecord::kLeft}, Case{WM_RBUTTONDBLCLK, MouseRecord::kRight},
                          Case{WM_MBUTTONDBLCLK, MouseRecord::kMiddle}}) {
        table().calls.clear();
        // The record is reset for each case, so down must hold only this button's bit. Each double
        // click is answered with 1 and never reaches the recorded operations.
        engine->Mouse() = MouseRecord{};
        EXPECT_EQ(SendMessageA(engineWindow(), c.message, MK_SHIFT, MAKELPARAM(3, 4)), 1);
        EXPECT_EQ(engine->Mouse().down, c.down);
        EXPECT_EQ(engine->Mouse().up, 0u);
        EXPECT_EQ(engine->Mouse().keys, MK_SHIFT);
        EXPECT_EQ(engine->Mouse().x, 3u);
        EXPECT_TRUE(table().calls.empty());
    }
}

TEST_F(EngineWindowTest, KeysArriveAsVirtualKeyCodesWithTheirKeyData) {
    PushKey(engineWindow(), SDL_SCANCODE_A, true);
    // The repeated press sets bit 30 (0x40000000); the release sets bits 30 and 31. Both carry
    // repeat count 1 and scan code 0x1E.
    PushKey(engineWindow(), SDL_SCANCODE_A, true, true);
    PushKey(engineWindow(), SDL_SCANCODE_A, false);
    PushKey(engineWindow(), SDL_SCANCODE_F10, true);
    PushKey(engineWindow(), SDL_SCANCODE_F10, false);
    DispatchAll();
    // Repeat count 1, scan code 0x1E; bit 30 the previous state, bit 31 the transition.
    EXPECT_EQ(CallsOf("OnKeyDown"),
              (std::vector<std::string>{"OnKeyDown 0x41 0x1e0001 0x1e0001", "OnKeyDown 0x41 0x401e0001 0x401e0001"}));
    EXPECT_EQ(CallsOf("OnKeyUp"), (std::vector<std::string>{"OnKeyUp 0x41 0xc01e0001 0xc01e0001"}));
    // F10 is a system key.
    EXPECT_EQ(CallsOf("OnSysKeyDown"), (std::vector<std::string>{"OnSysKeyDown 0x79 0x440001 0x440001"}));
}

TEST_F(EngineWindowTest, FrameTimersRunWhileActiveAndAreKilledOnDeactivation) {
    // The test clock starts at 0. timerIds moves it 5 ms on and drains the queue, collecting the
    // ids of the WM_TIMER messages. The guard caps the drain at 1000 messages.
    SetTestClock(0);
    // The timers that come when their 5 ms have passed.
    auto timerIds = [&] {
        SkipTestClockTo(ClockMilliseconds() + 5);
        std::set<WPARAM> ids;
        MSG msg;
        for (int guard = 0; guard < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (msg.message == WM_TIMER) ids.insert(msg.wParam);
            DispatchMessageA(&msg);
        }
        return ids;
    };
    const std::set<WPARAM> all{1, 2, 3, 4, 5};
    // The table engine records; a plain engine has the real activation.
    TestEngine plain;
    CreateEngineWindow(plain);
    // No timers come before the window is shown, because the application is not active yet.
    EXPECT_TRUE(timerIds().empty());
    ShowWindow(plain.Window(), SW_SHOW);  // activates the application
    EXPECT_TRUE(plain.IsActive());
    EXPECT_EQ(timerIds(), all);

    // Losing focus deactivates the engine and no timer comes afterwards; regaining focus starts
    // all five again.
    PushWindowEvent(plain.Window(), SDL_WINDOWEVENT_FOCUS_LOST);
    DispatchAll();
    EXPECT_FALSE(plain.IsActive());
    EXPECT_TRUE(timerIds().empty());

    PushWindowEvent(plain.Window(), SDL_WINDOWEVENT_FOCUS_GAINED);
    DispatchAll();
    EXPECT_TRUE(plain.IsActive());
    EXPECT_EQ(timerIds(), all);
    DestroyWindow(plain.Window());
    DispatchAll();
}
