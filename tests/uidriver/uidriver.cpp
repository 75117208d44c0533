/*
 * Drives a program under test through its windows, the way a user would. The program starts
 * suspended inside a job object that kills every process in it when the job closes. Controls are
 * read and set through messages sent with a time limit, and keys go as hardware input after the
 * window is brought to the front. app keeps every dialog-class box the program shows, in the order
 * seen: each poll round calls scan, so boxes are caught during any wait. next_box and expect_box
 * take them in that order, and the destructor reports any box left untaken. Failures are thrown as
 * failure, with a listing of the program's windows and untaken boxes.
 */
#include "tests/uidriver/uidriver.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <ostream>
#include <sstream>

namespace uidriver {
namespace {

// Pause between checks in poll_until, so a condition that comes true is seen at most about this
// late.
constexpr milliseconds poll_step{20};
// A program that takes longer than this to answer one message counts as hung. A loaded machine
// can hold a busy program back for seconds, so this is long.
constexpr UINT answer_ms = 30000;
// Reading a box while scanning must not hold up a wait for long; the box is read again later.
constexpr UINT scan_answer_ms = 500;
// How long bring_to_front waits for the system to give the window the foreground.
constexpr milliseconds front_wait{30000};
// Class of standard dialogs, which message boxes use; scan counts only top windows of this class
// as boxes.
constexpr wchar_t box_class[] = L"#32770";

using clock = std::chrono::steady_clock;

// Empty text returns early, because the conversion call fails on a zero length and out[0] would
// have no storage to write.
std::wstring wide(const std::string& text)
{
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

// A zero length, as InternalGetWindowText gives for an empty or gone window, returns an empty
// string without a conversion call.
std::string utf8(const wchar_t* text, int length)
{
    if (length <= 0) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
    return out;
}

std::string utf8(const std::wstring& text) { return utf8(text.data(), static_cast<int>(text.size())); }

// Whole and tenths of a second, e.g. 30000 ms gives "30.0 s".
std::string seconds(milliseconds t)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << t.count() / 1000.0 << " s";
    return out.str();
}

// The title as the system keeps it: no message is sent, so a hung program cannot block.
std::string title_of(HWND hwnd)
{
    wchar_t text[4096];
    int n = InternalGetWindowText(hwnd, text, 4096);
    return utf8(text, n);
}

// GetClassNameW returns 0 on failure; the clamp turns that into an empty name.
std::wstring class_of(HWND hwnd)
{
    wchar_t name[256];
    int n = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, n > 0 ? n : 0);
}

// A destroyed handle is named as gone, since its title and class would read empty.
std::string describe(HWND hwnd)
{
    if (!IsWindow(hwnd)) return "a window that is gone";
    return "'" + title_of(hwnd) + "' (" + utf8(class_of(hwnd)) + ")";
}

std::string describe_control(HWND window, int id)
{
    return "control " + std::to_string(id) + " of " + describe(window);
}

// Returns false on a timeout or a failed send; *result is written only when an answer came.
bool ask_within(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT limit_ms, LRESULT* result)
{
    DWORD_PTR answer = 0;
    // Not SMTO_ABORTIFHUNG: the system calls a program hung after five seconds without a look at
    // its queue, which a copy on a loaded machine can take; only the limit decides.
    if (!SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_NORMAL, limit_ms, &answer))
        return false;
    if (result) *result = static_cast<LRESULT>(answer);
    return true;
}

// Tells a window destroyed during the call apart from a program that stopped answering; callers
// pass answer_ms as their limit, which the message names.
[[noreturn]] void no_answer(HWND hwnd, const std::string& what)
{
    if (!IsWindow(hwnd)) throw failure("the window went away while " + what);
    throw failure("the program did not answer within " + seconds(milliseconds(answer_ms)) + " while " +
                  what + " (" + describe(hwnd) + ")");
}

// Sends a message to the program; a program that does not answer ends the test.
LRESULT ask(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const std::string& what)
{
    LRESULT result = 0;
    if (!ask_within(hwnd, msg, wp, lp, answer_ms, &result)) no_answer(hwnd, what);
    return result;
}

