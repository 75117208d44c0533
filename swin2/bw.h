// Base window object: one window procedure finds the object of a window and routes each message
// to a typed virtual operation.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// The library's own messages.
constexpr UINT wm_close_request = WM_USER + 105;
constexpr UINT wm_startup = WM_USER + 150;

// A visible, sizable overlapped window.
constexpr DWORD basic_window_style = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
static_assert(basic_window_style == 0x10CF0000, "basic window style");
// The window's extra bytes hold the pointer to its object.
constexpr int library_window_extra = sizeof(LONG_PTR);
static_assert(library_window_extra == 4, "window extra bytes");

// Objects of the library live in blocks of the memory manager; a failed allocation shows the
// low-memory report and `new` yields null.
class library_object {
public:
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
};

// Key codes of the library: a character (1..255) from WM_CHAR, or key_code_key | the virtual key
// with the modifier bits held, from WM_KEYDOWN and WM_SYSKEYDOWN.
constexpr int key_code_key = 0x1000;
constexpr int key_code_shift = 0x2000;
constexpr int key_code_ctrl = 0x4000;
constexpr int key_code_alt = 0x8000;
int key_code(UINT message, WPARAM wparam);

// Registers a window class of the library once per process: 4 window extra bytes, the arrow
// cursor, the background as a system colour + 1, icons as resource ids (0: none). 1 when the
// class is registered, now or before.
int16_t register_library_class(HINSTANCE instance, const char* name, WNDPROC procedure, UINT style,
                               int background, int large_icon = 0, int small_icon = 0);

class basic_window : public library_object {
public:
    basic_window();
    virtual ~basic_window();
    basic_window(const basic_window&) = delete;
    basic_window& operator=(const basic_window&) = delete;

    // Registers the class once per process and creates the window; 0 after a report.
    int16_t create_window();

    HWND handle() const { return handle_; }
    bool active() const { return active_ != 0; }
    const char* class_name() const { return class_name_; }

    // Virtual operations in the library's fixed order.
    // Frees the object; destroys the window if it still exists.
    virtual void destroy();
    virtual void on_paint();
    // Non-zero: the background is painted and the default erasing is skipped.
    virtual int on_erase_background(HDC dc);
    virtual int on_query_new_palette();
    virtual void on_palette_changed(HWND changer);
    virtual void on_size(int width, int height, int size_type);
    virtual void on_move(int x, int y);
    virtual void on_enter_size_move();
    virtual void on_exit_size_move();
    virtual void on_startup();
    virtual void on_set_focus(HWND previous);
    virtual void on_kill_focus(HWND next);
    virtual void on_key(int code);
    virtual int on_query_end_session();
    virtual void on_close_request();
    virtual void on_init_menu_popup(HMENU menu, int position, bool system_menu);
    virtual void on_menu_select(int item, int flags, HMENU menu);
    virtual LRESULT on_measure_item(MEASUREITEMSTRUCT* measure);
    virtual LRESULT on_draw_item(const DRAWITEMSTRUCT* draw);
    virtual LRESULT on_menu_char(int character, int flags, HMENU menu);
    virtual void on_command(int id, int code, HWND control);
    virtual LRESULT on_notify(NMHDR* header);
    // Non-zero when it consumed the command, which then does not reach on_command.
    virtual int filter_command(int id, int code, HWND control);
    virtual void on_destroy();
    virtual void on_scroll(int bar, int code, int position, HWND control);
    // The system close command; the default handling never closes the window.
    virtual void on_system_close();
    // Non-zero suppresses the move.
    virtual int on_system_move();
    virtual void on_activate();
    virtual void on_deactivate();
    // Sends itself WM_SIZE with the current client size.
    virtual void relayout();
    virtual LRESULT on_other_message(UINT message, WPARAM wparam, LPARAM lparam);

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    // Splits a message into the virtual operations; derived windows take their own messages first
    // and hand the rest on.
    virtual LRESULT route(UINT message, WPARAM wparam, LPARAM lparam);

    // Class description.
    char class_name_[201];
    char title_[201];
    UINT class_style_ = 0;
    int background_ = COLOR_WINDOW + 1;  // system colour + 1
    int large_icon_ = 0;                 // resource ids; 0: none
    int small_icon_ = 0;
    // Creation parameters.
    DWORD style_ = basic_window_style;
    DWORD ex_style_ = 0;
    int x_ = CW_USEDEFAULT, y_ = CW_USEDEFAULT, width_ = CW_USEDEFAULT, height_ = CW_USEDEFAULT;
    HWND parent_ = nullptr;
    HMENU menu_ = nullptr;
    int16_t active_ = 0;

private:
    int16_t register_class();

    HWND handle_ = nullptr;
};
