// Drives a Windows program from outside in end-to-end tests: starts it, finds its windows and
// boxes, reads and sets control texts, presses buttons and keys, and keeps a transcript of boxes.
//
// Texts cross this interface as UTF-8; the programs speak Windows-1250 and the driver converts.
// Every wait polls with a time limit. When the limit runs out, or the program stops answering,
// the driver throws uidriver::failure naming what it waited for, the windows that were open and
// the boxes nobody took; GoogleTest reports the exception and ends the test.
#pragma once
#include <windows.h>

#include <chrono>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace uidriver {

using std::chrono::milliseconds;

// Limit of a wait when the test names none; Wine is slow with the first window of a process, and a
// loaded two-core machine with the sanitizer tests beside it slower still.
constexpr milliseconds default_wait{60000};

// The test cannot go on: a wait ran out, the program stopped answering, a control is missing
// or disabled, a box was not the expected one.
class failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The standard icons of message boxes; other is an icon that is none of them.
enum class icon_kind { none, error, warning, information, question, other };

// Keys a user presses; they go to the keyboard focus of the window's program.
enum class key { enter, escape, tab, shift_tab, space, up, down, left, right, home, end, f1 };

// Calls `done` until it holds (true) or `limit` runs out (false). Every wait of the driver is
// this loop; `done` may throw to end a wait early.
bool poll_until(const std::function<bool()>& done, milliseconds limit);

// Polls `done` until it holds; throws failure naming `what` when `limit` runs out.
void wait_until(const std::function<bool()>& done, const std::string& what,
                milliseconds limit = default_wait);

// Full Windows path of a file in the folder of the running test program.
std::string beside_test(const std::string& name);
// Full Windows path of a file in the Windows build tree, e.g. build_path("tests/e2e/x.exe").
std::string build_path(const std::string& relative);

// Sole owner of a kernel handle: closes it when it goes.
class handle {
public:
    handle() = default;
    explicit handle(HANDLE h) : h_(h) {}
    ~handle() { reset(); }
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    HANDLE get() const { return h_; }
    void reset(HANDLE h = nullptr);

private:
    HANDLE h_ = nullptr;
};

// A window of the driven program. Not owned: the program creates and destroys it.
class window {
public:
    window() = default;
    explicit window(HWND hwnd) : hwnd_(hwnd) {}

    HWND hwnd() const { return hwnd_; }
    explicit operator bool() const { return hwnd_ != nullptr; }
    bool exists() const;
    bool visible() const;
    bool enabled() const;
    std::string title() const;
    std::string class_name() const;
    window owner() const;

    // Controls by id: the first descendant window with that id; failure when there is none.
    HWND control(int id) const;
    bool has_control(int id) const;
    std::string text(int id) const;  // static, edit or button
    bool enabled(int id) const;
    bool checked(int id) const;  // check box or radio button
    void set_text(int id, const std::string& text);
    // Presses a button or check box as a click would; failure when it or the window is
    // disabled or hidden, as a user could not press it either. Does not wait for the effect.
    void click(int id);
    // Id of the control that has the keyboard focus in this window's program (0 when none).
    int focused_id() const;

    // Keys go to the keyboard focus of this window's program after bringing this window to the
    // front. They do not wait for the effect either.
    void press(key k);
    void alt(char letter);  // Alt+letter: a button's or menu's marked letter
    void type(const std::string& text);  // characters into the focused control

    // The close box (system menu Close).
    void close();

    // Waits until the program has painted everything due in the window and its controls and the
    // screen shows it, as before taking a picture of it.
    void wait_painted(milliseconds limit = default_wait) const;

    // What a box says: the texts of its visible static controls, one a line (a message box has
    // just one).
    std::string box_text() const;
    // Captions of the window's buttons in creation order.
    std::vector<std::string> button_texts() const;
    // Whether the box's icon control shows `expected` (an icon of this process, say one loaded
    // from the program's resources): the screen must match the icon drawn here in every pixel
    // the icon covers. Under Wine another program's icon handle cannot be read, so the pixels
    // are compared. Poll it: the box paints late.
    bool shows_icon(HICON expected) const;
    // Which standard icon the box shows, by the same comparison with the system's icons.
    icon_kind icon() const;

private:
    HWND hwnd_ = nullptr;
};

// One message box or dialog as it appeared.
struct box {
    std::string title;
    std::string text;
};
bool operator==(const box& a, const box& b);
inline bool operator!=(const box& a, const box& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const box& b);

// A started program. It and every program it starts, directly or not, run in a job of their own:
// the destructor ends them all, those still running and those left behind after it ended, and
// fails the test when a box appeared that the test never took (naming its title and text).
class app {
public:
    // `program` is a Windows path (see beside_test); arguments are quoted where needed; an empty
    // `workdir` keeps the test's current directory. A non-empty `typed` is argument 0 as a user
    // typed it at a command prompt (a bare name, say); the program started is still `program`.
    explicit app(const std::string& program, const std::vector<std::string>& args = {},
                 const std::string& workdir = {}, const std::string& typed = {});
    ~app();
    app(const app&) = delete;
    app& operator=(const app&) = delete;

    DWORD pid() const { return pid_; }
    bool running() const;
    // Waits for the program to end and returns its exit code. Fails at once when a box that the
    // test has not taken is up, since the program cannot end past it.
    int wait_exit(milliseconds limit = default_wait);
    // Ends the program and everything it started, and waits until they are gone.
    void kill();

    // Visible top-level windows of the program.
    std::vector<window> windows();
    // First visible top-level window with exactly this title (and this class, unless empty).
    window find_window(const std::string& title, const std::string& cls = {});
    // The waits return once the program has handled what was sent to it, so that a window just
    // shown has its controls and texts.
    window wait_window(const std::string& title, const std::string& cls = {},
                       milliseconds limit = default_wait);
    window wait_class(const std::string& cls, milliseconds limit = default_wait);
    // Waits until the window is destroyed or hidden (a closed box is hidden before it goes).
    void wait_gone(const window& w, milliseconds limit = default_wait);

    // Boxes are message boxes and dialogs (class "#32770"), in the order they appeared. A test
    // takes each one in turn. A box's text is what it said when the test took it (or, not taken,
    // the last text seen while it was open).
    window next_box(milliseconds limit = default_wait);
    // Takes the next box and checks title and text; failure naming both boxes when they differ.
    window expect_box(const std::string& title, const std::string& text,
                      milliseconds limit = default_wait);
    // Every box so far, taken or not.
    std::vector<box> transcript();
    // Boxes that appeared and were not taken yet.
    std::vector<box> pending_boxes();
    // Adds a test failure naming each box not taken, and counts them as taken.
    void expect_no_pending_boxes();

private:
    struct seen {
        HWND hwnd;
        box shown;
        bool open;
    };
    void scan();
    DWORD job_processes() const;
    void poll(const std::function<bool()>& done, const std::string& what, milliseconds limit,
              bool needs_running = true);
    std::string state() const;
    [[noreturn]] void fail(const std::string& what) const;

    handle job_;
    handle process_;
    DWORD pid_ = 0;
    std::string name_;
    std::vector<seen> boxes_;
    size_t taken_ = 0;
};

}  // namespace uidriver
