/*
 * Keeps the description of one form control (class, text, style, font, rectangle, key) and mirrors
 * it onto the system window once create has made it. Each setter stores the value and, when
 * handle_ exists, also applies it to the live window, so calls both before and after creation
 * hold. Queries read the live window when there is one and the stored copy otherwise. Derived
 * items hook in through initialise, which runs at the end of create, and through draw.
 */
#include "swin2/wt_item.h"

#include "common/cz.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/wgd.h"

namespace {
constexpr char kModule[] = "..\\swin2\\wt_item";
}  // namespace

control_item::control_item(basic_window* form, int id, control_kind kind, const char* class_name, DWORD style,
                           DWORD ex_style)
    : form_(form), id_(id), kind_(kind), style_(style), ex_style_(ex_style)
{
    st_copy(class_name_, class_name, item_class_max);
    text_[0] = 0;
}

control_item::~control_item() { destroy_window(); }

int16_t control_item::create()
{
    if (handle_) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // The id travels as the child-window identifier, so the control's notifications to the form
    // carry it.
    handle_ = CreateWindowExA(ex_style_, class_name_, text_, style_, x_, y_, cx_, cy_, form_->handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), app_instance(), nullptr);
    if (!handle_) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // The font goes in without a repaint, before the item's own initialisation runs.
    if (font_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    initialise();
    return 1;
}

void control_item::destroy_window()
{
    // The window may already be gone with its parent, hence IsWindow; clearing handle_ lets create
    // run again.
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
    handle_ = nullptr;
}

int16_t control_item::set_text(const char* text)
{
    if (!text) {
        REPORT_FAULT(kModule);
        return 0;
    }
    st_copy(text_, text, item_text_max);
    if (handle_) SetWindowTextA(handle_, text_);
    return 1;
}

int16_t control_item::set_text_unpainted(const char* text)
{
    if (!text) {
        REPORT_FAULT(kModule);
        return 0;
    }
    st_copy(text_, text, item_text_max);
    // The default procedure keeps the window text, as the control's own would, and paints nothing.
    if (handle_) DefWindowProcA(handle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_));
    return 1;
}

void control_item::redraw()
{
    if (handle_) RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int16_t control_item::get_text(char* buffer, int max_length) const
{
    if (!buffer || max_length < 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // GetWindowTextA counts the terminator, so max_length 10 needs an 11-character buffer; before
    // creation the stored copy is used instead.
    if (handle_)
        GetWindowTextA(handle_, buffer, max_length + 1);
    else if (max_length == 0)
        buffer[0] = 0;
    else
        st_copy(buffer, text_, max_length);
    return 1;
}

// Before the window exists the style bits carry the state into its creation.
void control_item::enable()
{
    style_ &= ~WS_DISABLED;
    if (handle_) EnableWindow(handle_, TRUE);
}

void control_item::disable()
{
    style_ |= WS_DISABLED;
    if (handle_) EnableWindow(handle_, FALSE);
}

void control_item::show()
{
    style_ |= WS_VISIBLE;
    if (handle_) ShowWindow(handle_, SW_SHOWNA);
}

void control_item::hide()
{
    style_ &= ~WS_VISIBLE;
    if (handle_) ShowWindow(handle_, SW_HIDE);
}

void control_item::set_focus()
{
    if (handle_) SetFocus(handle_);
}

// The live window is asked first; before creation the WS_DISABLED bit kept by disable answers.
bool control_item::is_enabled() const { return handle_ ? IsWindowEnabled(handle_) != 0 : !(style_ & WS_DISABLED); }

bool control_item::is_visible() const
{
    return (handle_ ? static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE)) : style_) & WS_VISIBLE;
}

void control_item::add_style(DWORD bits)
{
    style_ |= bits;
    if (handle_) SetWindowLongA(handle_, GWL_STYLE, GetWindowLongA(handle_, GWL_STYLE) | static_cast<LONG>(bits));
}

void control_item::set_font(HFONT font)
{
    font_ = font;
    if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Only the stored rectangle changes; an existing window is not moved here.
void control_item::set_rect(int x, int y, int cx, int cy)
{
    x_ = x;
    y_ = y;
    cx_ = cx;
    cy_ = cy;
}

void control_item::move_by(int dx, int dy)
{
    x_ += dx;
    y_ += dy;
}

// Only the first single '&' counts: in "Čtyř&i odpovědi" it marks I, and a trailing '&' yields 0
// and no match.
bool control_item::marks(char upper) const
{
    for (const char* p = text_; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {  // "&&" shows one ampersand and marks nothing
            ++p;
            continue;
        }
        char marked = p[1];
        cz_upper_char(&marked);
        return marked && marked == upper;
    }
    return false;
}

void control_item::initialise() {}

LRESULT control_item::draw(const DRAWITEMSTRUCT*) { return 0; }
