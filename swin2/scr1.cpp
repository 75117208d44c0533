/*
 * Lays out a child client area that holds up to form_max_items control items in fixed slots,
 * looked up by id and made by kind. Positions are given in form units scaled by the form font's
 * average character width and line height. Scrolling shifts every item and the origin_ offset, and
 * the scroll bars are recomputed from the union of the visible items. The main loop offers keys
 * through pre_translate_key, which handles Tab, Enter, Escape, arrows inside a group, Alt+letter
 * marks and keys bound to items. Items are placed by add_item and get windows from create_items;
 * lookups through existing report an unknown id or a wrong kind.
 */
#include "swin2/scr1.h"

#include <algorithm>
#include <cstdio>

#include "common/cz.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/wco.h"
#include "swin/wgd.h"
#include "swin2/wt_butt.h"
#include "swin2/wt_check.h"
#include "swin2/wt_edit.h"
#include "swin2/wt_stat.h"
#include "swin2/wt_title.h"

namespace {

constexpr char kModule[] = "..\\swin2\\scr1";
// The item factory's reports keep the path of the module it came from.
constexpr char kItemModule[] = "..\\swin2\\wt_item";
constexpr DWORD client_area_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static_assert(client_area_style == 0x56000000, "client area style");
constexpr char kSection[] = "SCR_screen_settings";
constexpr char kFontStyle[] = "normal";

// A zero metric is reported and replaced by 1, so the unit conversions never divide by zero.
int checked_metric(int metric)
{
    if (metric != 0) return metric;
    REPORT_FAULT(kModule);
    return 1;
}

bool held(int virtual_key) { return GetKeyState(virtual_key) < 0; }

bool usable(const control_item& item) { return item.handle() && item.is_visible() && item.is_enabled(); }

bool tab_target(const control_item& item) { return usable(item) && (item.style() & WS_TABSTOP); }

bool clickable(const control_item& item)
{
    return item.kind() == kind_push_button || item.kind() == kind_check_box;
}

void click(const control_item& item)
{
    // The click is posted rather than sent, so the button acts after the current key message has
    // been handled.
    if (clickable(item)) PostMessageA(item.handle(), BM_CLICK, 0, 0);
}

bool multiline_edit(HWND window)
{
    char name[16];
    // A class name longer than the buffer is cut short and can then never equal "Edit".
    GetClassNameA(window, name, sizeof name);
    return lstrcmpiA(name, "Edit") == 0 && (GetWindowLongA(window, GWL_STYLE) & ES_MULTILINE);
}

// A new item of the kind; an unknown kind is a switch fault, and null comes back then or when
// memory is short (reported).
control_item* make_control_item(form_window* form, int kind, int id)
{
    switch (kind) {
    case kind_push_button: return new push_button(form, id);
    case kind_check_box: return new check_box(form, id);
    case kind_static_text: return new static_text(form, id);
    case kind_edit: return new edit_field(form, id);
    case kind_title: return new title_item(form, id);
    }
    REPORT_SWITCH(kItemModule);
    return nullptr;
}

}  // namespace

// 60 units make one character width and 130 units one line height, with truncating division. With
// a width of 7, 100 units give 700/60 = 11 px, and 11 px give back 660/7 = 94 units.
int form_units_to_x(int units, int char_width) { return units * checked_metric(char_width) / 60; }
int form_units_to_y(int units, int line_height) { return units * checked_metric(line_height) / 130; }
int form_x_to_units(int pixels, int char_width) { return pixels * 60 / checked_metric(char_width); }
int form_y_to_units(int pixels, int line_height) { return pixels * 130 / checked_metric(line_height); }

