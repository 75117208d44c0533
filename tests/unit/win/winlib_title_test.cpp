// The title control: fitting its font to the box, and its messages.
#include <gtest/gtest.h>

#include <string>

#include "common/st.h"
#include "swin2/gdi.h"
#include "swin2/ucc_titl.h"
#include "tests/unit/win/winlib_windows.h"

namespace {

SIZE measure(HDC dc, HFONT font, const char* text)
{
    selected_object selected(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, st_len(text), &size);
    size.cy = metrics.tmHeight;
    return size;
}

// Each case is rebuilt from the font that title_fit_font returns and then measured again, so the
// test checks the real box that the font takes up. The text alone does not decide this.
TEST(TitleFont, FitsTheBoxOrKeepsTheSmallestSizeTried)
{
    window_dc screen(nullptr);
    // LOGPIXELSY converts points to pixels for the minimum-size checks. At 96 dpi the smallest
    // tried size, 4 points, is -(4*96/72) = -5 with integer division.
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    const struct {
        const char* text;
        int width, height;
        bool fits;
    } cases[] = {
        {"Instalace", 400, 40, true},                           // the height decides
        {"Instalace systému VELKAD", 120, 60, true},            // the width decides
        {"", 50, 30, true},
        {"Text, který se nevejde ani nejmenším písmem", 20, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // font_owner holds the returned HFONT. ASSERT_TRUE(font) stops the case when no font was
        // made at all. That is a different outcome from a font that does not fit.
        font_owner font(title_fit_font(screen.get(), "Arial", c.text, c.width, c.height));
        ASSERT_TRUE(font);
        LOGFONTA description{};
        GetObjectA(font.get(), sizeof description, &description);
        // measure() yields the text width with the font's full tmHeight. An empty text measures 0
        // wide, so only the height can limit it.
        SIZE size = measure(screen.get(), font.get(), c.text);
        if (c.fits) {
            EXPECT_LE(size.cy, c.height);
            EXPECT_LE(size.cx, c.width);
            // A negative lfHeight asks for character height. A font that fits must therefore be
            // bigger than the 4-point floor, for example below -5 at 96 dpi.
            EXPECT_LT(description.lfHeight, -(4 * dpi / 72));
        } else {
            // The text that cannot fit is not an error. The font keeps the smallest size tried,
            // exactly 4 points.
            EXPECT_EQ(description.lfHeight, -(4 * dpi / 72));
        }
        // Every case must come back with character set 238, the value of EASTEUROPE_CHARSET, and
        // with the face that was asked for.
        EXPECT_EQ(description.lfCharSet, 238);
        EXPECT_STREQ(description.lfFaceName, "Arial");
    }
}

TEST(TitleControl, RefitsOnTextAndFaceAndAnswersForArrowsAndCharacters)
{
    fresh_config config;
    // Registration answers 1 when it succeeds. The window below is created from title_class_name,
    // so it needs the class first.
    ASSERT_EQ(title_register_class(GetModuleHandleA(nullptr)), 1);
    HWND title = CreateWindowExA(0, title_class_name, "A", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(title, nullptr);
    // Each call asks the control for its current font through WM_GETFONT. Every read therefore
    // sees the font installed by the last message.
    auto font_height = [&] {
        LOGFONTA description{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(title, WM_GETFONT, 0, 0)), sizeof description, &description);
        return description.lfHeight;
    };
    // The window text "A" comes from creation. Against the 60-pixel box this is the reference
    // height for the rest of the test.
    const LONG short_text = font_height();
    SendMessageA(title, title_set_text, 0, reinterpret_cast<LPARAM>("Instalace návrhového systému VELKAD"));
    EXPECT_GT(font_height(), short_text);  // a longer text gets a smaller (less negative) height
    SendMessageA(title, title_clear_text, 0, 0);
    EXPECT_EQ(font_height(), short_text);  // "A" and "" are both held by the height alone
    // Changing the face must refit and install a new font with that face name. The check reads the
    // font again rather than reusing the old description.
    SendMessageA(title, title_set_face, 0, reinterpret_cast<LPARAM>("Times New Roman"));
    LOGFONTA description{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(title, WM_GETFONT, 0, 0)), sizeof description, &description);
    EXPECT_STREQ(description.lfFaceName, "Times New Roman");
    // The dialog code lets dialog navigation hand arrow keys and typed characters to the control
    // instead of using them itself.
    EXPECT_EQ(SendMessageA(title, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    DestroyWindow(title);
}

}  // namespace
