/*
 * Binds each window to its object and turns messages into virtual calls. The single window
 * procedure finds the object through the pointer kept at offset 0 of the window's extra bytes.
 * That pointer is set at WM_NCCREATE from the creation parameter, which create_window fills with
 * `this`. The procedure hands each message to route, which decodes the parameters for the matching
 * virtual operation; the default operations do nothing or fall back to DefWindowProcA. On
 * WM_DESTROY the pointer and the handle are cleared, so destroy() and the destructor can each end
 * a window without routing to a freed object. Library objects are allocated through the memory
 * manager, and a failed allocation shows the low-memory report.
 */
#include "swin2/bw.h"

#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/wgd.h"
#include "swin2/gdi.h"

namespace {

constexpr char kModule[] = "..\\swin2\\bw";

// The high bit of GetKeyState marks a key that is down, which makes the signed result negative.
bool held(int virtual_key) { return GetKeyState(virtual_key) < 0; }

}  // namespace

void* library_object::operator new(std::size_t size) noexcept
{
    // The block is tagged with this module and line. Because the operator is noexcept, a failure
    // returns null after the report, so callers of new must check.
    void* block = mm_alloc_object(static_cast<long>(size), kModule, __LINE__);
    if (!block) report_out_of_memory();
    return block;
}

void library_object::operator delete(void* block) noexcept
{
    if (!block) return;
    // The memory manager checks the block, tagged with this module and line, before it is freed.
    mm_check_object(block, kModule, __LINE__);
    mm_free_object(block);
}

int key_code(UINT message, WPARAM wparam)
{
    // A character carries no modifier bits: 'a' gives 0x61. A key with Ctrl held, such as VK_F1
    // (0x70), gives 0x1000 | 0x70 | 0x4000 = 0x5070.
    if (message == WM_CHAR) return static_cast<int>(wparam & 0xFF);
    int code = key_code_key | static_cast<int>(wparam & 0xFF);
    if (held(VK_SHIFT)) code |= key_code_shift;
    if (held(VK_CONTROL)) code |= key_code_ctrl;
    // A WM_SYSKEYDOWN sets the Alt bit even when GetKeyState does not report Alt as held.
    if (message == WM_SYSKEYDOWN || held(VK_MENU)) code |= key_code_alt;
    return code;
}

basic_window::basic_window()
{
    // These are defaults; a derived constructor overwrites them before create_window registers the
    // class. The limit of 200 matches the 201-char fields.
    st_copy(class_name_, "BASIC_WINDOW", 200);
    st_copy(title_, "Základní okno", 200);
}

basic_window::~basic_window()
{
    // Deleted without destroy(): the window must not route to a dead object.
    if (handle_ && IsWindow(handle_)) {
        HWND window = handle_;
        // The slot is cleared before DestroyWindow, so WM_DESTROY and the messages that follow go
        // to DefWindowProcA and never reach on_destroy on a half-destroyed object.
        SetWindowLongPtrA(window, 0, 0);
        handle_ = nullptr;
        DestroyWindow(window);
    }
}

int16_t register_library_class(HINSTANCE instance, const char* name, WNDPROC procedure, UINT style,
                               int background, int large_icon, int small_icon)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // A class that already exists counts as success, and it keeps the procedure, style and
    // background from its first registration.
    if (GetClassInfoExA(instance, name, &wc)) return 1;
    // The structure is cleared again because a failed lookup may still have written fields into
    // it.
    wc = {};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = procedure;
    // These extra bytes hold the object pointer that procedure reads at offset 0.
    wc.cbWndExtra = library_window_extra;
    wc.hInstance = instance;
    if (large_icon) wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(large_icon));
    if (small_icon) wc.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(small_icon));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index + 1, cast to a brush, is the Win32 convention for a system colour
    // background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background));
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) ? 1 : 0;
}

int16_t basic_window::register_class()
{
    if (register_library_class(app_instance(), class_name_, procedure, class_style_, background_, large_icon_,
                               small_icon_))
        return 1;
    REPORT_FAULT(kModule);
    return 0;
}

