// The status line: the clock text, the fields and their limits, and the field widths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "swin/pace.h"
#include "swin/sbar.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/win/winlib_windows.h"

namespace {

// Sets only the hour to year fields; the others stay zero.
SYSTEMTIME at(int hour, int minute, int second, int day, int month, int year)
{
    SYSTEMTIME t{};
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    t.wDay = static_cast<WORD>(day);
    t.wMonth = static_cast<WORD>(month);
    t.wYear = static_cast<WORD>(year);
    return t;
}

// The clock text is the time as hours:minutes.seconds, then the day padded with a space to two
// places, the month name, and the year padded with spaces to four places. A month of 0 or 13 gets
// the same placeholder name.
TEST(StatusClock, TimeThenDateWithTheCzechMonth)
{
    const struct {
        SYSTEMTIME time;
        const char* text;
    } cases[] = {
        {at(9, 5, 7, 3, 1, 2024), "09:05.07  3. leden 2024"},
        {at(23, 59, 59, 29, 2, 1996), "23:59.59 29. únor 1996"},
        {at(0, 0, 0, 30, 9, 999), "00:00.00 30. září  999"},
        {at(12, 30, 0, 31, 12, 2099), "12:30.00 31. prosinec 2099"},
        {at(12, 30, 0, 1, 0, 2000), "12:30.00  1. ?měsíc? 2000"},
        {at(12, 30, 0, 1, 13, 2000), "12:30.00  1. ?měsíc? 2000"},
    };
    for (const auto& c : cases) {
        // The extra character leaves room for the terminating zero.
        char text[sbar_clock_max + 1];
        sbar_clock_text(c.time, text);
        EXPECT_STREQ(text, c.text);
    }
}

class StatusLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(host.create_window(), 1);
        line = new status_line;
        ASSERT_EQ(line->open(host.handle()), 1);
        MoveWindow(line->handle(), 0, 0, 600, line->height(), TRUE);
        // Reports are cleared after opening, so faults of the set-up stay out of each test's
        // count.
        clear_reports();
    }
    void TearDown() override { line->destroy(); }

    // WM_GETTEXT copies at most capacity - 1 characters plus a zero and returns the copied length,
    // to which the buffer is trimmed. A capacity of 4 gives three characters, and 1 gives none.
    std::string window_text(int capacity)
    {
        std::string buffer(static_cast<size_t>(capacity), '\0');
        LRESULT length = SendMessageA(line->handle(), WM_GETTEXT, static_cast<WPARAM>(capacity),
                                      reinterpret_cast<LPARAM>(&buffer[0]));
        buffer.resize(static_cast<size_t>(length));
        return buffer;
    }

    fresh_config config;
    host_window host{700, 200};
    status_line* line = nullptr;
};

// The three out-of-range calls add three faults; field 0 keeps its text, and fields 1 and 2 stay
// empty.
TEST_F(StatusLine, FieldsOutsideZeroToThreeAreFaultsAndChangeNothing)
{
    line->set_text(0, "zpráva");
    line->set_text(4, "x");
    line->set_text(-1, "y");
    line->set_text_f(sbar_fields, "%d", 5);
    EXPECT_EQ(captured_faults(), 3);
    EXPECT_STREQ(line->text(0), "zpráva");
    EXPECT_STREQ(line->text(1), "");
    EXPECT_STREQ(line->text(2), "");
}

// Plain and formatted texts are both cut to sbar_field_max, and %% in the format gives a single %.
// The window text follows field 0, so clearing that field empties it.
TEST_F(StatusLine, TextsAreCutTo250AndTheWindowTextIsTheMessageField)
{
    const std::string long_text(300, 'a');
    line->set_text(0, long_text.c_str());
    EXPECT_EQ(std::string(line->text(0)), long_text.substr(0, sbar_field_max));
    EXPECT_EQ(SendMessageA(line->handle(), WM_GETTEXTLENGTH, 0, 0), sbar_field_max);
    EXPECT_EQ(window_text(400), long_text.substr(0, sbar_field_max));
    EXPECT_EQ(window_text(4), "aaa");
    EXPECT_EQ(window_text(1), "");

    line->set_text_f(1, "%s %d %%", "100", 5);
    EXPECT_STREQ(line->text(1), "100 5 %");
    line->set_text_f(2, "%s", long_text.c_str());
    EXPECT_EQ(std::string(line->text(2)), long_text.substr(0, sbar_field_max));
    line->clear(0);
    EXPECT_EQ(window_text(400), "");
    EXPECT_EQ(captured_faults(), 0);
}

