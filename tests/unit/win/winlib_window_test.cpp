// The base window's routing of messages, the message pump and the main window's child slots,
// close protocol and layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "swin/sbar.h"
#include "swin/wrun.h"
#include "swin2/scr1.h"
#include "swin2/umain.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/win/winlib_windows.h"

namespace {

// Records which virtual operation each message reached.
class probe : public basic_window {
public:
    // Fills basic_window's style and size fields. The window itself is made later by
    // create_window.
    probe()
    {
        style_ = WS_OVERLAPPEDWINDOW;
        width_ = 200;
        height_ = 100;
    }
    // One string per operation reached, in order. Tests clear it before each message, so a
    // comparison sees only what that message caused.
    std::vector<std::string> calls;

    void on_size(int w, int h, int type) override { add("size", w, h, type); }
    void on_startup() override { calls.push_back("startup"); }
    void on_key(int code) override { add("key", code); }
    void on_close_request() override { calls.push_back("close request"); }
    void on_command(int id, int code, HWND) override { add("command", id, code); }
    // A nonzero answer for id 99 makes routing consume the command before on_command. This is the
    // table's case with no call.
    int filter_command(int id, int, HWND) override { return id == 99; }
    void on_destroy() override { calls.push_back("destroy"); }
    void on_scroll(int bar, int code, int position, HWND) override { add("scroll", bar, code, position); }
    void on_system_close() override { calls.push_back("system close"); }
    int on_system_move() override
    {
        calls.push_back("system move");
        return 1;
    }
    LRESULT on_other_message(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // Only WM_APP is recorded and answered with 5. Every other message goes on to the base
        // class implementation.
        if (message != WM_APP) return basic_window::on_other_message(message, wparam, lparam);
        calls.push_back("other");
        return 5;
    }

private:
    // Builds "name v1 v2 ..." with a fold over the values, each one after a space. For example,
    // add("size", 120, 80, 0) gives "size 120 80 0".
    template <typename... T>
    void add(const char* name, T... values)
    {
        std::string call = name;
        ((call += " " + std::to_string(values)), ...);
        calls.push_back(call);
    }
};

// Replaces the thread's keyboard state. A byte of 0x80 marks a key as down and every key not
// listed is up. An empty list therefore releases all modifiers left over from earlier tests.
void hold_keys(std::initializer_list<int> keys)
{
    BYTE state[256] = {};
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
}

TEST(BasicWindow, RoutesEachMessageToItsOperation)
{
    // With no modifier held, WM_KEYDOWN 'K' yields 4096 + 75 = 4171, the plain key flag with the
    // character code.
    hold_keys({});
    probe window;
    ASSERT_EQ(window.create_window(), 1);
    window.calls.clear();
    const struct {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        const char* call;  // "": no operation
        LRESULT result;
    } cases[] = {
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80), "size 120 80 0", 0},
        {wm_startup, 0, 0, "startup", 0},
        {wm_close_request, 0, 0, "close request", 0},
        {WM_SYSCOMMAND, SC_CLOSE, 0, "system close", 0},
        {WM_SYSCOMMAND, SC_MOVE, 0, "system move", 0},
        {WM_COMMAND, MAKEWPARAM(7, 1), 0, "command 7 1", 0},
        {WM_COMMAND, 99, 0, "", 0},  // the filter consumed it
        {WM_CHAR, 'a', 0, "key 97", 0},
        {WM_KEYDOWN, 'K', 0, "key 4171", 0},  // key_code_key | 'K'
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 33), 0, "scroll 1 5 33", 0},
        {WM_APP, 0, 0, "other", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        window.calls.clear();
        EXPECT_EQ(SendMessageA(window.handle(), c.message, c.wparam, c.lparam), c.result);
        // The expected vector holds one copy of c.call when it is non-empty, and nothing
        // otherwise. A message that reaches no operation must leave calls empty.
        EXPECT_EQ(window.calls, std::vector<std::string>(c.call[0] ? 1 : 0, c.call));
    }
    // SC_CLOSE reached on_system_close only. The window must still exist, so routing did not also
    // close it.
    EXPECT_TRUE(IsWindow(window.handle())) << "the system close command closed the window";
    EXPECT_EQ(captured_faults(), 0);
}

