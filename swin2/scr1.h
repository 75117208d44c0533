// Form window: up to 200 controls laid out in font-relative form units, with scrolling and the
// keyboard handling of a dialog.
#pragma once
#include <windows.h>

#include <cstdint>

#include "swin2/bw.h"
#include "swin2/gdi.h"
#include "swin2/wt_item.h"

constexpr int form_max_items = 200;
constexpr UINT wm_form_ranges = WM_USER + 156;  // recompute the scroll ranges
constexpr UINT_PTR form_timer = 100;
constexpr int form_line_step = 10;  // pixels per scroll line

// Form units: 60 across per character width (the font's average character width + 1), 130 down
// per line height; integer arithmetic, multiplication first. A zero metric is an internal fault
// and counts as 1.
int form_units_to_x(int units, int char_width);
int form_units_to_y(int units, int line_height);
int form_x_to_units(int pixels, int char_width);
int form_y_to_units(int pixels, int line_height);

// The form font: "MS Sans Serif" of height 8, Central European, overridden from section
// "SCR_screen_settings" by the keys "normal_font_height" (positive), "_weight", "_italic",
// "_underline", "_strikeout", "_charset" and "_name"; a missing key is added with the current value.
void form_font_description(LOGFONTA* font);

class form_window : public basic_window {
public:
    form_window();
    ~form_window() override;

    // Creates the form as a child covering the parent's client area (the parent lays it out),
    // brings it to the top, gives it the focus and starts its one-second timer; 0 after a report.
    int16_t open(HWND parent);

    // Items, each found by its id.
    // Declares an item at (x, y, cx, cy) form units; a second item with the id or a full form is
    // an internal fault and yields null.
    control_item* add_item(int kind, int id, int x, int y, int cx, int cy, const char* text = nullptr);
    // Creates the windows of the items that have none, gives the form font to every item without
    // a font, then recomputes the scroll ranges; 0 when a window could not be made.
    int16_t create_items();
    int16_t delete_item(int id);
    void delete_items();
    int16_t place_item(int id, int x, int y, int cx, int cy);
    // Moves every item's window in one deferred batch, then updates each.
    void apply_placements();
    // The item with the id (kind 0: any kind); a kind mismatch is an internal fault and yields null.
    control_item* find_item(int id, int kind = 0) const;
    control_item* item_at(int index) const;
    // Operations on a missing item are internal faults and fail.
    int16_t set_item_text(int id, const char* text);
    int16_t get_item_text(int id, char* buffer, int max_length) const;
    int16_t enable_item(int id);
    int16_t disable_item(int id);
    int16_t show_item(int id);
    int16_t hide_item(int id);
    int16_t focus_item(int id);
    int16_t set_default_button(int id, bool on = true);
    int16_t set_check(int id, int state);
    // 1 checked, 0 unchecked, -1 indeterminate; 0 for a missing check box.
    int get_check(int id) const;
    int16_t set_title_face(int id, const char* face);
    int16_t set_title_colours(int id, int text_index, int background_index);
    // A library key code that presses the item.
    int16_t bind_key(int id, int code);
    void set_background(int colour_index);

    int char_width() const { return char_width_; }
    int line_height() const { return line_height_; }
    int units_to_x(int units) const { return form_units_to_x(units, char_width_); }
    int units_to_y(int units) const { return form_units_to_y(units, line_height_); }
    int x_to_units(int pixels) const { return form_x_to_units(pixels, char_width_); }
    int y_to_units(int pixels) const { return form_y_to_units(pixels, line_height_); }
    HFONT font() const { return font_.get(); }
    // How far scrolling has moved the items, in pixels.
    POINT origin() const { return origin_; }
    void update_scroll_ranges();

    // Additional virtual operations, in order.
    virtual void on_control_command(int id, int code);
    virtual LRESULT on_control_notify(NMHDR* header);
    virtual void shift_items(int dx, int dy);
    // The box of the visible items in client coordinates; 0 when there is none.
    virtual int16_t content_bounds(RECT* box);
    // Non-zero when it handled the message and set *result.
    virtual int on_form_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual void on_timer(UINT_PTR id);
    virtual HBRUSH on_control_colour(HDC dc, HWND control, UINT message);
    // Called by the message loop while this form is the top child; non-zero consumed the message.
    virtual int pre_translate_key(MSG* msg);
    // Non-zero allows the form to close.
    virtual int may_close();
    virtual void forget_bindings(int id);
    // Non-zero when it consumed the Esc key.
    virtual int on_escape();

protected:
    LRESULT route(UINT message, WPARAM wparam, LPARAM lparam) override;
    int on_erase_background(HDC dc) override;
    void on_size(int width, int height, int size_type) override;
    void on_scroll(int bar, int code, int position, HWND control) override;
    LRESULT on_draw_item(const DRAWITEMSTRUCT* draw) override;
    void on_destroy() override;
    LRESULT on_other_message(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    int index_of(int id) const;
    // The item with the id and kind; a missing one is an internal fault.
    control_item* existing(int id, int kind = 0) const;
    // Runs the item's operation; 0 for a missing item.
    int16_t apply_to_item(int id, void (control_item::*operation)());
    int focused_index() const;
    // The next item from `from` in the direction (wrapping) that the test accepts; -1 when none.
    template <typename Test>
    int next_index(int from, int step, Test accept) const;
    int key_down(MSG* msg);
    int alt_key(MSG* msg);
    int move_in_group(int step);
    void set_range(int bar, bool shown, int low, int high, int page);

    control_item* items_[form_max_items] = {};
    font_owner font_;
    int char_width_ = 0;
    int line_height_ = 0;
    int background_index_ = 7;
    COLORREF back_colour_ = 0;
    brush_owner brush_;
    POINT origin_{0, 0};
    SIZE client_{0, 0};
    bool client_known_ = false;
    bool hbar_ = false;
    bool vbar_ = false;
    bool in_ranges_ = false;
};
