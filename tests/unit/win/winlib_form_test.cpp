// The form window: form units, the declaration and lookup of items, scrolling, keyboard handling
// and the colours given to controls.
#include <gtest/gtest.h>

#include <string>

#include "swin/wgd.h"
#include "swin2/scr1.h"
#include "swin2/wt_check.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/win/winlib_windows.h"

namespace {

// Each case passes the value and the metric to the converter. For example, 1600 * 8 / 60 = 12800 /
// 60, truncated to 213, and 59 * 8 / 60 = 7. Going back, 213 * 60 / 8 = 1597, so a round trip can
// lose units, and -60 gives -8.
TEST(FormUnits, ConvertWithIntegerArithmeticMultiplyingFirst)
{
    // Average character width 7 gives 8 pixels per 60 units; line height 13 pixels per 130.
    const struct {
        int (*convert)(int, int);
        int value, metric, expected;
    } cases[] = {
        {form_units_to_x, 1600, 8, 213}, {form_units_to_y, 210, 13, 21},  {form_units_to_x, 59, 8, 7},
        {form_x_to_units, 213, 8, 1597}, {form_y_to_units, 21, 13, 210},  {form_units_to_y, 0, 13, 0},
        {form_units_to_x, -60, 8, -8},
    };
    for (const auto& c : cases) EXPECT_EQ(c.convert(c.value, c.metric), c.expected) << c.value << " " << c.metric;
    EXPECT_EQ(captured_faults(), 0);
}

// With the metric taken as 1, the results are 120 / 60 = 2, 260 / 130 = 2, 2 * 60 = 120 and 2 *
// 130 = 260. The four calls together leave four faults.
TEST(FormUnits, AZeroMetricIsAFaultAndCountsAsOne)
{
    clear_reports();
    EXPECT_EQ(form_units_to_x(120, 0), 2);
    EXPECT_EQ(form_units_to_y(260, 0), 2);
    EXPECT_EQ(form_x_to_units(2, 0), 120);
    EXPECT_EQ(form_y_to_units(2, 0), 260);
    EXPECT_EQ(captured_faults(), 4);
}

// A rejected declaration returns nullptr and leaves the form unchanged: the duplicate id keeps the
// first item, and the full form adds nothing. Ids 1 to form_max_items are added in order, so id 7
// sits at position 6. After it is deleted, the next item takes that place instead of being
// appended.
TEST(FormItems, DeclarationFaultsDiscardTheItem)
{
    form_window form;
    clear_reports();
    ASSERT_NE(form.add_item(kind_edit, 1, 0, 0, 100, 100), nullptr);
    EXPECT_EQ(form.add_item(kind_static_text, 1, 0, 0, 100, 100), nullptr);  // same id
    EXPECT_EQ(captured_faults(), 1);
    EXPECT_EQ(form.find_item(1)->kind(), kind_edit);

    for (int id = 2; id <= form_max_items; ++id) ASSERT_NE(form.add_item(kind_static_text, id, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(form.add_item(kind_static_text, 500, 0, 0, 0, 0), nullptr);  // full
    EXPECT_EQ(captured_faults(), 2);
    EXPECT_EQ(form.add_item(7, 501, 0, 0, 0, 0), nullptr);  // a kind the library does not have
    EXPECT_EQ(form.find_item(500), nullptr);

    ASSERT_EQ(form.delete_item(7), 1);
    EXPECT_NE(form.add_item(kind_check_box, 500, 0, 0, 0, 0), nullptr);  // the freed place
    EXPECT_EQ(form.item_at(6)->id(), 500);
}

// find_item with a kind returns nullptr when the item's kind differs. The missing lookup counts no
// fault. The wrong-kind lookup, the default button and title colours asked of a check box, and the
// text of a missing id together add four faults.
TEST(FormItems, LookupChecksTheKind)
{
    form_window form;
    form.add_item(kind_check_box, 3, 0, 0, 0, 0);
    clear_reports();
    EXPECT_NE(form.find_item(3, kind_check_box), nullptr);
    EXPECT_EQ(form.find_item(4), nullptr);
    EXPECT_EQ(captured_faults(), 0);  // a missing item is no fault to a lookup
    EXPECT_EQ(form.find_item(3, kind_push_button), nullptr);
    EXPECT_EQ(form.set_default_button(3), 0);
    EXPECT_EQ(form.set_title_colours(3, 0, 6), 0);
    EXPECT_EQ(form.set_item_text(4, "x"), 0);  // operations on a missing item are
    EXPECT_EQ(captured_faults(), 4);
}

// Text set before create_items is kept in the item, cut to item_text_max, and handed to the
// control when it is created. The check state and the form's font are handed over the same way.
TEST(FormItems, TextsAreKeptBeforeTheWindowsAndCutTo250)
{
    host_window host;
    ASSERT_EQ(host.create_window(), 1);
    form_window* form = new form_window;
    ASSERT_EQ(form->open(host.handle()), 1);
    form->add_item(kind_static_text, 1, 0, 0, 1000, 210, "&Zdroj");
    form->add_item(kind_check_box, 2, 0, 300, 1000, 210, "Ikona");
    form->set_check(2, 1);
    const std::string long_text(300, 'x');
    form->set_item_text(1, long_text.c_str());
    char text[400];
    form->get_item_text(1, text, 399);
    EXPECT_EQ(std::string(text), long_text.substr(0, item_text_max));

    clear_reports();
    ASSERT_EQ(form->create_items(), 1);
    GetWindowTextA(form->find_item(1)->handle(), text, sizeof text);
    EXPECT_EQ(std::string(text), long_text.substr(0, item_text_max));
    EXPECT_EQ(SendMessageA(form->find_item(2)->handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(form->find_item(1)->handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(form->font()));
    // A size of 5 yields five characters, so the size counts characters without the terminating
    // zero; the buffer itself holds 400 bytes.
    form->get_item_text(1, text, 5);
    EXPECT_STREQ(text, "xxxxx");
    EXPECT_EQ(captured_faults(), 0);

    // Creating an item whose window already exists returns 0 and counts a fault.
    EXPECT_EQ(form->find_item(1)->create(), 0);  // a second creation
    EXPECT_EQ(captured_faults(), 1);
    form->destroy();
}

// A form in a host whose client area is known, with items placed in pixels.
class FormScrolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(host.create_window(), 1);
        form = new form_window;
        ASSERT_EQ(form->open(host.handle()), 1);
        // The form is sized before anything is placed, so width and height are its client area
        // with no scroll bars.
        MoveWindow(form->handle(), 0, 0, 300, 200, TRUE);
        RECT client;
        GetClientRect(form->handle(), &client);
        width = client.right;
        height = client.bottom;
        form->add_item(kind_push_button, 1, 0, 0, 0, 0, "A");
        form->create_items();
    }
    void TearDown() override { form->destroy(); }

    // Placement comes before the range update, so the scroll ranges are computed from the item's
    // new position.
    void place(int x, int y, int cx, int cy)
    {
        form->find_item(1)->set_rect(x, y, cx, cy);
        form->apply_placements();
        form->update_scroll_ranges();
    }
    // The scroll-bar style bits tell whether the form currently shows each bar.
    bool bar(DWORD style) { return GetWindowLongA(form->handle(), GWL_STYLE) & style; }
    RECT item()
    {
        RECT r;
        GetWindowRect(form->find_item(1)->handle(), &r);
        // Converts the item's screen rectangle to the form's client coordinates, so scrolling
        // shows up as a change in top.
        MapWindowPoints(nullptr, form->handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    SCROLLINFO info(int which)
    {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(form->handle(), which, &si);
        return si;
    }

    host_window host{500, 400};
    form_window* form = nullptr;
    int width = 0, height = 0;
};

// The last case repeats the first to check that both bars go away once the content fits again.
TEST_F(FormScrolling, BarsAppearWhereTheContentLeavesTheClientArea)
{
    const int bar_width = GetSystemMetrics(SM_CXVSCROLL);
    const struct {
        int x, y, cx, cy;
        bool horizontal, vertical;
    } cases[] = {
        {10, 10, 50, 20, false, false},
        // Fits across only without a vertical bar, which the height needs: both bars.
        {0, 0, width - bar_width / 2, height + 50, true, true},
        {10, 10, width + 50, 20, true, false},
        {10, 10, 50, height + 50, false, true},
        {10, 10, 50, 20, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        place(c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(bar(WS_HSCROLL), c.horizontal);
        EXPECT_EQ(bar(WS_VSCROLL), c.vertical);
    }
}

// With the item three client heights tall, last = nMax - nPage + 1 is the highest position the bar
// allows. Page down from the bottom and line up from the top stay where they are. At each step the
// item's top is 10 minus the position, and the form origin is the position's negative.
TEST_F(FormScrolling, ScrollingShiftsTheItemsWithinTheRange)
{
    place(10, 10, 50, height * 3);
    ASSERT_TRUE(bar(WS_VSCROLL));
    const int page = static_cast<int>(info(SB_VERT).nPage);
    const int last = info(SB_VERT).nMax - page + 1;
    const struct {
        int code;
        int position;
    } steps[] = {
        {SB_LINEDOWN, form_line_step}, {SB_LINEDOWN, 2 * form_line_step}, {SB_LINEUP, form_line_step},
        {SB_PAGEDOWN, form_line_step + page}, {SB_BOTTOM, last}, {SB_PAGEDOWN, last}, {SB_TOP, 0}, {SB_LINEUP, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        SendMessageA(form->handle(), WM_VSCROLL, MAKEWPARAM(s.code, 0), 0);
        EXPECT_EQ(info(SB_VERT).nPos, s.position);
        EXPECT_EQ(item().top, 10 - s.position);
        EXPECT_EQ(form->origin().y, -s.position);
    }
}

// Growing by 60 after scrolling to the bottom moves the item down by 60 instead of leaving space
// below. The range then starts at the item's top of 10, so the position drops a further 10: with
// scrolled at 150, the item sits at -80 and the position reads 80. More than 70 scrolled keeps the
// item above the client area after growing.
TEST_F(FormScrolling, GrowingBringsScrolledContentBack)
{
    place(10, 10, 50, height + 100);
    SendMessageA(form->handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    const int scrolled = info(SB_VERT).nPos;
    ASSERT_GT(scrolled, 60 + 10);
    MoveWindow(form->handle(), 0, 0, 300, 200 + 60, TRUE);
    EXPECT_EQ(item().top, 10 - scrolled + 60);
    EXPECT_EQ(info(SB_VERT).nPos, scrolled - 60 - 10);  // the range now starts at the item
    MoveWindow(form->handle(), 0, 0, 300, 200 + 400, TRUE);  // more than was scrolled: back to the start
    EXPECT_EQ(item().top, 10);
    EXPECT_EQ(form->origin().y, 0);
    EXPECT_FALSE(bar(WS_VSCROLL));
}

class key_form : public form_window {
public:
    // Id of the last control whose BN_CLICKED reached the form, or 0 if none did.
    int clicked = 0;
    void on_control_command(int id, int code) override
    {
        if (code == BN_CLICKED) clicked = id;
    }
};

class FormKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(host.create_window(), 1);
        form = new key_form;
        ASSERT_EQ(form->open(host.handle()), 1);
        MoveWindow(form->handle(), 0, 0, 300, 200, TRUE);
        // Items sit 250 units apart, and WS_GROUP on item 3 splits the check boxes into a group of
        // items 1 and 2 and a group starting at 3.
        const int kinds[] = {kind_check_box, kind_check_box, kind_check_box, kind_edit, kind_push_button};
        for (int i = 0; i < 5; ++i) form->add_item(kinds[i], i + 1, 0, 250 * i, 1000, 210, "x");
        form->find_item(3)->add_style(WS_GROUP);
        form->create_items();
        SetForegroundWindow(host.handle());
    }
    void TearDown() override { form->destroy(); }

    int press(int key, HWND target = nullptr)
    {
        // The key-down is addressed to the given window or to the current focus, and
        // pre_translate_key returns 1 when the form consumes it.
        MSG msg{target ? target : GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(key), 0, 0, {0, 0}};
        return form->pre_translate_key(&msg);
    }
    int focused() { return GetDlgCtrlID(GetFocus()); }

    host_window host;
    key_form* form = nullptr;
};

TEST_F(FormKeys, ArrowsMoveWithinTheGroup)
{
    form->focus_item(1);
    const struct {
        int key;
        int consumed;
        int focus;
    } steps[] = {
        {VK_DOWN, 1, 2}, {VK_DOWN, 1, 1},  // item 3 starts the next group
        {VK_UP, 1, 2},   {VK_LEFT, 1, 1},
    };
    // Down from item 2 wraps to item 1, and Left moves like Up.
    for (const auto& s : steps) {
        EXPECT_EQ(press(s.key), s.consumed);
        EXPECT_EQ(focused(), s.focus);
    }
    form->focus_item(4);
    EXPECT_EQ(press(VK_DOWN), 0);  // an edit keeps its arrows
    EXPECT_EQ(focused(), 4);
}

TEST_F(FormKeys, TabSkipsHiddenAndDisabledItemsAndABoundKeyPressesItsItem)
{
    form->focus_item(1);
    form->hide_item(2);
    form->disable_item(3);
    // From item 1, Tab passes the hidden item 2 and the disabled item 3 and focuses the edit.
    EXPECT_EQ(press(VK_TAB), 1);
    EXPECT_EQ(focused(), 4);

    form->bind_key(5, key_code_key | 'K');
    EXPECT_EQ(press('J'), 0);
    EXPECT_EQ(press('K'), 1);
    EXPECT_EQ(focused(), 5);
    // The bound key moves the focus at once, but clicked is expected to be 5 only after pending
    // messages are dispatched.
    drain_messages();
    EXPECT_EQ(form->clicked, 5);
    EXPECT_EQ(press('K', GetDesktopWindow()), 0);  // keys of other windows pass
}

// Static text and check boxes get the form's background, app_colour(4), and edits get the system
// window colour. A disabled edit asks with WM_CTLCOLORSTATIC yet still gets the window colour, so
// the colour follows the control rather than the message.
TEST(FormColours, ControlsGetTheFormOrTheWindowColour)
{
    host_window host;
    ASSERT_EQ(host.create_window(), 1);
    form_window* form = new form_window;
    ASSERT_EQ(form->open(host.handle()), 1);
    form->set_background(4);
    form->add_item(kind_static_text, 1, 0, 0, 100, 100, "a");
    form->add_item(kind_edit, 2, 0, 0, 100, 100, "b");
    form->add_item(kind_check_box, 3, 0, 0, 100, 100, "c");
    form->create_items();
    form->disable_item(2);
    HDC dc = CreateCompatibleDC(nullptr);
    const struct {
        UINT message;
        int id;
        COLORREF colour;
    } cases[] = {
        {WM_CTLCOLORSTATIC, 1, app_colour(4)},
        {WM_CTLCOLORSTATIC, 3, app_colour(4)},
        {WM_CTLCOLOREDIT, 2, GetSysColor(COLOR_WINDOW)},
        {WM_CTLCOLORSTATIC, 2, GetSysColor(COLOR_WINDOW)},  // a disabled edit asks as a static
    };
    for (const auto& c : cases) {
        // Resetting the background to a colour no case expects makes a handler that sets no colour
        // fail.
        SetBkColor(dc, RGB(1, 2, 3));
        LRESULT brush = SendMessageA(form->handle(), c.message, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(form->find_item(c.id)->handle()));
        EXPECT_NE(brush, 0);
        EXPECT_EQ(GetBkColor(dc), c.colour) << c.id;
    }
    DeleteDC(dc);
    form->destroy();
}

}  // namespace