// refresh_clock writes the local time into the clock field. Characters 0 to 4 are hours and
// minutes, characters from 8 on are the date, and the seconds between them are not compared.
TEST_F(StatusLine, ClockFieldShowsTheTime)
{
    line->refresh_clock();
    SYSTEMTIME now;
    GetLocalTime(&now);
    char expected[sbar_clock_max + 1];
    sbar_clock_text(now, expected);
    // The second may have turned between the two readings.
    EXPECT_EQ(std::string(line->text(sbar_clock_field)).substr(0, 5), std::string(expected).substr(0, 5));
    EXPECT_EQ(std::string(line->text(sbar_clock_field)).substr(8), std::string(expected).substr(8));
}

// Fields are laid out from the right edge, which moves a grip's width inward when the grip is
// shown. Field 3 takes coord_field_size, field 2 the default 100 of status_field_size, field 1
// info_field_size, and field 0 the rest from 0. With the grip hidden, field 3 starts at 400, field
// 2 at 300 and field 1 at 250.
TEST(StatusLineWidths, ComeFromTheConfigurationWithTheRestForTheMessages)
{
    fresh_config config;
    wco_put_int_in(system_config, "SBAR_status_bar_settings", "coord_field_size", 200);
    wco_put_int_in(system_config, "SBAR_status_bar_settings", "info_field_size", 50);
    host_window host(700, 200);
    ASSERT_EQ(host.create_window(), 1);
    status_line* line = new status_line;
    ASSERT_EQ(line->open(host.handle()), 1);
    MoveWindow(line->handle(), 0, 0, 600, line->height(), TRUE);

    const int grip = GetSystemMetrics(SM_CXVSCROLL);
    for (bool shown : {true, false}) {
        line->show_grip(shown);
        const int right = 600 - (shown ? grip : 0);
        EXPECT_EQ(line->field_rect(3).left, right - 200);
        EXPECT_EQ(line->field_rect(2).left, right - 200 - 100);
        EXPECT_EQ(line->field_rect(1).left, right - 200 - 100 - 50);
        EXPECT_EQ(line->field_rect(0).left, 0);
        EXPECT_LT(line->field_rect(0).right, line->field_rect(1).left);
    }
    line->destroy();
}

// The widths are pixels, the font behind DEFAULT_GUI_FONT is the system's: a configured clock width
// narrower than the text in that font would cut the date.
TEST(StatusLineWidths, TheClockFieldHoldsItsWidestTextInTheLineFont)
{
    // For each configured width (0, 40 and 160), the clock text with each of the twelve month
    // names must fit with 6 pixels to spare. A configured width may not be made narrower by more
    // than 2 pixels.
    for (int configured : {0, 40, 160}) {
        fresh_config config;
        wco_put_int_in(system_config, "SBAR_status_bar_settings", "coord_field_size", configured);
        host_window host(700, 200);
        ASSERT_EQ(host.create_window(), 1);
        status_line* line = new status_line;
        ASSERT_EQ(line->open(host.handle()), 1);
        MoveWindow(line->handle(), 0, 0, 600, line->height(), TRUE);

        const RECT field = line->field_rect(sbar_clock_field);
        HDC dc = GetDC(line->handle());
        // The measurement uses the stock GUI font, selected into the line's device context and
        // swapped back before release.
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        for (int month = 1; month <= 12; ++month) {
            char text[sbar_clock_max + 1];
            sbar_clock_text(at(23, 59, 58, 28, month, 2026), text);
            SIZE size{};
            GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
            EXPECT_LE(size.cx + 6, field.right - field.left) << configured << " " << text;
        }
        EXPECT_GE(field.right - field.left, configured - 2) << "a wider configured field stays as wide";
        SelectObject(dc, old);
        ReleaseDC(line->handle(), dc);
        line->destroy();
    }
}