// Two messages: the length, then the text into a buffer one longer for the terminator. WM_GETTEXT
// returns the count copied without it, e.g. a length of 5 gives a buffer of 6 and got 5. Text that
// grew in between is cut to the buffer.
bool read_text_within(HWND hwnd, UINT limit_ms, std::string* text)
{
    LRESULT length = 0;
    if (!ask_within(hwnd, WM_GETTEXTLENGTH, 0, 0, limit_ms, &length)) return false;
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got = 0;
    if (!ask_within(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&buffer[0]), limit_ms,
                    &got))
        return false;
    *text = utf8(buffer.data(), static_cast<int>(got));
    return true;
}

std::string read_text(HWND hwnd, const std::string& what)
{
    std::string text;
    if (!read_text_within(hwnd, answer_ms, &text)) no_answer(hwnd, what);
    return text;
}

// Shared callback of EnumWindows and EnumChildWindows; it appends each handle and returns TRUE to
// go on.
BOOL CALLBACK add_window(HWND hwnd, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// In z-order, which for a dialog is the order of its template.
std::vector<HWND> descendants(HWND parent)
{
    std::vector<HWND> out;
    // EnumChildWindows walks every level, so grandchildren such as controls inside a child dialog
    // are included.
    EnumChildWindows(parent, add_window, reinterpret_cast<LPARAM>(&out));
    return out;
}

// The first descendant with the ID wins when IDs repeat; nullptr when none has it.
HWND find_control(HWND parent, int id)
{
    for (HWND child : descendants(parent))
        if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
}

bool is_class(HWND hwnd, const wchar_t* name) { return lstrcmpiW(class_of(hwnd).c_str(), name) == 0; }

// Statics that carry text; icons and pictures keep a resource name there.
bool is_text_static(HWND hwnd)
{
    if (!is_class(hwnd, L"Static")) return false;
    // SS_TYPEMASK keeps only the type bits of the style, so other flags do not spoil the
    // comparison.
    LONG type = GetWindowLongW(hwnd, GWL_STYLE) & SS_TYPEMASK;
    return type != SS_ICON && type != SS_BITMAP && type != SS_ENHMETAFILE;
}

// Reads what a box says; false when the program did not answer in time.
bool read_box_within(HWND hwnd, UINT limit_ms, box* out)
{
    // The title is read without a message. The lines are the visible text statics joined by
    // newlines, with empty ones skipped: statics "A", "" and "B" give "A\nB". On a timeout *out is
    // left as it was.
    box b{title_of(hwnd), {}};
    for (HWND child : descendants(hwnd)) {
        if (!IsWindowVisible(child) || !is_text_static(child)) continue;
        std::string line;
        if (!read_text_within(child, limit_ms, &line)) return false;
        if (line.empty()) continue;
        if (!b.text.empty()) b.text += '\n';
        b.text += line;
    }
    *out = b;
    return true;
}

// Only visible windows of the process, in EnumWindows order, topmost first; scan relies on that
// order.
std::vector<HWND> top_windows(DWORD pid)
{
    std::vector<HWND> all, out;
    EnumWindows(add_window, reinterpret_cast<LPARAM>(&all));
    for (HWND hwnd : all) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid && IsWindowVisible(hwnd)) out.push_back(hwnd);
    }
    return out;
}

bool is_up(HWND hwnd) { return IsWindow(hwnd) && IsWindowVisible(hwnd); }

// Keys travel as hardware input to the foreground window, so that the key state (Shift, Alt)
// is what the program sees; posted key messages cannot carry it.
void bring_to_front(HWND hwnd)
{
    // Keys go to the top-level window, so a control's dialog is what must be in front.
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!root) root = hwnd;
    if (!is_up(root)) throw failure("keys for " + describe(root) + ", which is not shown");
    // SetForegroundWindow can be refused; the wait below decides whether the window came to the
    // front.
    if (GetForegroundWindow() != root) SetForegroundWindow(root);
    wait_until([root] { return GetForegroundWindow() == root; },
               describe(root) + " to come to the front for keys", front_wait);
}