void form_font_description(LOGFONTA* font)
{
    *font = {};
    // A negative height asks for a character height of 8 rather than a cell height.
    font->lfHeight = -8;
    font->lfCharSet = czech_charset;
    st_copy(font->lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    // Without a configuration store the built-in description stands.
    if (!system_config) return;

    // The height is kept positive in the store and is negated back when it is written into the
    // description.
    int32_t height = -font->lfHeight, weight = font->lfWeight, italic = font->lfItalic,
            underline = font->lfUnderline, strikeout = font->lfStrikeOut, charset = font->lfCharSet;
    struct setting {
        const char* format;
        int32_t* value;
    };
    const setting settings[] = {
        {"%s_font_height", &height},       {"%s_font_weight", &weight},       {"%s_font_italic", &italic},
        {"%s_font_underline", &underline}, {"%s_font_strikeout", &strikeout}, {"%s_font_charset", &charset},
    };
    char key[64];
    wco_select(system_config, kSection);
    for (const setting& s : settings) {
        std::snprintf(key, sizeof key, s.format, kFontStyle);
        // A missing key gets the current default written, so the first run fills the store; the
        // keys read like "normal_font_height".
        if (!wco_get_int(system_config, key, s.value)) wco_put_int(system_config, key, *s.value);
    }
    std::snprintf(key, sizeof key, "%s_font_name", kFontStyle);
    if (!wco_get_text(system_config, key, font->lfFaceName, LF_FACESIZE - 1))
        wco_put_text(system_config, key, font->lfFaceName);
    // The section is selected for the reads above and reset with null afterwards.
    wco_select(system_config, nullptr);

    font->lfHeight = -height;
    font->lfWeight = weight;
    font->lfItalic = static_cast<BYTE>(italic);
    font->lfUnderline = static_cast<BYTE>(underline);
    font->lfStrikeOut = static_cast<BYTE>(strikeout);
    font->lfCharSet = static_cast<BYTE>(charset);
}

form_window::form_window()
{
    st_copy(class_name_, "IBS_CLIENT_AREA_WINDOW", 200);
    title_[0] = 0;
    background_ = COLOR_MENU + 1;
    style_ = client_area_style;
    ex_style_ = WS_EX_CLIENTEDGE;
    x_ = y_ = width_ = height_ = 0;

    LOGFONTA description;
    form_font_description(&description);
    // When font creation fails the owner holds null, nothing is selected, and the screen's current
    // font is measured instead.
    font_.reset(CreateFontIndirectA(&description));
    window_dc screen(nullptr);
    selected_object selected(screen.get(), font_.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.get(), &metrics);
    // The width gets 1 added to the average character width; the height includes the external
    // leading. Both scale every unit conversion of this form.
    char_width_ = metrics.tmAveCharWidth + 1;
    line_height_ = metrics.tmHeight + metrics.tmExternalLeading;
    // The brush is built before the window exists; set_background repaints only when there is a
    // handle.
    set_background(background_index_);
}

// Items are deleted here, before the base destructor deals with the window.
form_window::~form_window() { delete_items(); }

int16_t form_window::open(HWND parent)
{
    parent_ = parent;
    if (!create_window()) return 0;
    // The form moves to the top of the Z order without moving, sizing or activating it. The timer
    // set next is killed in on_destroy.
    SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetFocus(handle());
    SetTimer(handle(), form_timer, 1000, nullptr);
    return 1;
}

int form_window::index_of(int id) const
{
    // Every slot is scanned, because delete_item leaves gaps.
    for (int i = 0; i < form_max_items; ++i)
        if (items_[i] && items_[i]->id() == id) return i;
    return -1;
}

control_item* form_window::item_at(int index) const
{
    return index >= 0 && index < form_max_items ? items_[index] : nullptr;
}

control_item* form_window::add_item(int kind, int id, int x, int y, int cx, int cy, const char* text)
{
    // Ids must be unique: a duplicate is reported and nothing is added.
    if (index_of(id) >= 0) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    // The first free slot is taken, so a deleted item's slot is reused.
    int slot = 0;
    while (slot < form_max_items && items_[slot]) ++slot;
    if (slot == form_max_items) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    control_item* item = make_control_item(this, kind, id);
    if (!item) return nullptr;
    // Units are converted and offset by origin_, so an item lands in content coordinates even
    // while the form is scrolled. With origin_.y = -30 and a line height of 13, y = 130 units puts
    // the item at 13 - 30 = -17 px.
    item->set_rect(units_to_x(x) + origin_.x, units_to_y(y) + origin_.y, units_to_x(cx), units_to_y(cy));
    if (text) item->set_text(text);
    items_[slot] = item;
    return item;
}

int16_t form_window::create_items()
{
    // A failed creation sets the result to 0, but the other items are still created and every item
    // without a font gets the form font.
    int16_t status = 1;
    for (control_item* item : items_)
        if (item && !item->handle() && !item->create()) status = 0;
    for (control_item* item : items_)
        if (item && !item->font()) item->set_font(font_.get());
    update_scroll_ranges();
    return status;
}

int16_t form_window::delete_item(int id)
{
    int index = index_of(id);
    if (index < 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // forget_bindings runs while the id still names a live item, and the slot is cleared before
    // the delete.
    forget_bindings(id);
    control_item* item = items_[index];
    items_[index] = nullptr;
    delete item;
    return 1;
}

void form_window::delete_items()
{
    for (control_item*& item : items_) {
        if (!item) continue;
        forget_bindings(item->id());
        delete item;
        item = nullptr;
    }
}

int16_t form_window::place_item(int id, int x, int y, int cx, int cy)
{
    control_item* item = existing(id);
    if (!item) return 0;
    item->set_rect(units_to_x(x) + origin_.x, units_to_y(y) + origin_.y, units_to_x(cx), units_to_y(cy));
    return 1;
}

void form_window::apply_placements()
{
    // The count only sizes the batch; the system grows it when needed.
    int count = 0;
    for (control_item* item : items_)
        if (item && item->handle()) ++count;
    if (!count) return;
    HDWP batch = BeginDeferWindowPos(count);
    for (control_item* item : items_) {
        if (!batch) break;
        if (!item || !item->handle()) continue;
        RECT r = item->rect();
        batch = DeferWindowPos(batch, item->handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch) {
        EndDeferWindowPos(batch);
    } else {
        // A failed batch is dropped by the system; the items then move one by one.
        for (control_item* item : items_) {
            if (!item || !item->handle()) continue;
            RECT r = item->rect();
            SetWindowPos(item->handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Every moved item is invalidated, since moving it can leave stale pixels.
    for (control_item* item : items_)
        if (item && item->handle()) InvalidateRect(item->handle(), nullptr, TRUE);
}

control_item* form_window::existing(int id, int kind) const
{
    // existing reports an unknown id, while find_item stays silent for one; both report a wrong
    // kind.
    if (index_of(id) >= 0) return find_item(id, kind);
    REPORT_FAULT(kModule);
    return nullptr;
}

control_item* form_window::find_item(int id, int kind) const
{
    int index = index_of(id);
    if (index < 0) return nullptr;
    // A zero kind accepts any item. Otherwise a mismatch is reported, so callers that static_cast
    // the result only ever get items of the kind they asked for.
    if (kind && items_[index]->kind() != kind) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return items_[index];
}

int16_t form_window::set_item_text(int id, const char* text)
{
    control_item* item = existing(id);
    return item ? item->set_text(text) : 0;
}

int16_t form_window::get_item_text(int id, char* buffer, int max_length) const
{
    control_item* item = existing(id);
    return item ? item->get_text(buffer, max_length) : 0;
}

int16_t form_window::apply_to_item(int id, void (control_item::*operation)())
{
    control_item* item = existing(id);
    if (!item) return 0;
    (item->*operation)();
    return 1;
}

int16_t form_window::enable_item(int id) { return apply_to_item(id, &control_item::enable); }
int16_t form_window::disable_item(int id) { return apply_to_item(id, &control_item::disable); }
int16_t form_window::show_item(int id) { return apply_to_item(id, &control_item::show); }
int16_t form_window::hide_item(int id) { return apply_to_item(id, &control_item::hide); }
int16_t form_window::focus_item(int id) { return apply_to_item(id, &control_item::set_focus); }

int16_t form_window::set_default_button(int id, bool on)
{
    auto* button = static_cast<push_button*>(existing(id, kind_push_button));
    if (!button) return 0;
    button->set_default(on);
    return 1;
}

int16_t form_window::set_check(int id, int state)
{
    auto* box = static_cast<check_box*>(existing(id, kind_check_box));
    if (!box) return 0;
    box->set_check(state);
    return 1;
}

int form_window::get_check(int id) const
{
    auto* box = static_cast<check_box*>(existing(id, kind_check_box));
    if (!box) return 0;
    return box->check();
}

int16_t form_window::set_title_face(int id, const char* face)
{
    if (!face) {
        REPORT_FAULT(kModule);
        return 0;
    }
    auto* title = static_cast<title_item*>(existing(id, kind_title));
    if (!title) return 0;
    title->set_face(face);
    return 1;
}

int16_t form_window::set_title_colours(int id, int text_index, int background_index)
{
    auto* title = static_cast<title_item*>(existing(id, kind_title));
    if (!title) return 0;
    title->set_colours(text_index, background_index);
    return 1;
}

int16_t form_window::bind_key(int id, int code)
{
    control_item* item = existing(id);
    if (!item) return 0;
    item->set_key(code);
    return 1;
}

void form_window::set_background(int colour_index)
{
    background_index_ = colour_index;
    back_colour_ = app_colour(colour_index);
    // The old brush is deleted when the owner is reset.
    brush_.reset(CreateSolidBrush(back_colour_));
    if (handle()) InvalidateRect(handle(), nullptr, TRUE);
}

LRESULT form_window::route(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    // The form takes WM_COMMAND and WM_NOTIFY itself, so basic_window's filter_command, on_command
    // and on_notify are never called for a form.
    case WM_COMMAND: on_control_command(LOWORD(wparam), HIWORD(wparam)); return 0;
    case WM_NOTIFY: return on_control_notify(reinterpret_cast<NMHDR*>(lparam));
    case WM_TIMER: on_timer(wparam); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        // For WM_CTLCOLOR messages the returned brush is the message result.
        return reinterpret_cast<LRESULT>(
            on_control_colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam), message));
    // This message is posted at SB_ENDSCROLL, so the ranges are recomputed after the scroll has
    // finished.
    case wm_form_ranges: update_scroll_ranges(); return 0;
    }
    return basic_window::route(message, wparam, lparam);
}

LRESULT form_window::on_other_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    // A derived form claims a message by returning non-zero and writing the result through the
    // pointer.
    if (on_form_message(message, wparam, lparam, &result)) return result;
    return DefWindowProcA(handle(), message, wparam, lparam);
}

int form_window::on_erase_background(HDC dc)
{
    selected_palette palette(dc, app_palette(), true);
    if (app_palette()) RealizePalette(dc);
    RECT client;
    GetClientRect(handle(), &client);
    FillRect(dc, &client, brush_.get());
    // Returning 1 skips the default erase, because the whole client area is filled with the form
    // brush.
    return 1;
}

LRESULT form_window::on_draw_item(const DRAWITEMSTRUCT* draw)
{
    // Only owner-drawn buttons are drawn, found by control id, which is the item id.
    if (draw->CtlType != ODT_BUTTON) return 0;
    control_item* item = find_item(static_cast<int>(draw->CtlID));
    return item ? item->draw(draw) : 0;
}

void form_window::on_destroy()
{
    // The items' windows are destroyed while the form still exists; the item objects remain in
    // their slots.
    KillTimer(handle(), form_timer);
    for (control_item* item : items_)
        if (item) item->destroy_window();
}

void form_window::on_size(int width, int height, int)
{
    // Growing towards content that lies before the client area brings that content back first,
    // by the growth but never past the unscrolled position.
    RECT box;
    if (client_known_ && content_bounds(&box)) {
        int dx = 0, dy = 0;
        // With a width growing from 300 to 400 and origin_.x = -150, dx = clamp(150, 0, 100) =
        // 100; with origin_.x = -40, dx = 40. The first WM_SIZE only records the size, because
        // client_known_ is still false.
        if (width > client_.cx && box.left < 0) dx = std::clamp<int>(-origin_.x, 0, width - client_.cx);
        if (height > client_.cy && box.top < 0) dy = std::clamp<int>(-origin_.y, 0, height - client_.cy);
        if (dx || dy) shift_items(dx, dy);
    }
    client_ = {width, height};
    client_known_ = true;
    update_scroll_ranges();
}

void form_window::set_range(int bar, bool shown, int low, int high, int page)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (shown) {
        // The range covers the content box together with the page. nMax is inclusive, hence the
        // -1, and nPos measures how far content lies before the client area. With top -50, bottom
        // 400 and page 300: first = -50, last = 400, nMax = 449, nPos = 50.
        int first = std::min(0, low);
        int last = std::max(page, high);
        info.nMax = last - first - 1;
        info.nPage = static_cast<UINT>(std::max(page, 0));
        info.nPos = -first;
    }
    // A hidden bar gets a zeroed range, page and position.
    SetScrollInfo(handle(), bar, &info, TRUE);
    ShowScrollBar(handle(), bar, shown);
}

void form_window::update_scroll_ranges()
{
    // ShowScrollBar changes the client size, which sends WM_SIZE back into on_size and here; the
    // flag stops that re-entry.
    if (in_ranges_ || !handle()) return;
    in_ranges_ = true;
    RECT box{};
    bool any = content_bounds(&box) != 0;
    RECT client;
    GetClientRect(handle(), &client);
    const int bar_width = GetSystemMetrics(SM_CXVSCROLL), bar_height = GetSystemMetrics(SM_CYHSCROLL);
    DWORD style = static_cast<DWORD>(GetWindowLongA(handle(), GWL_STYLE));
    bool horizontal = style & WS_HSCROLL, vertical = style & WS_VSCROLL;
    // Adding back the room taken by bars shown now gives the client size without any bars.
    const int full_width = client.right + (vertical ? bar_width : 0);
    const int full_height = client.bottom + (horizontal ? bar_height : 0);
    int width = full_width, height = full_height;
    // Each bar takes room from the other direction: three rounds settle the choice.
    for (int round = 0; round < 3; ++round) {
        width = full_width - (vertical ? bar_width : 0);
        height = full_height - (horizontal ? bar_height : 0);
        horizontal = any && (box.left < 0 || box.right > width);
        vertical = any && (box.top < 0 || box.bottom > height);
    }
    width = full_width - (vertical ? bar_width : 0);
    height = full_height - (horizontal ? bar_height : 0);
    set_range(SB_HORZ, horizontal, box.left, box.right, width);
    set_range(SB_VERT, vertical, box.top, box.bottom, height);
    hbar_ = horizontal;
    vbar_ = vertical;
    in_ranges_ = false;
}

void form_window::on_scroll(int bar, int code, int, HWND control)
{
    // A message that comes from a scroll-bar control is left alone, because only the form's own
    // bars are handled here.
    if (control) return;  // a scroll-bar control of the form, not the form's own bar
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(handle(), bar, &info)) return;
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP: position -= form_line_step; break;
    case SB_LINEDOWN: position += form_line_step; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos holds the full 32-bit position, so the 16-bit position parameter is ignored.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = info.nMin; break;
    case SB_BOTTOM: position = info.nMax; break;
    case SB_ENDSCROLL: PostMessageA(handle(), wm_form_ranges, 0, 0); return;
    default: return;
    }
    // The highest position is the last one at which a full page fits: nMax 449 with page 300 gives
    // 150.
    int highest = std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
    position = std::clamp(position, info.nMin, highest);
    int moved = position - info.nPos;
    if (!moved) return;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(handle(), bar, &info, TRUE);
    // Scrolling down by moved pixels shifts the items up by the same amount.
    if (bar == SB_HORZ)
        shift_items(-moved, 0);
    else
        shift_items(0, -moved);
}

