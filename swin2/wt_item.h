// One control of a form: a system window made from a stored description, and what a form does with it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "swin2/bw.h"

enum control_kind : int16_t {
    kind_push_button = 1,
    kind_check_box = 2,
    kind_static_text = 4,
    kind_edit = 5,
    kind_title = 11,
};

// Every control of a form is a visible child that does not paint over its siblings.
constexpr DWORD item_base_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

constexpr int item_text_max = 250;
constexpr int item_class_max = 80;

class control_item : public library_object {
public:
    control_item(basic_window* form, int id, control_kind kind, const char* class_name, DWORD style,
                 DWORD ex_style);
    // Destroys the system window if it still exists.
    virtual ~control_item();
    control_item(const control_item&) = delete;
    control_item& operator=(const control_item&) = delete;

    // Creates the system window as a child of the form with the stored text, style and font, then
    // runs the item's own initialisation. A second creation is an internal fault.
    int16_t create();
    void destroy_window();
    // Before the window exists only the text is stored (at most 250 characters).
    int16_t set_text(const char* text);
    // As set_text, but the control is not asked to paint: a static control paints itself at once
    // on a new text, which a run that changes it faster than anyone reads cannot afford. The
    // caller repaints it when due (redraw).
    int16_t set_text_unpainted(const char* text);
    void redraw();
    // Copies at most max_length characters.
    int16_t get_text(char* buffer, int max_length) const;
    void enable();
    void disable();
    void show();
    void hide();
    void set_focus();
    bool is_enabled() const;
    bool is_visible() const;
    void add_style(DWORD bits);

    int id() const { return id_; }
    control_kind kind() const { return kind_; }
    HWND handle() const { return handle_; }
    DWORD style() const { return handle_ ? static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE)) : style_; }
    HFONT font() const { return font_; }
    void set_font(HFONT font);
    // Position and size in pixels, in the form's client coordinates.
    RECT rect() const { return {x_, y_, x_ + cx_, y_ + cy_}; }
    void set_rect(int x, int y, int cx, int cy);
    void move_by(int dx, int dy);
    // The library key code that presses the item (0: none).
    int key() const { return key_; }
    void set_key(int code) { key_ = code; }
    // Whether the text marks the (upper-case) character with '&'.
    bool marks(char upper) const;

    // The item's own initialisation once its window exists.
    virtual void initialise();
    // Owner drawing; non-zero when the item drew itself.
    virtual LRESULT draw(const DRAWITEMSTRUCT* draw);

protected:
    basic_window* form_;
    int id_;
    control_kind kind_;
    int x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
    HWND handle_ = nullptr;
    HFONT font_ = nullptr;  // not owned: the form's or the item's own
    DWORD style_;
    DWORD ex_style_;
    int key_ = 0;
    char class_name_[item_class_max + 1];
    char text_[item_text_max + 1];
};