// Both the virtual key and its scan code are filled in. Arrows, Home and End need the extended
// flag, or they read as the numeric keypad keys.
INPUT key_input(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    switch (vk) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END:
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
    return in;
}

// Presses the keys in order and releases them in reverse: a chord such as Shift+Tab.
void chord(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD vk : keys) inputs.push_back(key_input(vk, false));
    // Releases in reverse, e.g. Shift, Tab gives Shift down, Tab down, Tab up, Shift up.
    for (auto it = keys.end(); it != keys.begin();) inputs.push_back(key_input(*--it, true));
    // SendInput returns how many events it inserted; fewer than given means the input was blocked.
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        throw failure("SendInput refused the keys (error " + std::to_string(GetLastError()) + ")");
}

std::wstring quote_argument(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Backslashes double only before a quote.
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    out += L'"';
    return out;
}

}  // namespace

// done is checked before the time, so it runs at least once even with a zero limit, and a
// condition already true costs no sleep.
bool poll_until(const std::function<bool()>& done, milliseconds limit)
{
    const auto start = clock::now();
    for (;;) {
        if (done()) return true;
        if (clock::now() - start >= limit) return false;
        Sleep(static_cast<DWORD>(poll_step.count()));
    }
}

void wait_until(const std::function<bool()>& done, const std::string& what, milliseconds limit)
{
    if (!poll_until(done, limit)) throw failure("timed out after " + seconds(limit) + " waiting for " + what);
}

// Closes the handle held so far before taking the new one, so one handle is owned at a time.
void handle::reset(HANDLE h)
{
    if (h_) CloseHandle(h_);
    h_ = h;
}

// A path in the folder of the running test program.
std::string beside_test(const std::string& name)
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    dir.erase(dir.find_last_of(L"\\/") + 1);
    return utf8(dir) + name;
}

// The host build root with forward slashes turned to backslashes. A root starting at the host's /
// gets drive Z:, e.g. "/src/out" and "bin/vkd5.exe" give "Z:\src\out\bin\vkd5.exe". A root with a
// drive letter stays as it is.
std::string build_path(const std::string& relative)
{
    // The build tree is a host path; Wine shows the host's root as drive Z:.
    std::string path = std::string(VEL_UIDRIVER_BUILD_ROOT) + "/" + relative;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path[0] == '\\' ? "Z:" + path : path;
}

// --- window ---

bool window::exists() const { return hwnd_ && IsWindow(hwnd_); }
bool window::visible() const { return exists() && IsWindowVisible(hwnd_); }
bool window::enabled() const { return exists() && IsWindowEnabled(hwnd_); }
std::string window::title() const { return title_of(hwnd_); }
std::string window::class_name() const { return utf8(class_of(hwnd_)); }

// An empty window when this one is gone or has no owner.
window window::owner() const { return window(exists() ? GetWindow(hwnd_, GW_OWNER) : nullptr); }

bool window::has_control(int id) const { return exists() && find_control(hwnd_, id); }

// Throws instead of returning nullptr, naming whether the window or only the control is missing.
HWND window::control(int id) const
{
    if (!exists()) throw failure(describe_control(hwnd_, id) + ": the window is gone");
    HWND found = find_control(hwnd_, id);
    if (!found) throw failure("no " + describe_control(hwnd_, id));
    return found;
}

std::string window::text(int id) const
{
    return read_text(control(id), "reading the text of " + describe_control(hwnd_, id));
}

// Looks only at the control itself; a disabled parent window does not count here.
bool window::enabled(int id) const { return IsWindowEnabled(control(id)) != FALSE; }

// A third, indeterminate state reads as not checked.
bool window::checked(int id) const
{
    return ask(control(id), BM_GETCHECK, 0, 0, "reading the check of " + describe_control(hwnd_, id)) ==
           BST_CHECKED;
}

// Sent rather than posted, since w must stay alive until the control has copied it. WM_SETTEXT
// answers FALSE when the control turns the text down.
void window::set_text(int id, const std::string& text)
{
    HWND c = control(id);
    if (!IsWindowEnabled(c)) throw failure("cannot type into " + describe_control(hwnd_, id) + ": disabled");
    std::wstring w = wide(text);
    if (!ask(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()),
             "setting the text of " + describe_control(hwnd_, id)))
        throw failure(describe_control(hwnd_, id) + " refused the text \"" + text + "\"");
}

