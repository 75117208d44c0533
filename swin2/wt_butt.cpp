/*
 * Builds and paints the library's owner-drawn push button. The constructor hands a fixed style to
 * control_item, which creates the system window. The form then routes each owner-draw request to
 * draw, which paints the frame, face, text and focus mark from the item state and from the
 * default_ flag that set_default keeps.
 */
#include "swin2/wt_butt.h"

#include "swin2/gdi.h"

namespace {
// The static assertion pins the combined bits to one value, so a change to item_base_style or to
// any flag here fails the build.
constexpr DWORD push_button_style = item_base_style | WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_OWNERDRAW;
static_assert(push_button_style == 0x54010F0B, "push button style");
}  // namespace

push_button::push_button(basic_window* form, int id)
    : control_item(form, id, kind_push_button, "BUTTON", push_button_style, 0)
{
}

void push_button::set_default(bool on)
{
    default_ = on;
    // Only a repaint shows the change, since draw adds or drops the outer frame of a default
    // button.
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

LRESULT push_button::draw(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool disabled = item->itemState & ODS_DISABLED;
    bool selected = item->itemState & ODS_SELECTED;
    // A default button gets an extra one-pixel frame, and everything else is drawn inside it.
    if (default_) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_MONO);
        InflateRect(&r, -1, -1);
    }
    DrawFrameControl(dc, &r, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (disabled ? DFCS_INACTIVE : 0) | (selected ? DFCS_PUSHED : 0));
    if (!disabled) {
        RECT inside = r;
        InflateRect(&inside, -2, -2);
        FillRect(dc, &inside, GetSysColorBrush(COLOR_MENU));
    }

    char text[item_text_max + 1];
    GetWindowTextA(item->hwndItem, text, sizeof text);
    selected_object font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    RECT area = r;
    // A pressed button shows its text one pixel down and right.
    if (selected) OffsetRect(&area, 1, 1);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    if (disabled) {
        // Embossed: the highlight one pixel down and right, the grey text over it.
        RECT shadow = area;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawTextA(dc, text, -1, &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextA(dc, text, -1, &area, format);
    if (item->itemState & ODS_FOCUS) {
        RECT focus = r;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
    return TRUE;
}