void form_window::on_control_command(int, int) {}

LRESULT form_window::on_control_notify(NMHDR*) { return 0; }

void form_window::shift_items(int dx, int dy)
{
    for (control_item* item : items_)
        if (item) item->move_by(dx, dy);
    origin_.x += dx;
    origin_.y += dy;
    // The items and origin_ move together, so later placements in units stay consistent.
    apply_placements();
}

int16_t form_window::content_bounds(RECT* box)
{
    bool any = false;
    for (control_item* item : items_) {
        if (!item || !item->handle() || !item->is_visible()) continue;
        RECT r;
        GetWindowRect(item->handle(), &r);
        // Screen rectangles are mapped into the form's client coordinates, so a negative left or
        // top means content before the client area.
        MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&r), 2);
        if (!any) {
            *box = r;
            any = true;
            continue;
        }
        box->left = std::min(box->left, r.left);
        box->top = std::min(box->top, r.top);
        box->right = std::max(box->right, r.right);
        box->bottom = std::max(box->bottom, r.bottom);
    }
    // With no visible created item the box is left unchanged and 0 comes back.
    return any ? 1 : 0;
}

int form_window::on_form_message(UINT, WPARAM, LPARAM, LRESULT*) { return 0; }

void form_window::on_timer(UINT_PTR) {}