// The press is refused when the control is hidden or disabled, or when its top window is disabled,
// e.g. under a modal box. In each case a user could not press it either.
void window::click(int id)
{
    HWND c = control(id);
    HWND root = GetAncestor(c, GA_ROOT);
    const std::string what = "cannot press " + describe_control(hwnd_, id) + ": ";
    if (!IsWindowVisible(c)) throw failure(what + "hidden");
    if (!IsWindowEnabled(c)) throw failure(what + "disabled");
    if (!IsWindowEnabled(root)) throw failure(what + "its window " + describe(root) + " is disabled");
    // Posted: the press may open a modal box, which would hold a sent message until it closes.
    if (!PostMessageW(c, BM_CLICK, 0, 0)) throw failure(what + "the message could not be posted");
}

// Asks for the focus of the window's GUI thread, which may be a control of another window on that
// thread; 0 when nothing has focus or the window is gone.
int window::focused_id() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!exists() || !GetGUIThreadInfo(GetWindowThreadProcessId(hwnd_, nullptr), &info)) return 0;
    return info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0;
}

void window::press(key k)
{
    bring_to_front(hwnd_);
    switch (k) {
    case key::enter: chord({VK_RETURN}); break;
    case key::escape: chord({VK_ESCAPE}); break;
    case key::tab: chord({VK_TAB}); break;
    case key::shift_tab: chord({VK_SHIFT, VK_TAB}); break;
    case key::space: chord({VK_SPACE}); break;
    case key::up: chord({VK_UP}); break;
    case key::down: chord({VK_DOWN}); break;
    case key::left: chord({VK_LEFT}); break;
    case key::right: chord({VK_RIGHT}); break;
    case key::home: chord({VK_HOME}); break;
    case key::end: chord({VK_END}); break;
    case key::f1: chord({VK_F1}); break;
    }
}

void window::alt(char letter)
{
    // The low byte of VkKeyScanW is the virtual key and the high byte the shift state, which is
    // dropped; -1 means no key on the layout types the letter.
    SHORT scan = VkKeyScanW(static_cast<wchar_t>(std::towlower(static_cast<unsigned char>(letter))));
    if (scan == -1) throw failure(std::string("no key for Alt+") + letter);
    bring_to_front(hwnd_);
    chord({VK_MENU, static_cast<WORD>(scan & 0xFF)});
}