TEST(BasicWindow, KeyCommandsNeedFewerThanTwoModifiers)
{
    probe window;
    ASSERT_EQ(window.create_window(), 1);
    const struct {
        std::initializer_list<int> held;
        std::vector<std::string> calls;
    } cases[] = {
        {{}, {"key 4171"}},
        {{VK_SHIFT}, {"key 12363"}},  // | key_code_shift
        {{VK_SHIFT, VK_CONTROL}, {}},
    };
    for (const auto& c : cases) {
        // Shift adds 8192 to the plain 4171, giving 12363. With Shift and Control both held, no
        // on_key call happens at all.
        hold_keys(c.held);
        window.calls.clear();
        SendMessageA(window.handle(), WM_KEYDOWN, 'K', 0);
        EXPECT_EQ(window.calls, c.calls);
    }
    // Releases every key again so later tests start with no modifiers.
    hold_keys({});
}

TEST(BasicWindow, RelayoutSendsTheClientSizeAndDestroyClearsTheObject)
{
    probe window;
    ASSERT_EQ(window.create_window(), 1);
    RECT client;
    GetClientRect(window.handle(), &client);
    window.calls.clear();
    // relayout must report the current client size with type 0, the same as SIZE_RESTORED. The
    // expected string is built from GetClientRect's right and bottom.
    window.relayout();
    EXPECT_EQ(window.calls, std::vector<std::string>{"size " + std::to_string(client.right) + " " +
                                                     std::to_string(client.bottom) + " 0"});

    HWND handle = window.handle();
    window.calls.clear();
    // Destroying through the raw handle must still reach on_destroy. Afterwards the object holds
    // no handle.
    DestroyWindow(handle);
    EXPECT_EQ(window.calls, std::vector<std::string>{"destroy"});
    EXPECT_EQ(window.handle(), nullptr);
}

TEST(BasicWindow, AMessageForAnotherWindowIsAFault)
{
    probe first, second;
    ASSERT_EQ(first.create_window(), 1);
    ASSERT_EQ(second.create_window(), 1);
    // Slot 0 of the window's extra bytes is pointed at another object. Routing must see the
    // mismatch, report one fault, call neither probe and fall back to the default answer.
    SetWindowLongPtrA(first.handle(), 0, reinterpret_cast<LONG_PTR>(&second));
    clear_reports();
    second.calls.clear();
    EXPECT_EQ(SendMessageA(first.handle(), WM_APP, 0, 0), 0);  // DefWindowProcA's answer
    EXPECT_EQ(captured_faults(), 1);
    EXPECT_TRUE(second.calls.empty());
    // Restores the object's own pointer so that first's later destruction routes to first.
    SetWindowLongPtrA(first.handle(), 0, reinterpret_cast<LONG_PTR>(&first));
}

TEST(MessagePump, DispatchesWaitingMessagesAndPostsATakenQuitAgain)
{
    probe window;
    ASSERT_EQ(window.create_window(), 1);
    // Removes the messages left by creation so that only the posted WM_APP and WM_QUIT are seen.
    drain_messages();
    window.calls.clear();
    PostMessageA(window.handle(), WM_APP, 0, 0);
    PostQuitMessage(7);
    // The pump dispatches WM_APP, takes the WM_QUIT and answers 1. Because it posts the quit
    // again, the loop below ends on a WM_QUIT that still carries exit code 7.
    EXPECT_EQ(message_pump(), 1);
    EXPECT_EQ(window.calls, std::vector<std::string>{"other"});

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    // With the queue empty and no quit waiting, the pump answers 0.
    EXPECT_EQ(message_pump(), 0);
}