HBRUSH form_window::on_control_colour(HDC dc, HWND control, UINT message)
{
    const control_item* item = nullptr;
    // When several items share a handle, the last match wins.
    for (const control_item* candidate : items_)
        if (candidate && candidate->handle() == control) item = candidate;
    // A disabled edit asks as a static; it keeps the edit colours.
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX || (item && item->kind() == kind_edit)) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    if (app_palette()) {
        // Static texts and buttons share the form's palette and background brush, so they blend
        // with the form.
        SelectPalette(dc, app_palette(), TRUE);
        RealizePalette(dc);
    }
    SetBkColor(dc, back_colour_);
    return brush_.get();
}

template <typename Test>
int form_window::next_index(int from, int step, Test accept) const
{
    for (int k = 1; k <= form_max_items; ++k) {
        // The search starts one step from `from`, wraps around, and tests `from` itself last. The
        // double modulo keeps negative values in range: from = 0 with step -1 starts at the last
        // slot, and from = -1 with step 1 starts at slot 0.
        int j = ((from + step * k) % form_max_items + form_max_items) % form_max_items;
        if (items_[j] && accept(*items_[j])) return j;
    }
    return -1;
}

int form_window::focused_index() const
{
    HWND focus = GetFocus();
    if (!focus) return -1;
    for (int i = 0; i < form_max_items; ++i) {
        HWND window = items_[i] ? items_[i]->handle() : nullptr;
        // The focus may sit in a child of an item's window, and that counts as the item.
        if (window && (window == focus || IsChild(window, focus))) return i;
    }
    return -1;
}

