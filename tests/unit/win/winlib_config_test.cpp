// What the window library keeps in the configuration: the colour table and the settings of the
// status line, the form font and the title, each added with its default when missing.
#include <gtest/gtest.h>

#include <string>

#include "swin/sbar.h"
#include "swin/wgd.h"
#include "swin2/gdi.h"
#include "swin2/scr1.h"
#include "swin2/ucc_titl.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/win/winlib_windows.h"

namespace {

// Returns the stored text of a key in system_config, or "(none)" when wco_get_text_ref_in reports
// the key missing, so an absent key compares like any other text.
std::string stored(const char* section, const char* key)
{
    const char* text = nullptr;
    return wco_get_text_ref_in(system_config, section, key, &text) ? text : "(none)";
}

// On a fresh configuration, building the table fills each checked entry and writes its default as
// "red, green, blue, name" under its key. Entry 64 is in the table but gets no key, so its lookup
// yields "(none)". Reading table[64] needs app_colour_count above 64.
TEST(ColourTable, DefaultsFillTheTableAndEveryMissingKey)
{
    fresh_config config;
    app_colour_entry table[app_colour_count];
    // app_build_colour_table may leave the palette null, so it is deleted only when set.
    HPALETTE palette = nullptr;
    app_build_colour_table(table, &palette);

    const struct {
        int index;
        const char* name;
        uint8_t red, green, blue;
        const char* key;
        const char* text;
    } cases[] = {
        {0, "černá", 0, 0, 0, "color_table_item_00", "0, 0, 0, černá"},
        {3, "modrozelená", 0, 128, 128, "color_table_item_03", "0, 128, 128, modrozelená"},
        {6, "hnědá", 192, 128, 0, "color_table_item_06", "192, 128, 0, hnědá"},
        {11, "světle modrozelená", 0, 255, 255, "color_table_item_11", "0, 255, 255, světle modrozelená"},
        {14, "žlutá", 255, 255, 0, "color_table_item_14", "255, 255, 0, žlutá"},
        {15, "bílá", 255, 255, 255, "color_table_item_15", "255, 255, 255, bílá"},
        {63, "bílá", 255, 255, 255, "color_table_item_63", "255, 255, 255, bílá"},
        {64, "bílá", 255, 255, 255, "color_table_item_64", "(none)"},  // kept in the program only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_STREQ(table[c.index].name, c.name);
        EXPECT_EQ(table[c.index].index, c.index);
        // Packing both sides with RGB compares all three channels in one value, so a failure shows
        // the whole colour.
        EXPECT_EQ(RGB(table[c.index].red, table[c.index].green, table[c.index].blue), RGB(c.red, c.green, c.blue));
        EXPECT_EQ(stored("CO_color_table", c.key), c.text);
    }
    if (palette) DeleteObject(palette);
}

// A valid configured entry replaces the default name and colour and stays as written. A key whose
// text does not parse as an entry is overwritten with that index's default, and the default is
// used.
TEST(ColourTable, ConfiguredEntriesWinAndUnreadableOnesAreRewritten)
{
    fresh_config config;
    wco_put_colour_entry_in(system_config, "CO_color_table", "color_table_item_03", {10, 20, 30, "moje"});
    wco_put_text_in(system_config, "CO_color_table", "color_table_item_05", "nesmysl");
    app_colour_entry table[app_colour_count];
    HPALETTE palette = nullptr;
    app_build_colour_table(table, &palette);

    EXPECT_STREQ(table[3].name, "moje");
    window_dc screen(nullptr);
    // With a palette, the value is a palette-relative colour reference: the RGB value with
    // 0x02000000 set, so RGB(10, 20, 30), which is 0x001E140A, becomes 0x021E140A. Without a
    // palette, it is the nearest colour the screen device context can show.
    EXPECT_EQ(table[3].value, palette ? RGB(10, 20, 30) | 0x02000000 : GetNearestColor(screen.get(), RGB(10, 20, 30)));
    EXPECT_EQ(stored("CO_color_table", "color_table_item_03"), "10, 20, 30, moje");
    EXPECT_EQ(stored("CO_color_table", "color_table_item_05"), "128, 0, 128, fialová");
    EXPECT_STREQ(table[5].name, "fialová");
    if (palette) DeleteObject(palette);
}

// Indices 7 and 64 are in range and count no fault. Indices -1 and 65 lie outside the table: each
// returns 0, and the fault count rises from 0 to 2.
TEST(ColourTable, AnIndexOutsideTheTableIsAFaultAndBlack)
{
    clear_reports();
    EXPECT_EQ(app_colour(7), RGB(192, 192, 192));
    EXPECT_EQ(app_colour(64), RGB(255, 255, 255));
    EXPECT_EQ(captured_faults(), 0);
    EXPECT_EQ(app_colour(-1), 0u);
    EXPECT_EQ(app_colour(65), 0u);
    EXPECT_EQ(captured_faults(), 2);
}

// A fresh configuration gets the form font described, a status line opened and a title window
// created. Afterwards every key listed below must hold its default text, and the font description
// must use those defaults.
TEST(LibrarySettings, EachComponentAddsItsMissingKeys)
{
    fresh_config config;
    LOGFONTA font;
    form_font_description(&font);
    host_window host;
    ASSERT_EQ(host.create_window(), 1);
    status_line* line = new status_line;
    ASSERT_EQ(line->open(host.handle()), 1);
    // The class has to be registered before CreateWindowExA can make a window of title_class_name.
    ASSERT_EQ(title_register_class(GetModuleHandleA(nullptr)), 1);
    HWND title = CreateWindowExA(0, title_class_name, "Titulek", WS_CHILD, 0, 0, 100, 30, host.handle(), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(title, nullptr);

    const struct {
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {"SCR_screen_settings", "normal_font_height", "8"},
        {"SCR_screen_settings", "normal_font_weight", "0"},
        {"SCR_screen_settings", "normal_font_italic", "0"},
        {"SCR_screen_settings", "normal_font_underline", "0"},
        {"SCR_screen_settings", "normal_font_strikeout", "0"},
        {"SCR_screen_settings", "normal_font_charset", "238"},
        {"SCR_screen_settings", "normal_font_name", "MS Sans Serif"},
        {"SBAR_status_bar_settings", "coord_field_size", "160"},
        {"SBAR_status_bar_settings", "status_field_size", "100"},
        {"SBAR_status_bar_settings", "info_field_size", "100"},
        {"UCC_TITL_title_window", "font_name", "Arial"},
    };
    for (const auto& c : cases) EXPECT_EQ(stored(c.section, c.key), c.text) << c.key;
    // The configured height 8 becomes -8; a negative LOGFONT height asks for a character height
    // rather than a cell height.
    EXPECT_EQ(font.lfHeight, -8);
    EXPECT_EQ(font.lfCharSet, 238);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    DestroyWindow(title);
    line->destroy();
}

TEST(LibrarySettings, ConfiguredValuesAreUsed)
{
    fresh_config config;
    wco_put_int_in(system_config, "SCR_screen_settings", "normal_font_height", 12);
    wco_put_int_in(system_config, "SCR_screen_settings", "normal_font_weight", 700);
    wco_put_int_in(system_config, "SCR_screen_settings", "normal_font_italic", 1);
    wco_put_text_in(system_config, "SCR_screen_settings", "normal_font_name", "Arial");
    wco_put_text_in(system_config, "UCC_TITL_title_window", "font_name", "Courier New");
    LOGFONTA font;
    form_font_description(&font);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    // Registration must report 1 again even when an earlier test in the same run has already
    // registered the class.
    ASSERT_EQ(title_register_class(GetModuleHandleA(nullptr)), 1);
    HWND title = CreateWindowExA(0, title_class_name, "Titulek", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(title, nullptr);
    LOGFONTA fitted{};
    // WM_GETFONT returns the font the title window chose, and GetObjectA reads it back into a
    // LOGFONTA so its face name can be compared with the configured one.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(title, WM_GETFONT, 0, 0)), sizeof fitted, &fitted);
    EXPECT_STREQ(fitted.lfFaceName, "Courier New");
    DestroyWindow(title);
}

}  // namespace
