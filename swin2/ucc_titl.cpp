/*
 * Implements a title control that draws one line of text, centred, in the largest font of the
 * configured face that the window's size allows. Each window keeps its text, both colours, the
 * face and the fitted font in a state record, made on WM_CREATE, stored in the window's extra
 * bytes at offset 0 and deleted on WM_NCDESTROY. Every change of size, text or face refits the
 * font and repaints the window. Colour changes only repaint it.
 */
#include "swin2/ucc_titl.h"

#include "common/report.h"
#include "common/st.h"
#include "swin/wco.h"
#include "swin/wgd.h"
#include "swin2/bw.h"
#include "swin2/gdi.h"

namespace {

constexpr char kModule[] = "..\\swin2\\ucc_titl";
constexpr int kSmallest = 4;  // points

struct title_state : library_object {
    char text[title_text_max + 1];
    COLORREF text_colour;
    COLORREF background;
    char face[LF_FACESIZE];
    font_owner font;
};

// Null before WM_CREATE has stored the record and after WM_NCDESTROY has cleared it.
title_state* state_of(HWND window) { return reinterpret_cast<title_state*>(GetWindowLongPtrA(window, 0)); }

HFONT make_font(int points, int dpi, const char* face)
{
    LOGFONTA description{};
    // A negative height asks for character height in pixels: 10 points at 96 dpi gives -(960 / 72)
    // = -13.
    description.lfHeight = -(points * dpi / 72);
    description.lfCharSet = czech_charset;
    description.lfQuality = PROOF_QUALITY;
    st_copy(description.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&description);
}

SIZE text_size(HDC dc, HFONT font, const char* text)
{
    selected_object selected(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text, st_len(text), &size);
    // The height comes from the font metrics rather than the extent, so an empty text still
    // measures one line.
    size.cy = metrics.tmHeight;
    return size;
}

void refit(HWND window, title_state* state)
{
    RECT client;
    GetClientRect(window, &client);
    window_dc dc(window);
    state->font.reset(title_fit_font(dc.get(), state->face, state->text, client.right, client.bottom));
    InvalidateRect(window, nullptr, TRUE);
}

void paint(HWND window, title_state* state)
{
    paint_dc dc(window);
    selected_palette palette(dc.get(), app_palette(), false);
    // With no application palette, nothing is realized and colours map to the system palette.
    if (app_palette()) RealizePalette(dc.get());
    RECT client;
    GetClientRect(window, &client);
    brush_owner background(CreateSolidBrush(state->background));
    // This fill covers the whole client area, which is why WM_ERASEBKGND can skip erasing without
    // leaving stale pixels.
    FillRect(dc.get(), &client, background.get());
    selected_object font(dc.get(), state->font.get());
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), state->text_colour);
    DrawTextA(dc.get(), state->text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void set_text(HWND window, title_state* state, const char* text)
{
    st_copy(state->text, text ? text : "", title_text_max);
    refit(window, state);
}

LRESULT handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    title_state* state = state_of(window);
    if (message == WM_CREATE) {
        state = new title_state;
        // Returning -1 from WM_CREATE makes window creation fail.
        if (!state) return -1;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        st_copy(state->text, create->lpszName ? create->lpszName : "", title_text_max);
        state->text_colour = RGB(0, 0, 0);
        state->background = GetSysColor(COLOR_MENU);
        title_config_face(state->face);
        refit(window, state);
        return 0;
    }
    if (!state) return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
    case WM_NCDESTROY:
        // The slot is cleared before the delete, so later messages see no record and go straight
        // to the default procedure.
        SetWindowLongPtrA(window, 0, 0);
        delete state;
        break;
    case WM_SIZE: refit(window, state); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the whole client area
    case WM_PAINT: paint(window, state); return 0;
    // The control asks the dialog keyboard handling to pass it the arrow keys and characters.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font.get());
    // This breaks rather than returns, so the default procedure also stores the text as the
    // window's own caption.
    case WM_SETTEXT: set_text(window, state, reinterpret_cast<const char*>(lparam)); break;
    case title_set_text:
        set_text(window, state, reinterpret_cast<const char*>(lparam));
        return 1;
    case title_clear_text: set_text(window, state, ""); return 1;
    case title_set_text_colour:
        state->text_colour = static_cast<COLORREF>(wparam);
        InvalidateRect(window, nullptr, TRUE);
        return 1;
    case title_set_background:
        state->background = static_cast<COLORREF>(wparam);
        InvalidateRect(window, nullptr, TRUE);
        return 1;
    case title_set_face:
        // A null face is refused and leaves the current face in place.
        if (!lparam) {
            REPORT_FAULT(kModule);
            return 0;
        }
        st_copy(state->face, reinterpret_cast<const char*>(lparam), LF_FACESIZE - 1);
        refit(window, state);
        return 1;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK title_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    try {
        return handle(window, message, wparam, lparam);
    } catch (...) {
        REPORT_FAULT(kModule);
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

HFONT title_fit_font(HDC dc, const char* face, const char* text, int width, int height)
{
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // The box height in pixels is the first point size, which overshoots: at 96 dpi a 20-pixel box
    // starts at 20 points, or 26 pixels.
    int points = height;
    font_owner font(make_font(points, dpi, face));
    SIZE size = text_size(dc, font.get(), text);
    while (size.cy > height && points > kSmallest) {
        font.reset(make_font(--points, dpi, face));
        size = text_size(dc, font.get(), text);
    }
    while (size.cx > width && points > kSmallest) {
        font.reset(make_font(--points, dpi, face));
        size = text_size(dc, font.get(), text);
    }
    // Ownership of the last font made passes to the caller.
    return font.detach();
}

void title_config_face(char* face)
{
    st_copy(face, "Arial", LF_FACESIZE - 1);
    if (!system_config) return;
    wco_select(system_config, "UCC_TITL_title_window");
    // When the key is missing, the default face is written back, so the configuration afterwards
    // always names a face.
    if (!wco_get_text(system_config, "font_name", face, LF_FACESIZE - 1)) wco_put_text(system_config, "font_name", face);
    // Deselects the section so later configuration calls do not land in this one.
    wco_select(system_config, nullptr);
}

int16_t title_register_class(HINSTANCE instance)
{
    // The background brush is the menu system colour, passed as its index plus one.
    return register_library_class(instance, title_class_name, title_procedure, CS_DBLCLKS | CS_GLOBALCLASS,
                                  COLOR_MENU + 1);
}
