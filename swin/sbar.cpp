/*
 * Draws a four-field status line as a child window, where field 0 fills whatever the fixed-width
 * fields 1 to 3 and the size grip leave on the right. Texts and progress shares live in the
 * object. Setters store them, then changed either repaints the field rectangle at once or, while
 * pacing is on, marks it and registers the line with the pace list. paint_pending then invalidates
 * every marked field in one paint. Field widths come from the system configuration, and the clock
 * field is widened to fit its longest text in the GUI font.
 */
#include "swin/sbar.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/report.h"
#include "common/st.h"
#include "swin/wco.h"
#include "swin2/gdi.h"

namespace {

constexpr char kModule[] = "..\\swin\\sbar";
constexpr char kSection[] = "SBAR_status_bar_settings";
constexpr int kGap = 2;    // pixels between two fields
constexpr int kInset = 3;  // pixels between a field's edge and its text, on either side

constexpr const char* month_names[12] = {
    "leden", "únor", "březen", "duben", "květen", "červen",
    "červenec", "srpen", "září", "říjen", "listopad", "prosinec",
};

struct width_key {
    const char* key;
    int field;
};
// Maps configuration keys to the widths_ index each one sets; field 0 has no key because it takes
// the remaining width.
constexpr width_key width_keys[] = {{"coord_field_size", 3}, {"status_field_size", 2}, {"info_field_size", 1}};

// A third of the selection colour over the status line's own.
COLORREF bar_colour()
{
    const COLORREF a = GetSysColor(COLOR_HIGHLIGHT), b = GetSysColor(COLOR_MENU);
    // mix weights the menu colour twice: a highlight channel of 0 over a menu channel of 240 gives
    // (0 + 480) / 3 = 160.
    auto mix = [](int x, int y) { return (x + 2 * y) / 3; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

void sbar_clock_text(const SYSTEMTIME& time, char buffer[sbar_clock_max + 1])
{
    const char* month = time.wMonth >= 1 && time.wMonth <= 12 ? month_names[time.wMonth - 1] : "?měsíc?";
    char text[128];
    // Formatting goes into a larger buffer first, so st_copy can cut the result to sbar_clock_max
    // characters for the caller's buffer.
    std::snprintf(text, sizeof text, "%02d:%02d.%02d %2d. %s %4d", time.wHour, time.wMinute, time.wSecond,
                  time.wDay, month, time.wYear);
    st_copy(buffer, text, sbar_clock_max);
}

status_line::status_line()
{
    st_copy(class_name_, "SBAR_CLASS_NAME", 200);
    title_[0] = 0;
    background_ = COLOR_MENU + 1;
    style_ = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    x_ = y_ = width_ = height_ = 0;

    // Without a configuration store the compiled-in widths stay. A key missing from the section is
    // written back with its current width, and a negative stored width counts as 0.
    if (system_config) {
        wco_select(system_config, kSection);
        for (const width_key& w : width_keys) {
            int32_t value = widths_[w.field];
            if (!wco_get_int(system_config, w.key, &value)) wco_put_int(system_config, w.key, value);
            widths_[w.field] = value < 0 ? 0 : value;
        }
        // Deselecting leaves no current section behind for later unsuffixed wco calls.
        wco_select(system_config, nullptr);
    }

    // Measures with a screen DC because the window does not exist yet; the default GUI font is
    // selected so the metrics match what on_paint draws with.
    window_dc screen(nullptr);
    selected_object font(screen.get(), GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.get(), &metrics);
    line_height_ = metrics.tmHeight + metrics.tmExternalLeading + 6;

    // The configured width is in pixels, but the font behind DEFAULT_GUI_FONT differs from system to
    // system: the clock field grows to its widest text (the longest month; digits share one width in
    // the GUI fonts) in the font it is drawn in.
    int clock_width = 0;
    // Each month is formatted with one sample time, 20:00.00 on the 28th in 2000, so only the
    // month name changes the width.
    for (WORD month = 1; month <= 12; ++month) {
        SYSTEMTIME time{};
        time.wHour = 20;
        time.wDay = 28;
        time.wMonth = month;
        time.wYear = 2000;
        char text[sbar_clock_max + 1];
        sbar_clock_text(time, text);
        SIZE size{};
        GetTextExtentPoint32A(screen.get(), text, st_len(text), &size);
        if (size.cx > clock_width) clock_width = size.cx;
    }
    // Adds kInset on each side for the text margins of on_paint and kGap for the gap field_rect
    // cuts from the right; a widest text of 130 pixels gives 138. A configured width larger than
    // that stays.
    clock_width += 2 * kInset + kGap;
    if (widths_[sbar_clock_field] < clock_width) widths_[sbar_clock_field] = clock_width;
}

int16_t status_line::open(HWND parent)
{
    parent_ = parent;
    // For a child window the menu handle carries the control id.
    menu_ = reinterpret_cast<HMENU>(static_cast<INT_PTR>(sbar_window_id));
    if (!create_window()) return 0;
    // Fills the clock field at once, so it is not empty until the first refresh.
    refresh_clock();
    return 1;
}

void status_line::show_grip(bool shown)
{
    if (grip_ == shown) return;
    grip_ = shown;
    // The whole client area is invalidated because showing or hiding the grip shifts every field
    // edge.
    if (handle()) InvalidateRect(handle(), nullptr, TRUE);
}

void status_line::set_text(int field, const char* text)
{
    if (field < 0 || field >= sbar_fields) {
        REPORT_FAULT(kModule);
        return;
    }
    if (!text) text = "";
    // While paced, the same text again is no change to paint.
    if (pace_on() && std::strncmp(texts_[field], text, sbar_field_max) == 0) return;
    st_copy(texts_[field], text, sbar_field_max);
    if (!texts_[field][0]) shares_[field] = -1;
    changed(field);
}

void status_line::set_share(int field, int percent)
{
    if (field < 0 || field >= sbar_fields) {
        REPORT_FAULT(kModule);
        return;
    }
    // Clamps -5 to -1 (no bar) and 150 to 100; an unchanged share returns without a repaint.
    const int share = percent < 0 ? -1 : percent > 100 ? 100 : percent;
    if (shares_[field] == share) return;
    shares_[field] = share;
    changed(field);
}

void status_line::changed(int field)
{
    // Before open creates the window the value is only stored, and the first paint shows it.
    if (!handle()) return;
    if (pace_on()) {
        // pace_pending keeps one entry per view, so many changes during a paced run register the
        // line only once.
        unpainted_[field] = true;
        pace_pending(this);
        return;
    }
    RECT r = field_rect(field);
    InvalidateRect(handle(), &r, TRUE);
    // UpdateWindow paints the invalid region straight away instead of waiting for the message
    // loop.
    UpdateWindow(handle());
}

void status_line::paint_pending()
{
    if (!handle()) return;
    for (int f = 0; f < sbar_fields; ++f) {
        if (!unpainted_[f]) continue;
        unpainted_[f] = false;
        RECT r = field_rect(f);
        // Flags are cleared as each field is invalidated, and the single UpdateWindow below paints
        // all marked fields together.
        InvalidateRect(handle(), &r, TRUE);
    }
    UpdateWindow(handle());
}

void status_line::on_destroy()
{
    // Leaves the pace list first, so a later paced paint never calls paint_pending on a destroyed
    // line.
    pace_forget(this);
    basic_window::on_destroy();
}

void status_line::set_text_f(int field, const char* format, ...)
{
    char text[sbar_field_max + 2];  // 251 characters and the terminator
    va_list args;
    va_start(args, format);
    // vsnprintf truncates to the buffer; set_text then cuts to sbar_field_max.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    set_text(field, text);
}

const char* status_line::text(int field) const
{
    if (field < 0 || field >= sbar_fields) {
        REPORT_FAULT(kModule);
        return "";
    }
    return texts_[field];
}

void status_line::refresh_clock()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[sbar_clock_max + 1];
    sbar_clock_text(now, text);
    set_text(sbar_clock_field, text);
}

RECT status_line::grip_rect() const
{
    RECT client{};
    if (handle()) GetClientRect(handle(), &client);
    return {client.right - GetSystemMetrics(SM_CXVSCROLL), client.top, client.right, client.bottom};
}

RECT status_line::field_rect(int field) const
{
    RECT client{};
    if (handle()) GetClientRect(handle(), &client);
    // Edges from the right: grip, then fields 3, 2 and 1 at their widths; field 0 takes the rest.
    int edges[sbar_fields + 1];
    // Example with a 600-pixel client and a 17-pixel grip: edges 0, 223, 323, 423 and 583, so
    // field 3 spans 423 to 581 and field 0 spans 0 to 221.
    edges[sbar_fields] = client.right - (grip_ ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    for (int f = sbar_fields - 1; f > 0; --f) edges[f] = edges[f + 1] - widths_[f];
    edges[0] = 0;
    RECT r{edges[field], client.top + kGap, edges[field + 1] - kGap, client.bottom - kGap};
    // A narrow window pushes left edges below 0: at 300 pixels edge 1 is -77, so field 1 becomes 0
    // to 21 and field 0 collapses to an empty rectangle.
    if (r.left < 0) r.left = 0;
    if (r.right < r.left) r.right = r.left;
    return r;
}

void status_line::on_paint()
{
    paint_dc dc(handle());
    selected_object font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), GetSysColor(COLOR_MENUTEXT));
    for (int f = 0; f < sbar_fields; ++f) {
        RECT r = field_rect(f);
        // Fields narrower than 2 pixels are skipped, since the sunken edge alone would fill them.
        if (r.right - r.left < 2) continue;
        DrawEdge(dc.get(), &r, BDR_SUNKENOUTER, BF_RECT);
        if (shares_[f] > 0) {
            // A light bar, so that the text over it reads as well as beside it.
            RECT bar = r;
            InflateRect(&bar, -1, -1);
            // The bar scales the width inside the edge by the share: 156 inner pixels at 50
            // percent give 78. A share of 0 draws no bar.
            bar.right = bar.left + (bar.right - bar.left) * shares_[f] / 100;
            brush_owner fill(CreateSolidBrush(bar_colour()));
            FillRect(dc.get(), &bar, fill.get());
        }
        InflateRect(&r, -kInset, -1);
        // DT_NOPREFIX keeps an ampersand literal, and DT_END_ELLIPSIS marks a text cut off by the
        // field width.
        DrawTextA(dc.get(), texts_[f], -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    if (grip_) {
        RECT g = grip_rect();
        DrawFrameControl(dc.get(), &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

// Any resize invalidates everything, because field 0 and the grip move with the width.
void status_line::on_size(int, int, int) { InvalidateRect(handle(), nullptr, TRUE); }

LRESULT status_line::route(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_GETTEXT:
        // wparam is the buffer size including the terminator. For size 5 at most 4 characters are
        // copied and their count is returned.
        if (wparam == 0 || !lparam) return 0;
        if (wparam == 1) {  // a capacity of 0 would mean unbounded to st_copy
            *reinterpret_cast<char*>(lparam) = 0;
            return 0;
        }
        st_copy(reinterpret_cast<char*>(lparam), texts_[0], static_cast<int>(wparam) - 1);
        return st_len(reinterpret_cast<char*>(lparam));
    case WM_GETTEXTLENGTH: return st_len(texts_[0]);
    case WM_NCHITTEST:
        if (grip_) {
            // Hit-test coordinates are screen coordinates packed as signed 16-bit values, negative
            // on monitors left of or above the primary one, so they are converted to client
            // coordinates before the grip test.
            POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            ScreenToClient(handle(), &p);
            RECT g = grip_rect();
            // Answering HTBOTTOMRIGHT gives the diagonal sizing cursor, and the following
            // WM_NCLBUTTONDOWN then carries that hit code.
            if (PtInRect(&g, p)) return HTBOTTOMRIGHT;
        }
        break;
    case WM_NCLBUTTONDOWN:
        // The grip sizes the main window, not the status line.
        if (wparam == HTBOTTOMRIGHT) {
            // Starts the parent's system sizing loop from its bottom-right corner, passing the
            // cursor position on.
            SendMessageA(GetParent(handle()), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lparam);
            return 0;
        }
        break;
    }
    return basic_window::route(message, wparam, lparam);
}
