// Title control: one line of text in colours of its own, in the largest font that fits the control.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr char title_class_name[] = "TITLE_WINDOW_CLASS_NAME";
constexpr int title_text_max = 80;

// Messages of the control. WM_GETFONT answers the fitted font.
constexpr UINT title_set_text = WM_USER + 10;         // lParam: the text
constexpr UINT title_clear_text = WM_USER + 11;
constexpr UINT title_set_text_colour = WM_USER + 12;  // wParam: the colour value
constexpr UINT title_set_background = WM_USER + 13;   // wParam: the colour value
constexpr UINT title_set_face = WM_USER + 14;         // lParam: the face name

// The face of new title controls: the configuration's, put there as "Arial" when it has none.
// face holds LF_FACESIZE characters.
void title_config_face(char* face);

// Registers the class once per process; 0 when it fails.
int16_t title_register_class(HINSTANCE instance);

// Fits a font of the face to the box: from n = the box height in points downwards, first until the
// text height fits, then until the text width fits; below 4 points it gives up and keeps the last
// font tried. The caller owns the font.
HFONT title_fit_font(HDC dc, const char* face, const char* text, int width, int height);