// The form can refuse to close, can send a nested close request while it is being asked, and can
// count how often destroy runs.
class closable_form : public form_window {
public:
    bool refuse = false;
    int id = 0;
    // Once: a close request reaches the main window while this form is being asked, as one
    // taken by the message loop of a query would.
    HWND request_while_asked = nullptr;
    // A kept form only loses its window when destroyed, so that the test can count the calls.
    bool kept = false;
    int destroy_calls = 0;

    int may_close() override
    {
        // The field is cleared before sending, so the nested request cannot start yet another one
        // when this form is asked a second time.
        if (HWND main = request_while_asked) {
            request_while_asked = nullptr;
            SendMessageA(main, wm_close_request, 0, 0);
        }
        return refuse ? 0 : 1;
    }
    void destroy() override
    {
        ++destroy_calls;
        if (!kept) {
            form_window::destroy();
            return;
        }
        // A kept form loses only its window. The object stays alive so the test can read
        // destroy_calls and delete it itself.
        if (handle()) DestroyWindow(handle());
    }
};

class test_main : public main_window {
public:
    test_main()
    {
        style_ = WS_OVERLAPPEDWINDOW;
        x_ = y_ = 0;
        width_ = 300;
        height_ = 200;
    }
    std::vector<int> made;

    // Id 0 stands for an id without a child and answers null. Any other id gets a new form opened
    // under the main window. made records the ids in the order they were created.
    form_window* create_child(int id) override
    {
        if (id == 0) return nullptr;  // no child for this id
        auto* form = new closable_form;
        form->id = id;
        form->open(handle());
        made.push_back(id);
        return form;
    }
    // These casts hold because every child of test_main comes from create_child, which only makes
    // closable_form.
    closable_form* at(int slot) { return static_cast<closable_form*>(child(slot)); }
    closable_form* top() { return static_cast<closable_form*>(top_child()); }
    // The child id travels in wParam; lParam is always 0.
    void send(UINT message, int id = 0) { SendMessageA(handle(), message, static_cast<WPARAM>(id), 0); }
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(main.open(), 1);
        // Startup messages are drained and reports cleared, so each test counts only its own
        // faults.
        drain_messages();
        clear_reports();
    }
    void TearDown() override { drain_messages(); }  // a destroyed main window leaves a WM_QUIT

    test_main main;
};

TEST_F(MainWindow, FillsTwentySlotsFromTheBottomAndLaysThemOutAboveTheStatusLine)
{
    // Id 0 makes create_child answer null, so no slot is filled and there is no top child.
    main.send(wm_open_child, 0);
    EXPECT_EQ(main.top_child(), nullptr);
    // One more open than there are slots. The extra one is refused with a single fault, and
    // create_child is never called for it.
    for (int id = 1; id <= main_child_slots + 1; ++id) main.send(wm_open_child, id);
    EXPECT_EQ(main.made.size(), static_cast<size_t>(main_child_slots));
    EXPECT_EQ(captured_faults(), 1);  // the 21st
    // Slots fill from index 0 upward, so the last form opened sits in the highest slot and is the
    // top child.
    EXPECT_EQ(main.top(), main.at(main_child_slots - 1));
    EXPECT_EQ(main.at(0)->id, 1);

    RECT client, status, child;
    GetClientRect(main.handle(), &client);
    GetWindowRect(main.status()->handle(), &status);
    GetWindowRect(main.top()->handle(), &child);
    // Both rectangles are read as two POINTs and mapped from screen coordinates to the main
    // window's client coordinates.
    MapWindowPoints(nullptr, main.handle(), reinterpret_cast<POINT*>(&status), 2);
    MapWindowPoints(nullptr, main.handle(), reinterpret_cast<POINT*>(&child), 2);
    // The status line sits at the client bottom, spans the full width and is exactly its own
    // height. The child fills the space from the top down to the status line.
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.bottom - status.top, main.status()->height());
    EXPECT_EQ(status.right - status.left, client.right);
    EXPECT_EQ(child.top, 0);
    EXPECT_EQ(child.bottom, status.top);
    EXPECT_EQ(child.right, client.right);
}