int form_window::pre_translate_key(MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
    if (!handle()) return 0;
    HWND root = GetAncestor(handle(), GA_ROOT);
    // Only keys aimed at the form's top-level window or its descendants are taken.
    if (msg->hwnd != root && !IsChild(root, msg->hwnd)) return 0;
    return msg->message == WM_KEYDOWN ? key_down(msg) : alt_key(msg);
}

int form_window::key_down(MSG* msg)
{
    const bool shift = held(VK_SHIFT);
    if (!held(VK_CONTROL) && !held(VK_MENU)) {
        switch (msg->wParam) {
        case VK_TAB: {
            int from = focused_index();
            // With no focused item, Tab starts at slot 0 and Shift+Tab starts at the last slot.
            // Tab is consumed even when no target exists.
            if (from < 0) from = shift ? 0 : -1;
            int next = next_index(from, shift ? -1 : 1, tab_target);
            if (next >= 0) items_[next]->set_focus();
            return 1;
        }
        case VK_RETURN: {
            if (shift) break;
            HWND focus = GetFocus();
            // Enter in a multiline edit stays with the edit.
            if (focus && multiline_edit(focus)) return 0;
            for (control_item* item : items_) {
                if (!item || item->kind() != kind_push_button || !usable(*item)) continue;
                if (!static_cast<push_button*>(item)->is_default()) continue;
                item->set_focus();
                click(*item);
                return 1;
            }
            break;
        }
        case VK_ESCAPE:
            // on_escape decides whether Escape is consumed; by default it is not.
            if (!shift) return on_escape();
            break;
        case VK_UP:
        case VK_LEFT:
            if (!shift && move_in_group(-1)) return 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            if (!shift && move_in_group(1)) return 1;
            break;
        }
    }
    // Bound keys are checked for every key, including those with Ctrl or Alt held. A key bound as
    // key_code_key | VK_F5 matches F5 pressed alone.
    const int code = key_code(WM_KEYDOWN, msg->wParam);
    for (control_item* item : items_) {
        if (!item || item->key() != code || !usable(*item)) continue;
        item->set_focus();
        click(*item);
        return 1;
    }
    return 0;
}