int16_t basic_window::create_window()
{
    // handle_ is set by procedure at WM_NCCREATE, so a non-null handle here means the window was
    // already created.
    if (handle_) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!register_class()) return 0;
    HWND window = CreateWindowExA(ex_style_, class_name_, title_, style_, x_, y_, width_, height_, parent_,
                                  menu_, app_instance(), this);
    if (!window) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // The window counts as active from its creation; WM_ACTIVATE keeps the flag up to date after
    // that.
    active_ = 1;
    return 1;
}

LRESULT CALLBACK basic_window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Exceptions must not cross the system callback, so any of them is reported and the message
    // gets default handling.
    try {
        auto* self = reinterpret_cast<basic_window*>(GetWindowLongPtrA(window, 0));
        // Messages before WM_NCCREATE (WM_GETMINMAXINFO) find no object yet.
        if (!self && message == WM_NCCREATE) {
            self = static_cast<basic_window*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
            if (self) {
                self->handle_ = window;
                SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(self));
            }
        }
        if (!self) return DefWindowProcA(window, message, wparam, lparam);
        // The slot points to an object bound to a different window, so the message is not routed
        // to it.
        if (self->handle_ != window) {
            REPORT_FAULT(kModule);
            return DefWindowProcA(window, message, wparam, lparam);
        }
        return self->route(message, wparam, lparam);
    } catch (...) {
        REPORT_FAULT(kModule);
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT basic_window::route(UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND window = handle_;
    // Cases that return have fully handled the message; cases that break also get DefWindowProcA
    // at the end.
    switch (message) {
    case WM_PAINT: on_paint(); return 0;
    case WM_ERASEBKGND:
        if (on_erase_background(reinterpret_cast<HDC>(wparam))) return 1;
        break;
    case WM_QUERYNEWPALETTE: return on_query_new_palette();
    case WM_PALETTECHANGED:
        // The notification caused by this window's own realization is skipped, so it does not
        // realize the palette again in reply.
        if (reinterpret_cast<HWND>(wparam) != window) on_palette_changed(reinterpret_cast<HWND>(wparam));
        return 0;
    case WM_SIZE: on_size(LOWORD(lparam), HIWORD(lparam), static_cast<int>(wparam)); return 0;
    // The coordinates are cast to short so positions left of or above the origin come out
    // negative.
    case WM_MOVE: on_move(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))); return 0;
    case WM_ENTERSIZEMOVE: on_enter_size_move(); return 0;
    case WM_EXITSIZEMOVE: on_exit_size_move(); return 0;
    case wm_startup: on_startup(); return 0;
    case WM_SETFOCUS: on_set_focus(reinterpret_cast<HWND>(wparam)); return 0;
    case WM_KILLFOCUS: on_kill_focus(reinterpret_cast<HWND>(wparam)); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Two or more modifiers held means on_key is skipped: Ctrl+Shift+X reaches only the
        // default handling. The bools add up as 0 or 1 each.
        if (held(VK_SHIFT) + held(VK_CONTROL) + held(VK_MENU) < 2) on_key(key_code(message, wparam));
        break;  // the default handling keeps Alt+F4 and the system menu keys
    case WM_CHAR: on_key(key_code(message, wparam)); break;
    case WM_QUERYENDSESSION: return on_query_end_session();
    case wm_close_request: on_close_request(); return 0;
    case WM_INITMENUPOPUP:
        on_init_menu_popup(reinterpret_cast<HMENU>(wparam), LOWORD(lparam), HIWORD(lparam) != 0);
        return 0;
    case WM_MENUSELECT: on_menu_select(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HMENU>(lparam)); return 0;
    case WM_MEASUREITEM: return on_measure_item(reinterpret_cast<MEASUREITEMSTRUCT*>(lparam));
    case WM_DRAWITEM: return on_draw_item(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    case WM_MENUCHAR: return on_menu_char(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HMENU>(lparam));
    case WM_COMMAND:
        // filter_command sees each command first, and on_command runs only when the filter returns
        // 0.
        if (!filter_command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam)))
            on_command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
        return 0;
    case WM_NOTIFY: return on_notify(reinterpret_cast<NMHDR*>(lparam));
    case WM_DESTROY:
        on_destroy();
        // Clearing the pointer and the handle after on_destroy sends later messages such as
        // WM_NCDESTROY to DefWindowProcA, and stops destroy() from destroying the window a second
        // time.
        SetWindowLongPtrA(window, 0, 0);
        handle_ = nullptr;
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        on_scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wparam), static_cast<short>(HIWORD(wparam)),
                  reinterpret_cast<HWND>(lparam));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command belong to the system, so they are masked off
        // before comparing.
        switch (wparam & 0xFFF0) {
        case SC_CLOSE: on_system_close(); return 0;
        case SC_MOVE:
            if (on_system_move()) return 0;
            break;
        }
        break;
    case WM_ACTIVATE:
        // WA_ACTIVE and WA_CLICKACTIVE both count as activation.
        if (LOWORD(wparam) != WA_INACTIVE) {
            active_ = 1;
            on_activate();
        } else {
            active_ = 0;
            on_deactivate();
        }
        break;  // the default handling sets the focus
    default: return on_other_message(message, wparam, lparam);
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