TEST_F(MainWindow, CloseRequestStopsAtTheFirstChildThatRefuses)
{
    // Three children are open and the middle one refuses. The close request asks from the top:
    // slot 2 agrees and is removed, slot 1 refuses, and slot 0 is never asked.
    for (int id = 1; id <= 3; ++id) main.send(wm_open_child, id);
    main.at(1)->refuse = true;
    main.send(wm_close_request);
    EXPECT_EQ(main.top(), main.at(1));
    EXPECT_EQ(main.at(2), nullptr);
    EXPECT_NE(main.at(0), nullptr);
    // After the refusal no WM_QUIT is waiting and the main window still exists.
    EXPECT_FALSE(drain_messages());
    EXPECT_TRUE(IsWindow(main.handle()));

    main.at(1)->refuse = false;
    HWND window = main.handle();
    // Now every child agrees, so the main window is destroyed. Draining finds the WM_QUIT that its
    // destruction leaves.
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box posts the same request
    EXPECT_TRUE(drain_messages());                     // destroyed: the loop is told to end
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(main.top_child(), nullptr);
}

TEST_F(MainWindow, ReplacingOrClosingTheTopChildAsksItFirst)
{
    main.send(wm_open_child, 1);
    main.send(wm_open_child, 2);
    main.top()->refuse = true;
    // The top child refuses, so both replacing and closing leave it in place. made stays {1, 2},
    // which shows the child is asked before any new one is created.
    main.send(wm_replace_child, 3);
    main.send(wm_close_child);
    EXPECT_EQ(main.top()->id, 2);
    EXPECT_EQ(main.made, (std::vector<int>{1, 2}));

    main.top()->refuse = false;
    // Once the top child agrees, replacing reuses its slot, index 1, for the new child 3.
    main.send(wm_replace_child, 3);
    EXPECT_EQ(main.top(), main.at(1));
    EXPECT_EQ(main.top()->id, 3);
    // Closing the top child uncovers child 1 again, and the whole sequence causes no fault.
    main.send(wm_close_child);
    EXPECT_EQ(main.top()->id, 1);
    EXPECT_EQ(captured_faults(), 0);
}

TEST_F(MainWindow, AChildClosedWhileItWasAskedIsDestroyedOnce)
{
    for (int id = 1; id <= 2; ++id) main.send(wm_open_child, id);
    closable_form* forms[] = {main.at(0), main.at(1)};
    // Kept forms keep their objects after destroy, so the counts can be read after the main window
    // is gone.
    for (closable_form* form : forms) form->kept = true;
    // While form 2 is asked during wm_close_child, a full close request reaches the main window
    // and closes every child. The outer close must not destroy form 2 a second time.
    forms[1]->request_while_asked = main.handle();
    HWND window = main.handle();
    main.send(wm_close_child);
    EXPECT_EQ(main.top_child(), nullptr);
    for (closable_form* form : forms) {
        EXPECT_EQ(form->destroy_calls, 1) << "form " << form->id;
        // The kept forms' destroy leaves the objects alive, so the test deletes them here.
        delete form;
    }
    EXPECT_EQ(captured_faults(), 0);
    EXPECT_TRUE(drain_messages());  // the inner request finished the closing
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainWindow, StatusTextGoesToTheFieldAsItIs)
{
    // The field holds the text exactly as given, '%' included, and the call answers 1.
    EXPECT_EQ(main.status_text(0, "100 % hotovo"), 1);
    EXPECT_STREQ(main.status()->text(0), "100 % hotovo");
    // Field index sbar_fields and -1 both lie outside the fields. Each is answered 0 and reported,
    // so two faults are counted.
    EXPECT_EQ(main.status_text(sbar_fields, "x"), 0);
    EXPECT_EQ(main.status_text(-1, "x"), 0);
    EXPECT_EQ(captured_faults(), 2);
    // A null text is answered 0.
    EXPECT_EQ(main.status_text(1, nullptr), 0);
    EXPECT_EQ(app_status_text(0, "bez aplikace"), 0);  // no application runs in this test
}

}  // namespace
