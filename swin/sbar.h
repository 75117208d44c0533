// Status line along the bottom of the main window: a message field, two information fields and a clock.
#pragma once
#include <windows.h>

#include <cstdint>

#include "swin/pace.h"
#include "swin2/bw.h"

constexpr int sbar_fields = 4;
constexpr int sbar_field_max = 250;  // characters of a field
constexpr int sbar_clock_max = 80;
constexpr int sbar_clock_field = 3;
// Control id of the status line window. Its WM_GETTEXT answers the message field (field 0), so
// that tools outside the program can read what the program reports there.
constexpr int sbar_window_id = 32000;

// The clock field's text for the time: "hh:mm.ss dd. month yyyy" with the Czech month name
// ("?měsíc?" for a month outside 1..12), cut to 80 characters.
void sbar_clock_text(const SYSTEMTIME& time, char buffer[sbar_clock_max + 1]);

class status_line : public basic_window, public paced_view {
public:
    status_line();

    // Creates the window as a visible child of the parent.
    int16_t open(HWND parent);
    // Height for the default GUI font: text height + external leading + 6 pixels.
    int height() const { return line_height_; }
    // The size grip at the right end (hidden while the main window is maximised).
    void show_grip(bool shown);

    // Each set repaints the field at once, or while painting is paced at the next paced paint;
    // the text itself is taken at once. A field number outside 0..3 is an internal fault and
    // changes nothing. A text is cut to 250 characters; the empty text also takes away a share.
    void set_text(int field, const char* text);
    // Draws percent (0..100) of the field as a bar behind its text; a negative one draws none.
    // Painted as the texts are.
    void set_share(int field, int percent);
    void set_text_f(int field, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void clear(int field) { set_text(field, ""); }
    // The field's text; outside 0..3 an internal fault and the empty text.
    const char* text(int field) const;
    // Puts the current local time into the clock field.
    void refresh_clock();
    // Where field 0..3 lies in the client area (empty when the window is too narrow for it).
    RECT field_rect(int field) const;

protected:
    LRESULT route(UINT message, WPARAM wparam, LPARAM lparam) override;
    void on_paint() override;
    void on_size(int width, int height, int size_type) override;
    void on_destroy() override;

private:
    RECT grip_rect() const;
    void changed(int field);
    void paint_pending() override;

    int widths_[sbar_fields] = {0, 100, 100, 160};  // field 0 takes the rest; the clock at least its text
    char texts_[sbar_fields][sbar_field_max + 1] = {};
    int shares_[sbar_fields] = {-1, -1, -1, -1};
    bool unpainted_[sbar_fields] = {};
    bool grip_ = true;
    int line_height_ = 0;
};