// Each character goes as a Unicode key-down and key-up with no virtual key, so the text arrives
// whatever the keyboard layout. Characters outside the Basic Multilingual Plane arrive as two
// UTF-16 units.
void window::type(const std::string& text)
{
    bring_to_front(hwnd_);
    std::vector<INPUT> inputs;
    for (wchar_t c : wide(text)) {
        for (bool up : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = c;
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(in);
        }
    }
    // Empty text sends nothing.
    if (!inputs.empty() &&
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        throw failure("SendInput refused the text \"" + text + "\"");
}

// Posts the system close command, as the title bar's close button does, so a box opened on closing
// cannot hold the test.
void window::close()
{
    if (!visible()) throw failure("cannot close " + describe(hwnd_) + ": not shown");
    if (!enabled()) throw failure("cannot close " + describe(hwnd_) + ": disabled");
    PostMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The box's text with the full answer limit; a hung program ends the test.
std::string window::box_text() const
{
    box b;
    if (!read_box_within(hwnd_, answer_ms, &b)) no_answer(hwnd_, "reading the text of the box");
    return b.text;
}

// Visible Button-class controls in template order; check boxes, radio buttons and group boxes
// share that class and are included.
std::vector<std::string> window::button_texts() const
{
    std::vector<std::string> out;
    for (HWND child : descendants(hwnd_))
        if (IsWindowVisible(child) && is_class(child, L"Button"))
            out.push_back(read_text(child, "reading the buttons of " + describe(hwnd_)));
    return out;
}

namespace {

// The box's icon control, nullptr when it has none.
HWND icon_control(HWND box)
{
    // The first visible static with the icon style, in template order.
    for (HWND child : descendants(box))
        if (IsWindowVisible(child) && is_class(child, L"Static") &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return child;
    return nullptr;
}

// Top-down 32-bit pixels of a width x height area: the screen at `from`, or, with `icon`, that icon
// drawn on a plain background.
class picture {
public:
    // A memory DC with a screen-compatible bitmap selected into it; the destructor puts back the
    // DC's old object before freeing each GDI handle.
    picture(int width, int height) : width_(width), height_(height)
    {
        screen_ = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen_);
        bitmap_ = CreateCompatibleBitmap(screen_, width, height);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~picture()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        ReleaseDC(nullptr, screen_);
    }
    picture(const picture&) = delete;
    picture& operator=(const picture&) = delete;

    // Copies the area whose top left is at from, in screen coordinates.
    std::vector<DWORD> screen(POINT from)
    {
        BitBlt(dc_, 0, 0, width_, height_, screen_, from.x, from.y, SRCCOPY);
        return bits();
    }
    // Fills the area with the background, then draws the icon at the top left in its own size.
    std::vector<DWORD> icon(HICON icon, COLORREF background)
    {
        RECT all{0, 0, width_, height_};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
        DrawIconEx(dc_, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        return bits();
    }

private:
    // A negative height asks for top-down rows. The top byte of each pixel is cleared, so
    // comparisons see colour only. An empty result means GetDIBits failed.
    std::vector<DWORD> bits()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> out(static_cast<size_t>(width_) * height_);
        SelectObject(dc_, old_);  // GetDIBits wants the bitmap out of the DC
        if (!GetDIBits(dc_, bitmap_, 0, height_, out.data(), &info, DIB_RGB_COLORS)) out.clear();
        SelectObject(dc_, bitmap_);
        for (DWORD& p : out) p &= 0xFFFFFF;
        return out;
    }

    int width_, height_;
    HDC screen_, dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Whether the window or one of its controls still has something to paint.
bool paint_due(HWND hwnd)
{
    // GetUpdateRect returns nonzero while the update region is not empty, i.e. a WM_PAINT is still
    // due.
    if (GetUpdateRect(hwnd, nullptr, FALSE)) return true;
    for (HWND child : descendants(hwnd))
        if (GetUpdateRect(child, nullptr, FALSE)) return true;
    return false;
}

}  // namespace

// Each round fails if the window is gone and waits while any paint is due. It then sends WM_NULL
// and grabs the window's screen area. The round passes only when the grab equals the previous
// round's, so at least two grabs one poll_step apart are needed; the first round never passes,
// since before starts empty.
void window::wait_painted(milliseconds limit) const
{
    const std::string what = describe(hwnd_) + " to be painted";
    std::vector<DWORD> before;
    wait_until(
        [&] {
            if (!exists()) throw failure("the window went away while waiting for " + what);
            if (paint_due(hwnd_)) return false;
            // An answer means the program is back in its message loop, done with the painting.
            ask(hwnd_, WM_NULL, 0, 0, "waiting for " + what);
            // Wine copies the painting to the screen a moment later: the screen must hold still.
            RECT r{};
            GetWindowRect(hwnd_, &r);
            picture p(r.right - r.left, r.bottom - r.top);
            std::vector<DWORD> now = p.screen({r.left, r.top});
            const bool still = !now.empty() && now == before;
            before = std::move(now);
            return still;
        },
        what, limit);
}

// Compares the screen at the box's icon control with the expected icon; false when there is no
// control, no icon, or no icon information.
bool window::shows_icon(HICON expected) const
{
    HWND control = icon_control(hwnd_);
    ICONINFO info{};
    if (!control || !expected || !GetIconInfo(expected, &info)) return false;
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    const int width = mask.bmWidth;
    // Without a colour bitmap the mask holds both halves, AND above XOR.
    const int height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    // GetIconInfo makes bitmaps that the caller owns, so both are deleted here.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);

    // The control draws the icon at the corner of its client area, in the icon's own size.
    POINT corner{0, 0};
    ClientToScreen(control, &corner);
    picture p(width, height);
    const std::vector<DWORD> shown = p.screen(corner);
    // The icon covers a pixel when drawing it on black and on white gives the same colour.
    const std::vector<DWORD> on_black = p.icon(expected, RGB(0, 0, 0));
    const std::vector<DWORD> on_white = p.icon(expected, RGB(255, 255, 255));
    // Sizes must agree; an empty grab means a capture failed.
    if (shown.empty() || shown.size() != on_black.size() || on_black.size() != on_white.size()) return false;
    size_t covered = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Pixels that differ between the black and white drawings are transparent and skipped.
        // Every covered pixel must match the screen exactly, and at least one must exist, so a
        // fully transparent icon never counts as shown.
        if (on_black[i] != on_white[i]) continue;
        if (shown[i] != on_black[i]) return false;
        ++covered;
    }
    return covered > 0;
}

// An icon control that does not answer within the short limit, or holds no icon, gives none.
// Otherwise the standard icons are tried in the listed order and the first match wins; any other
// picture gives other.
icon_kind window::icon() const
{
    HWND control = icon_control(hwnd_);
    if (!control) return icon_kind::none;
    LRESULT shown = 0;
    if (!ask_within(control, STM_GETICON, 0, 0, scan_answer_ms, &shown) || !shown) return icon_kind::none;
    const struct {
        LPCTSTR id;
        icon_kind kind;
    } standard[] = {
        {IDI_ERROR, icon_kind::error},
        {IDI_WARNING, icon_kind::warning},
        {IDI_INFORMATION, icon_kind::information},
        {IDI_QUESTION, icon_kind::question},
    };
    for (const auto& s : standard)
        if (shows_icon(LoadIcon(nullptr, s.id))) return s.kind;
    return icon_kind::other;
}

// --- box ---

bool operator==(const box& a, const box& b) { return a.title == b.title && a.text == b.text; }

// Written as [title] "text", as the failure messages show boxes.
std::ostream& operator<<(std::ostream& out, const box& b)
{
    return out << "[" << b.title << "] \"" << b.text << "\"";
}

// --- app ---

app::app(const std::string& program, const std::vector<std::string>& args, const std::string& workdir,
         const std::string& typed)
{
    // The part after the last slash or backslash; with neither, find_last_of gives npos and the +1
    // wraps to 0, keeping the whole path.
    name_ = program.substr(program.find_last_of("\\/") + 1);
    // JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE ends every process in the job when its last handle
    // closes, including processes the program starts.
    job_.reset(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job_.get() ||
        !SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        throw failure("cannot make a job for " + program + " (error " + std::to_string(GetLastError()) + ")");

    // The first token is typed when given, else program. With typed, program is passed as the
    // application name, so it is what runs while the program sees typed as its argv[0]. Without
    // typed, the system finds the program from the command line.
    std::wstring command = quote_argument(wide(typed.empty() ? program : typed));
    for (const auto& arg : args) command += L" " + quote_argument(wide(arg));
    const std::wstring application = wide(program);
    std::wstring dir = wide(workdir);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Suspended until it is in the job, so that nothing it starts can escape.
    if (!CreateProcessW(typed.empty() ? nullptr : application.c_str(), &command[0], nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr,
                        dir.empty() ? nullptr : dir.c_str(), &startup, &info))
        throw failure("cannot start " + program + " (error " + std::to_string(GetLastError()) + ")");
    process_.reset(info.hProcess);
    const handle thread(info.hThread);
    pid_ = info.dwProcessId;
    // If the program cannot join the job, it is ended before it has run; process_ still holds its
    // handle.
    if (!AssignProcessToJobObject(job_.get(), process_.get())) {
        const DWORD error = GetLastError();
        TerminateProcess(process_.get(), 1);
        throw failure("cannot put " + program + " into a job (error " + std::to_string(error) + ")");
    }
    // Runs only now that the process is in the job, so anything it starts is in the job too.
    ResumeThread(thread.get());
}

// scan records boxes still up before kill takes them down, and expect_no_pending_boxes then
// reports each untaken one. Both report through ADD_FAILURE rather than throwing, which a
// destructor must not do.
app::~app()
{
    // A box still up at the end is one the test did not expect.
    if (running()) scan();
    kill();
    expect_no_pending_boxes();
}

bool app::running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

// Wine leaves the count of the accounting information at 0; the count of the process list holds.
DWORD app::job_processes() const
{
    // The list holds room for one ID. With more processes the call fails with ERROR_MORE_DATA but
    // still fills in the count, which is all that is read.
    JOBOBJECT_BASIC_PROCESS_ID_LIST list{};
    if (!QueryInformationJobObject(job_.get(), JobObjectBasicProcessIdList, &list, sizeof list, nullptr) &&
        GetLastError() != ERROR_MORE_DATA)
        return 0;
    return list.NumberOfAssignedProcesses;
}

// Ends every process in the job, then waits up to answer_ms for the job to empty. A failure is
// added rather than thrown, so this can run from the destructor.
void app::kill()
{
    TerminateJobObject(job_.get(), 1);
    if (!poll_until([&] { return job_processes() == 0; }, milliseconds(answer_ms)))
        ADD_FAILURE() << name_ << ": " << job_processes() << " of its programs still run after they were ended";
}

// The program need not be running, since ending is the goal. An open box the test has not taken
// fails at once, because the program would wait on it. The exit code is read once it has ended.
int app::wait_exit(milliseconds limit)
{
    poll(
        [&] {
            if (!running()) return true;
            for (size_t i = taken_; i < boxes_.size(); ++i)
                if (boxes_[i].open) fail("the program cannot end while a box is up that the test has not taken");
            return false;
        },
        "the program to end", limit, false);
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return static_cast<int>(code);
}

std::vector<window> app::windows()
{
    std::vector<window> out;
    for (HWND hwnd : top_windows(pid_)) out.emplace_back(hwnd);
    return out;
}

// The title must match exactly and the class only when one is given; an empty window when none
// match.
window app::find_window(const std::string& title, const std::string& cls)
{
    const std::wstring wanted_class = wide(cls);
    for (HWND hwnd : top_windows(pid_))
        if (title_of(hwnd) == title && (cls.empty() || class_of(hwnd) == wanted_class))
            return window(hwnd);
    return window();
}

namespace {
// Lets the program finish what it does on opening a window before the test looks at it.
void settle(HWND hwnd, const std::string& what)
{
    // WM_NULL is answered only once the program is back in its message loop, i.e. done with the
    // code that opened the window.
    ask(hwnd, WM_NULL, 0, 0, "waiting for " + what + " to settle");
}
}  // namespace

window app::wait_window(const std::string& title, const std::string& cls, milliseconds limit)
{
    const std::string what =
        "window '" + title + "'" + (cls.empty() ? std::string() : " (" + cls + ")");
    window found;
    // find_window is called on each poll round until it returns a window; the program ending fails
    // the wait.
    poll([&] { return static_cast<bool>(found = find_window(title, cls)); }, what, limit);
    settle(found.hwnd(), what);
    return found;
}

window app::wait_class(const std::string& cls, milliseconds limit)
{
    const std::wstring wanted = wide(cls);
    window found;
    poll(
        [&] {
            // The first top window of the class, whatever its title.
            for (HWND hwnd : top_windows(pid_))
                if (class_of(hwnd) == wanted) return static_cast<bool>(found = window(hwnd));
            return false;
        },
        "a window of class " + cls, limit);
    settle(found.hwnd(), "window of class " + cls);
    return found;
}

void app::wait_gone(const window& w, milliseconds limit)
{
    const std::string what = describe(w.hwnd()) + " to close";
    // The program ending also lets the window go, so this wait does not require the program to
    // run.
    poll([&] { return !is_up(w.hwnd()); }, what, limit, false);
}

window app::next_box(milliseconds limit)
{
    // Takes boxes strictly in the order scan first saw them, advancing taken_.
    poll([&] { return boxes_.size() > taken_; }, "a box", limit);
    seen& s = boxes_[taken_++];
    // A box still up is read again after it settles, so its text is current when taken. A closed
    // box keeps what scan last read. The window returned may already be gone.
    if (is_up(s.hwnd)) {
        settle(s.hwnd, "box " + describe(s.hwnd));
        box now;
        if (read_box_within(s.hwnd, answer_ms, &now)) s.shown = now;
    }
    return window(s.hwnd);
}

window app::expect_box(const std::string& title, const std::string& text, milliseconds limit)
{
    // Title and text must match exactly, text lines joined by newlines as read_box_within joins
    // them.
    const box wanted{title, text};
    window w = next_box(limit);
    const box& got = boxes_[taken_ - 1].shown;
    if (got != wanted) {
        std::ostringstream out;
        out << "expected the box " << wanted << "\n          but got " << got;
        fail(out.str());
    }
    return w;
}

// Every box seen so far, taken or not, in the order seen.
std::vector<box> app::transcript()
{
    scan();
    std::vector<box> out;
    for (const auto& s : boxes_) out.push_back(s.shown);
    return out;
}

std::vector<box> app::pending_boxes()
{
    scan();
    std::vector<box> out;
    for (size_t i = taken_; i < boxes_.size(); ++i) out.push_back(boxes_[i].shown);
    return out;
}

// Marks each reported box as taken, so a later call reports it only once.
void app::expect_no_pending_boxes()
{
    for (; taken_ < boxes_.size(); ++taken_)
        ADD_FAILURE() << name_ << " showed a box the test did not expect: " << boxes_[taken_].shown;
}

// First marks boxes that went away as closed. Then the shown dialogs are walked bottom first. Only
// open records match a handle, so a reused handle after a close makes a new record. Untaken boxes
// are read again with the short limit, and a box that does not answer keeps its older text.
void app::scan()
{
    for (auto& s : boxes_)
        if (s.open && !is_up(s.hwnd)) s.open = false;
    // Bottom first: a box that appeared over another (say, owned by it) came after it.
    const std::vector<HWND> shown = top_windows(pid_);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        HWND hwnd = *it;
        if (class_of(hwnd) != box_class) continue;
        size_t known = boxes_.size();
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].open && boxes_[i].hwnd == hwnd) known = i;
        if (known == boxes_.size()) {
            // The title comes without a message, so a box is recorded even if its program hangs;
            // its text comes from the read below.
            boxes_.push_back({hwnd, {title_of(hwnd), {}}, true});
        } else if (known < taken_) {
            continue;  // taken: its text stays as the test saw it
        }
        box now;
        if (read_box_within(hwnd, scan_answer_ms, &now)) boxes_[known].shown = now;
    }
}