// What a field shows on the screen: the pixels of a colour in its columns from..to (pixels from
// its left edge, inside its frame).
int pixels_of(status_line* line, int field, COLORREF colour, int from, int to)
{
    const RECT r = line->field_rect(field);
    HDC dc = GetDC(line->handle());
    int n = 0;
    // Rows and columns skip 2 pixels of frame on each side, and a pixel counts only when GetPixel
    // returns exactly the colour.
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + from; x < r.left + to && x < r.right - 2; ++x) n += GetPixel(dc, x, y) == colour;
    ReleaseDC(line->handle(), dc);
    return n;
}

int ink(status_line* line, int field)
{
    const RECT r = line->field_rect(field);
    // Text is drawn in the menu text colour, so counting those pixels from column 2 to the right
    // edge tells whether anything is written.
    return pixels_of(line, field, GetSysColor(COLOR_MENUTEXT), 2, r.right - r.left);
}

class ShownStatusLine : public StatusLine {
protected:
    void SetUp() override
    {
        StatusLine::SetUp();
        // Showing without activation and UpdateWindow paint the host, and draining handles what
        // remains, so pixel reads start from a painted line.
        ShowWindow(host.handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(host.handle());
        drain_messages();
    }
};

TEST_F(ShownStatusLine, AShareIsABarBehindTheTextUntilTheFieldIsCleared)
{
    line->set_text(2, "80 %");
    line->set_share(2, 80);
    drain_messages();
    const RECT r = line->field_rect(2);
    const int width = r.right - r.left, rows = r.bottom - r.top - 4;
    const COLORREF back = GetSysColor(COLOR_MENU);
    // Past the text and inside the bar, then beyond the bar.
    const int bar_from = width * 45 / 100, bar_to = width * 75 / 100, rest_from = width * 85 / 100;
    HDC dc = GetDC(line->handle());
    const COLORREF bar = GetPixel(dc, r.left + bar_from, r.top + rows / 2 + 2);
    ReleaseDC(line->handle(), dc);
    EXPECT_NE(bar, back);
    EXPECT_NE(bar, GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(pixels_of(line, 2, bar, bar_from, bar_to), (bar_to - bar_from) * rows);
    EXPECT_EQ(pixels_of(line, 2, back, rest_from, width - 2), (width - 2 - rest_from) * rows);
    EXPECT_GT(ink(line, 2), 0) << "the text over the bar";

    line->set_text(2, "");
    drain_messages();
    // Clearing the text also removes the bar.
    EXPECT_EQ(pixels_of(line, 2, bar, 2, width - 2), 0) << "the bar left after the text went";
    EXPECT_EQ(captured_faults(), 0);
}

TEST_F(ShownStatusLine, WhilePacedATextIsTakenAtOnceAndPaintedAtTheNextPacedPaint)
{
    {
        // While paced_painting is alive, set_text stores the text and the window text at once, but
        // the pixels change only at pace_paint_now. Emptying the field afterwards leaves the old
        // ink on screen.
        paced_painting paced;
        line->set_text(0, "Kopíruje se");
        EXPECT_STREQ(line->text(0), "Kopíruje se");
        EXPECT_EQ(window_text(100), "Kopíruje se");
        drain_messages();  // nothing waits to be painted by a dispatch
        EXPECT_EQ(ink(line, 0), 0);
        pace_paint_now();
        EXPECT_GT(ink(line, 0), 0);
        line->set_text(0, "");
        drain_messages();
        EXPECT_GT(ink(line, 0), 0) << "painted before its time";
    }
    // What waits is painted when the pacing ends.
    EXPECT_EQ(ink(line, 0), 0);
    // Unpaced, each text is painted at once.
    line->set_text(0, "Hotovo");
    // No messages are drained before this check: the text must already be painted when set_text
    // returns.
    EXPECT_GT(ink(line, 0), 0);
}

}  // namespace