void basic_window::destroy()
{
    // DestroyWindow runs WM_DESTROY through route, which clears handle_. The object must come from
    // new and must not be used after this call.
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
    delete this;
}

// BeginPaint and EndPaint validate the update region; without them WM_PAINT would keep arriving.
void basic_window::on_paint() { paint_dc dc(handle_); }

int basic_window::on_erase_background(HDC) { return 0; }

// The palette is realized in the foreground, and the window is repainted when that succeeds. The
// result is 1 whenever a palette exists, whether or not realization succeeded.
int basic_window::on_query_new_palette()
{
    HPALETTE palette = app_palette();
    if (!palette) return 0;
    window_dc dc(handle_);
    selected_palette selected(dc.get(), palette, false);
    if (RealizePalette(dc.get()) != GDI_ERROR) {
        InvalidateRect(handle_, nullptr, TRUE);
        UpdateWindow(handle_);
    }
    return 1;
}

void basic_window::on_palette_changed(HWND)
{
    HPALETTE palette = app_palette();
    if (!palette) return;
    window_dc dc(handle_);
    // The palette is realized as a background palette, because another window changed the system
    // palette.
    selected_palette selected(dc.get(), palette, true);
    RealizePalette(dc.get());
}

void basic_window::on_size(int, int, int) {}
void basic_window::on_move(int, int) {}
void basic_window::on_enter_size_move() {}
void basic_window::on_exit_size_move() {}
void basic_window::on_startup() {}
void basic_window::on_set_focus(HWND) {}
void basic_window::on_kill_focus(HWND) {}
void basic_window::on_key(int) {}
int basic_window::on_query_end_session() { return 1; }
void basic_window::on_close_request() {}
void basic_window::on_init_menu_popup(HMENU, int, bool) {}
void basic_window::on_menu_select(int, int, HMENU) {}
LRESULT basic_window::on_measure_item(MEASUREITEMSTRUCT*) { return 0; }
LRESULT basic_window::on_draw_item(const DRAWITEMSTRUCT*) { return 0; }
// MNC_IGNORE goes in the high word, so an unmatched menu mnemonic just beeps.
LRESULT basic_window::on_menu_char(int, int, HMENU) { return MAKELRESULT(0, MNC_IGNORE); }
void basic_window::on_command(int, int, HWND) {}
LRESULT basic_window::on_notify(NMHDR*) { return 0; }
int basic_window::filter_command(int, int, HWND) { return 0; }
void basic_window::on_destroy() {}
void basic_window::on_scroll(int, int, int, HWND) {}
void basic_window::on_system_close() {}
int basic_window::on_system_move() { return 0; }
void basic_window::on_activate() {}
void basic_window::on_deactivate() {}

void basic_window::relayout()
{
    if (!handle_) return;
    RECT client;
    GetClientRect(handle_, &client);
    // SendMessageA is synchronous, so on_size has run before this returns. A 640×480 client sends
    // MAKELPARAM(640, 480); any window that is not maximized is reported as restored.
    SendMessageA(handle_, WM_SIZE, IsZoomed(handle_) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(client.right, client.bottom));
}

LRESULT basic_window::on_other_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Messages that route does not decode end here; derived classes override this to take them.
    return DefWindowProcA(handle_, message, wparam, lparam);
}