std::string app::state() const
{
    std::ostringstream out;
    out << "  windows of " << name_ << ":";
    bool any = false;
    for (HWND hwnd : top_windows(pid_)) {
        out << "\n    " << describe(hwnd) << (IsWindowEnabled(hwnd) ? "" : " disabled");
        any = true;
    }
    // Says whether no window is shown because the program has ended.
    if (!any) out << (running() ? " none shown" : " none, the program has ended");
    for (size_t i = taken_; i < boxes_.size(); ++i)
        out << "\n  box not taken by the test: " << boxes_[i].shown;
    return out.str();
}

// Every failure carries the program name and state(), the windows and untaken boxes at the time.
void app::fail(const std::string& what) const { throw failure(name_ + ": " + what + "\n" + state()); }

// Each round scans for boxes before checking done, so boxes are recorded during any wait. With
// needs_running, a program that ends fails the wait at once with its exit code instead of running
// out the limit.
void app::poll(const std::function<bool()>& done, const std::string& what, milliseconds limit,
               bool needs_running)
{
    const bool held = poll_until(
        [&] {
            scan();
            if (done()) return true;
            if (needs_running && !running()) {
                DWORD code = 0;
                GetExitCodeProcess(process_.get(), &code);
                fail("the program ended (exit code " + std::to_string(code) + ") while waiting for " + what);
            }
            return false;
        },
        limit);
    if (!held) fail("timed out after " + seconds(limit) + " waiting for " + what);
}

}  // namespace uidriver