int form_window::move_in_group(int step)
{
    int at = focused_index();
    if (at < 0) return 0;
    // A control that wants the arrow keys keeps them.
    if (SendMessageA(GetFocus(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS) return 0;
    // The group runs from the nearest item with WS_GROUP at or before the focus to the next one.
    auto starts_group = [this](int i) { return items_[i] && (items_[i]->style() & WS_GROUP); };
    int first = at;
    while (first > 0 && !starts_group(first)) --first;
    int end = at + 1;
    while (end < form_max_items && !starts_group(end)) ++end;
    const int count = end - first;
    for (int k = 1; k < count; ++k) {
        // With the focus at 3 and WS_GROUP on slots 2 and 5, first = 2 and count = 3; a step of 1
        // tries slot 4 and then slot 2. Empty slots never start a group.
        int j = first + ((at - first + step * k) % count + count) % count;
        if (items_[j] && tab_target(*items_[j])) {
            items_[j]->set_focus();
            return 1;
        }
    }
    return 0;
}

int form_window::alt_key(MSG* msg)
{
    UINT mapped = MapVirtualKeyA(static_cast<UINT>(msg->wParam), MAPVK_VK_TO_CHAR);
    // A dead key sets the high bit of the mapped value, which makes it larger than 0xFF.
    if (!mapped || mapped > 0xFF) return 0;  // no character, or a dead key
    char letter = static_cast<char>(mapped);
    cz_upper_char(&letter);
    auto marked = [letter](const control_item& item) {
        return (item.kind() == kind_static_text || clickable(item)) && usable(item) && item.marks(letter);
    };
    // The search starts after the focused item, so pressing the same Alt+letter again cycles
    // through items that share a mark.
    int chosen = next_index(focused_index(), 1, marked);
    if (chosen < 0) return 0;
    if (items_[chosen]->kind() == kind_static_text) {
        // A label hands the focus on to the control it labels.
        int next = next_index(chosen, 1, tab_target);
        if (next >= 0) items_[next]->set_focus();
        return 1;
    }
    items_[chosen]->set_focus();
    click(*items_[chosen]);
    return 1;
}

// By default a form always allows closing.
int form_window::may_close() { return 1; }

// Called before an item is deleted; the default holds no bindings.
void form_window::forget_bindings(int) {}

// Returning 0 leaves Escape unconsumed.
int form_window::on_escape() { return 0; }
