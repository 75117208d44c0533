// The dialog manager: command tables, placement, the routing of messages and the dialog registry,
// with dialogs made from templates built in memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/report.h"
#include "swin/dialog.h"
#include "tests/unit/report_capture.h"

namespace {

// Each table row ends the dialog with its own number and reports the message as handled by
// returning 1, so the dialog's result shows which row was taken.
template <int result>
int16_t end_with(dialog_box& dialog, WPARAM, LPARAM)
{
    dialog.end(result);
    return 1;
}

// The cases show how rows are chosen. A row is active only when both of its low bits (0x03) are
// set, and higher bits are ignored. A row must match both the message and the whole wParam, so
// command 7 with BN_SETFOCUS in its high word finds nothing. The first match wins: command 7 gives
// row 0, not row 5. The search stops at the all-zero row, so id 12 after it is never found.
TEST(CommandTable, FindsTheFirstActiveRowUpToTheEnd)
{
    const command_row table[] = {
        {0x03, WM_COMMAND, 7, end_with<7>},
        {0x01, WM_COMMAND, 8, end_with<8>},  // one low bit only: inactive
        {0x02, WM_COMMAND, 9, end_with<9>},
        {0x83, WM_COMMAND, 11, end_with<11>},  // higher bits do not matter
        {0x03, WM_CHAR, 'a', end_with<1>},
        {0x03, WM_COMMAND, 7, end_with<70>},
        {0x00, 0, 0, nullptr},
        {0x03, WM_COMMAND, 12, end_with<12>},  // beyond the end
    };
    const struct {
        UINT message;
        WPARAM wparam;
        int row;  // -1: none
    } cases[] = {
        {WM_COMMAND, 7, 0},  {WM_COMMAND, 8, -1},   {WM_COMMAND, 9, -1},
        {WM_COMMAND, 11, 3}, {WM_CHAR, 'a', 4},     {WM_COMMAND, 'a', -1},
        {WM_COMMAND, 12, -1}, {WM_COMMAND, MAKEWPARAM(7, BN_SETFOCUS), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wparam));
        // The expected row is compared as a pointer into the table, which proves the find returns
        // the row itself and not a copy.
        EXPECT_EQ(command_table_find(table, c.message, c.wparam), c.row < 0 ? nullptr : &table[c.row]);
    }
    // A null table is accepted and finds nothing.
    EXPECT_EQ(command_table_find(nullptr, WM_COMMAND, 7), nullptr);
}

// With a 300x100 dialog in a 1024x738 area, the furthest corner that keeps it inside is (1024-300,
// 738-100) = (724, 638). A corner one pixel beyond is pulled back to it, and negative coordinates
// go to 0.
TEST(Placement, CentresAndClampsIntoTheArea)
{
    const RECT area{0, 0, 1024, 738};
    const SIZE size{300, 100};
    const struct {
        POINT corner;
        POINT expected;
    } cases[] = {
        {{100, 100}, {100, 100}},  {{-20, 50}, {0, 50}},      {{900, 700}, {724, 638}},
        {{724, 638}, {724, 638}},  {{725, 639}, {724, 638}},  {{-5, -5}, {0, 0}},
    };
    for (const auto& c : cases) {
        const POINT p = dialog_clamp(c.corner, size, area);
        EXPECT_EQ(p.x, c.expected.x) << c.corner.x << "," << c.corner.y;
        EXPECT_EQ(p.y, c.expected.y) << c.corner.x << "," << c.corner.y;
    }
    // Larger than the area: the top-left corner stays visible.
    const POINT big = dialog_clamp({50, 50}, {2000, 1000}, area);
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 0);

    // The rectangle is 401x201 and the dialog 201x100. The corner is (100 + (401-201)/2, 200 +
    // (201-100)/2) = (200, 250), which shows the half-pixel on y is dropped.
    const POINT c = dialog_centre({100, 200, 501, 401}, {201, 100});
    EXPECT_EQ(c.x, 200);
    EXPECT_EQ(c.y, 250);
}

// A dialog template in memory: a popup with a caption and `statics` static texts with ids 100, 101, ...
class memory_template {
public:
    // The words follow the DLGTEMPLATE layout. They are the style, the extended style, the item
    // count, and then x, y, cx and cy in dialog units. Three zero words follow, meaning no menu,
    // the default dialog class and an empty title.
    explicit memory_template(int statics = 1)
    {
        dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        dword(0);
        word(static_cast<WORD>(statics));
        word(10), word(10), word(120), word(60);
        word(0), word(0), word(0);  // no menu, the dialog class, no title
        for (int i = 0; i < statics; ++i) {
            // Each item template must start on a DWORD boundary. Parity is counted from the start
            // of the buffer, so an odd number of words gets one padding word.
            if (words_.size() % 2) word(0);  // items start on a DWORD
            dword(WS_CHILD | WS_VISIBLE | SS_LEFT);
            dword(0);
            word(4), word(static_cast<WORD>(4 + i % 5)), word(20), word(8);
            word(static_cast<WORD>(100 + i));
            // 0xFFFF followed by the atom 0x0082 names the predefined static class by ordinal
            // instead of by a class-name string.
            word(0xFFFF), word(0x0082);  // static
            word(0);                     // no text
            word(0);                     // no creation data
        }
    }
    // The pointer refers to words_ and stays valid only while this object lives and is not
    // rebuilt.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void word(WORD w) { words_.push_back(w); }
    void dword(DWORD d)
    {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    std::vector<WORD> words_;
};

constexpr int gave_up = 99;

// The timer callback ends the dialog with gave_up, so a dialog that nothing closes returns 99
// instead of blocking the test run.
void CALLBACK give_up(HWND window, UINT, UINT_PTR, DWORD) { EndDialog(window, gave_up); }

// A test dialog that cannot hang the test: it ends itself with 99 after a few seconds. Once placed
// it runs `step`.
class test_dialog : public dialog_box {
public:
    explicit test_dialog(const DLGTEMPLATE* dialog_template, HWND owner = nullptr)
        : dialog_box(0, owner, dialog_template)
    {
    }
    // Runs inside on_init, before the dialog is placed, so it may register controls or end the
    // dialog early.
    std::function<void(test_dialog&)> init;
    std::function<void(test_dialog&)> step;
    // Returned from on_init. The CommandsEndTheDialog cases show that 0 makes the run end
    // cancelled with result 2.
    int16_t init_result = 1;
    // Returned from may_end. The cases show that 0 stops commands 1 and 6 from ending the dialog,
    // while 2 still ends it.
    int16_t allow_end = 1;
    // Each entry is one message that reached on_message, stored as {message, wParam, lParam} so
    // the whole sequence can be compared in one step.
    std::vector<std::vector<LPARAM>> hooked;  // message, wParam, lParam
    using dialog_box::set_command_table;

protected:
    int16_t on_init() override
    {
        // The timer is set before init runs, so even a dialog whose init or step leaves it open is
        // closed after ten seconds.
        SetTimer(window(), 1, 10000, give_up);
        if (init) init(*this);
        return init_result;
    }
    void after_placement() override
    {
        if (step) step(*this);
    }
    int16_t may_end() override { return allow_end; }
    int16_t on_message(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // The message is recorded before the base handler runs, and the base result is returned
        // unchanged. Routing therefore behaves as for a plain dialog_box while the test sees
        // exactly what reached the hook.
        hooked.push_back({static_cast<LPARAM>(message), static_cast<LPARAM>(wparam), lparam});
        return dialog_box::on_message(message, wparam, lparam);
    }
};

class DialogManager : public ::testing::Test {
protected:
    // Reports are cleared before every test so that captured_faults counts only the faults of that
    // test.
    void SetUp() override { clear_reports(); }
    memory_template plain_;
};

TEST_F(DialogManager, CommandsEndTheDialog)
{
    const command_row table[] = {
        {command_active, WM_COMMAND, 7, end_with<7>},
        {0x01, WM_COMMAND, 8, end_with<8>},
        {0, 0, 0, nullptr},
    };
    // The error dialog's way: the hook takes Esc and confirms.
    const command_row takes_cancel[] = {
        {command_active, WM_COMMAND, IDCANCEL, end_with<1>},
        {0, 0, 0, nullptr},
    };
    // The commands are posted from step, so they pass through the modal loop in order after
    // placement. The last command of a case is the one expected to end the dialog.
    const struct {
        const char* name;
        std::vector<WPARAM> commands;  // posted once the dialog is placed
        int16_t init_result;
        int16_t allow_end;
        const command_row* table;
        int result;
        bool cancelled;
    } cases[] = {
        {"1 ends", {1}, 1, 1, table, 1, false},
        {"6 ends", {6}, 1, 1, table, 6, false},
        {"2 cancels", {2}, 1, 1, table, 2, true},
        {"may_end refuses 1 and 6", {1, 6, 2}, 1, 0, table, 2, true},
        {"a table row ends", {7}, 1, 1, table, 7, false},
        {"inactive rows and other commands only reach the hook", {8, MAKEWPARAM(1, 5), 2}, 1, 1, table, 2, true},
        {"failed initialisation cancels", {}, 0, 1, table, 2, true},
        {"the hook may take 2", {2}, 1, 1, takes_cancel, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_dialog d(plain_.get());
        d.set_command_table(c.table);
        d.init_result = c.init_result;
        d.allow_end = c.allow_end;
        d.step = [&](test_dialog& self) {
            for (WPARAM command : c.commands) PostMessageA(self.window(), WM_COMMAND, command, 0);
        };
        // After run_modal returns, the dialog no longer holds a window and the modal registry is
        // empty again, whichever way the dialog ended.
        EXPECT_EQ(d.run_modal(), c.result);
        EXPECT_EQ(d.cancelled(), c.cancelled);
        EXPECT_EQ(d.window(), nullptr);
        EXPECT_EQ(dialog_modal_count(), 0);
    }
    EXPECT_EQ(captured_faults(), 0);
}

// Only control 101 is registered. The vertical scroll from control 100 never reaches the hook. The
// horizontal scroll from 101 arrives with the control id in wParam and the scroll code in lParam.
// No other message of the run, not even the one for initialisation, appears in hooked.
TEST_F(DialogManager, ScrollMessagesOfRegisteredControlsReachTheHookWithTheirId)
{
    memory_template two(2);
    test_dialog d(two.get());
    d.init = [](test_dialog& self) { self.add_control(101); };
    d.step = [](test_dialog& self) {
        PostMessageA(self.window(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(GetDlgItem(self.window(), 100)));
        PostMessageA(self.window(), WM_HSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(GetDlgItem(self.window(), 101)));
        PostMessageA(self.window(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(d.run_modal(), 1);
    const std::vector<std::vector<LPARAM>> expected = {{WM_HSCROLL, 101, SB_PAGEUP}, {WM_COMMAND, IDOK, 0}};
    EXPECT_EQ(d.hooked, expected);
}

TEST_F(DialogManager, KeepsAtMost99Controls)
{
    // The template holds one static more than the registry can keep, with ids from 100 up to 100 +
    // max_controls.
    memory_template many(dialog_box::max_controls + 1);
    test_dialog d(many.get());
    int registered = -1;
    dialog_control* first = nullptr;
    bool same_again = false;
    d.init = [&](test_dialog& self) {
        first = self.add_control(100);
        // Registering id 100 a second time returns the same control and is not counted as a new
        // one.
        same_again = self.add_control(100) == first;
        registered = 1;
        // Ids 101 through 100 + max_controls are max_controls further attempts. Only max_controls
        // - 1 of them succeed, and the one that is refused is the single fault expected below.
        for (int id = 101; id < 100 + dialog_box::max_controls + 1; ++id)
            if (self.add_control(id)) ++registered;
        self.end(IDOK);
    };
    EXPECT_EQ(d.run_modal(), 1);
    EXPECT_NE(first, nullptr);
    EXPECT_TRUE(same_again);
    EXPECT_EQ(registered, dialog_box::max_controls);
    EXPECT_EQ(captured_faults(), 1);
}

TEST_F(DialogManager, ControlThatDoesNotExistIsAFault)
{
    test_dialog d(plain_.get());
    // The pointer starts as a non-null sentinel so the check below proves add_control really
    // returned null.
    dialog_control* missing = reinterpret_cast<dialog_control*>(1);
    d.init = [&](test_dialog& self) {
        missing = self.add_control(555);
        self.end(IDOK);
    };
    d.run_modal();
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(captured_faults(), 1);
}

TEST_F(DialogManager, TitleIsSetAndRead)
{
    test_dialog d(plain_.get());
    char title[8] = "?";
    int16_t null_title = -1;
    d.init = [&](test_dialog& self) {
        self.set_title("Nastavení");
        // A null title is refused with 0 and counts as one fault. The title set just before stays
        // in place.
        null_title = self.set_title(nullptr);
        // The 8-byte buffer holds seven characters and the terminator, which is why the title
        // reads back cut.
        self.get_title(title, sizeof title);
        self.end(IDOK);
    };
    d.run_modal();
    EXPECT_STREQ(title, "Nastave");  // cut to the buffer
    EXPECT_EQ(null_title, 0);
    EXPECT_EQ(captured_faults(), 1);
}

// A plain top-level window to own dialogs, at a known place.
class owner_window_for_test {
public:
    // A visible popup at (100, 120), 500x400, gives the owner frame and client origin that the
    // placement cases measure from.
    owner_window_for_test()
        : hwnd_(CreateWindowA("STATIC", "Vlastník", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 120, 500, 400, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr))
    {
    }
    ~owner_window_for_test() { DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_;
};

RECT work_area()
{
    RECT r;
    // SPI_GETWORKAREA gives the screen area not covered by taskbars, which is the area the
    // placement cases centre in and clamp to.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

TEST_F(DialogManager, PlacesTheDialog)
{
    owner_window_for_test owner;
    ASSERT_NE(owner.hwnd(), nullptr);
    const RECT area = work_area();
    RECT owner_frame;
    GetWindowRect(owner.hwnd(), &owner_frame);
    POINT client_origin{0, 0};
    ClientToScreen(owner.hwnd(), &client_origin);

    enum class where { work_area, over_owner, client_origin, screen, owner_client, clamped };
    const struct {
        const char* name;
        bool owned;
        dialog_placement placement;
        bool explicit_position;
        POINT position;
        bool owner_client;
        where expected;
    } cases[] = {
        {"default without owner", false, dialog_placement::work_area, false, {}, false, where::work_area},
        {"default with owner", true, dialog_placement::work_area, false, {}, false, where::work_area},
        {"over the owner", true, dialog_placement::owner_centre, false, {}, false, where::over_owner},
        {"over no owner", false, dialog_placement::owner_centre, false, {}, false, where::work_area},
        {"owner's client origin", true, dialog_placement::owner_origin, false, {}, false, where::client_origin},
        {"screen position", true, dialog_placement::work_area, true, {50, 60}, false, where::screen},
        {"owner-client position", true, dialog_placement::work_area, true, {10, 20}, true, where::owner_client},
        {"outside the work area", true, dialog_placement::work_area, true, {-500, 100000}, false, where::clamped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_dialog d(plain_.get(), c.owned ? owner.hwnd() : nullptr);
        if (c.explicit_position)
            d.set_position(c.position, c.owner_client);
        else
            d.set_placement(c.placement);
        RECT placed{};
        d.step = [&](test_dialog& self) {
            GetWindowRect(self.window(), &placed);
            self.end(IDOK);
        };
        ASSERT_EQ(d.run_modal(), IDOK);
        // The template is in dialog units, so the size in pixels depends on the font. It is taken
        // from the placed window instead of being computed.
        const SIZE size{placed.right - placed.left, placed.bottom - placed.top};
        POINT expected{};
        switch (c.expected) {
        case where::work_area: expected = dialog_centre(area, size); break;
        case where::over_owner: expected = dialog_centre(owner_frame, size); break;
        case where::client_origin: expected = client_origin; break;
        case where::screen: expected = c.position; break;
        case where::owner_client: expected = {client_origin.x + c.position.x, client_origin.y + c.position.y}; break;
        case where::clamped: expected = {area.left, area.bottom - size.cy}; break;
        }
        EXPECT_EQ(placed.left, expected.x);
        EXPECT_EQ(placed.top, expected.y);
        // last_position must report the corner where the dialog was actually placed, after any
        // clamping.
        EXPECT_EQ(d.last_position().x, placed.left);
        EXPECT_EQ(d.last_position().y, placed.top);
    }
}

// Each dialog, once placed, opens the next one inside its own modal run until the registry is full.
struct nesting_record {
    // Arrays are indexed by depth, from 1 to dialog_modal_slots + 1. Index 0 is unused, and the
    // last slot records the dialog that fails to start.
    HWND windows[dialog_modal_slots + 2] = {};
    HWND owners[dialog_modal_slots + 2] = {};
    int inner_results[dialog_modal_slots + 2] = {};
    int count_at_top = -1;
    HWND topmost_at_top = nullptr;
};

void open_nested(const DLGTEMPLATE* dialog_template, int depth, nesting_record& record, int& result)
{
    test_dialog d(dialog_template);
    // depth is captured by value because every nested call has its own depth. The other values are
    // taken by reference into the shared record and into the caller's result.
    d.step = [&, depth](test_dialog& self) {
        record.windows[depth] = self.window();
        record.owners[depth] = GetWindow(self.window(), GW_OWNER);
        if (depth == dialog_modal_slots) {
            record.count_at_top = dialog_modal_count();
            record.topmost_at_top = dialog_topmost_modal();
        }
        // The next dialog runs to its end inside this dialog's step. Its result lands in
        // inner_results[depth] before this dialog ends with 100 + depth.
        open_nested(dialog_template, depth + 1, record, record.inner_results[depth]);
        self.end(100 + depth);
    };
    result = d.run_modal();
}

TEST_F(DialogManager, RegistryHolds30OpenModalDialogs)
{
    nesting_record record;
    int outer = -1;
    open_nested(plain_.get(), 1, record, outer);

    EXPECT_EQ(outer, 101);
    for (int depth = 1; depth < dialog_modal_slots; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(record.inner_results[depth], 100 + depth + 1);
        if (depth > 1) {
            // The nested dialogs are created without an owner, yet each one is owned by the dialog
            // opened just before it, which is the topmost modal dialog at that moment.
            EXPECT_EQ(record.owners[depth], record.windows[depth - 1]);
        }
    }
    EXPECT_EQ(record.count_at_top, dialog_modal_slots);
    EXPECT_EQ(record.topmost_at_top, record.windows[dialog_modal_slots]);
    // The 31st could not start.
    EXPECT_EQ(record.inner_results[dialog_modal_slots], 0);
    EXPECT_EQ(record.windows[dialog_modal_slots + 1], nullptr);
    EXPECT_EQ(captured_faults(), 1);
    EXPECT_EQ(dialog_modal_count(), 0);
    EXPECT_EQ(dialog_topmost_modal(), nullptr);
}

TEST_F(DialogManager, MissingTemplateLeavesTheRegistryAsItWas)
{
    int before = -1, after = -1, result = -1;
    test_dialog open(plain_.get());
    open.step = [&](test_dialog& self) {
        before = dialog_modal_count();
        // A dialog_box built from id 999 finds no such resource in this test program. Its run
        // returns 0 and leaves the registry count at 1.
        dialog_box missing(999);
        result = missing.run_modal();
        after = dialog_modal_count();
        self.end(IDOK);
    };
    EXPECT_EQ(open.run_modal(), IDOK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].title, report_title_error);
    EXPECT_EQ(captured_reports()[0].text, "WRC - chybí id : 999");

    // The same failure outside any open dialog still gives 0 and reports the id, and the registry
    // stays empty.
    dialog_box missing(4321);
    EXPECT_EQ(missing.run_modal(), 0);
    EXPECT_EQ(captured_reports().back().text, "WRC - chybí id : 4321");
    EXPECT_EQ(dialog_modal_count(), 0);
}

TEST_F(DialogManager, OneModelessDialogAtATime)
{
    HWND first_window = nullptr;
    {
        test_dialog first(plain_.get());
        // A modeless run returns 1 at once and leaves the window open. dialog_find maps that
        // window back to its dialog object.
        ASSERT_EQ(first.run_modeless(), 1);
        first_window = first.window();
        EXPECT_TRUE(IsWindow(first_window));
        EXPECT_EQ(dialog_find(first_window), &first);

        test_dialog second(plain_.get());
        // While the first modeless dialog is open, a second one is refused with 0 and a fault.
        EXPECT_EQ(second.run_modeless(), 0);
        EXPECT_EQ(captured_faults(), 1);

        // Ending the first dialog destroys its window, marks it cancelled and frees the place, so
        // the second dialog can now start.
        first.end(IDCANCEL);
        EXPECT_FALSE(IsWindow(first_window));
        EXPECT_TRUE(first.cancelled());
        EXPECT_EQ(second.run_modeless(), 1);
        first_window = second.window();
    }
    // Leaving the scope destroyed the window of the one still open.
    EXPECT_FALSE(IsWindow(first_window));
    test_dialog third(plain_.get());
    EXPECT_EQ(third.run_modeless(), 1);
    third.end(IDOK);
    EXPECT_EQ(captured_faults(), 1);
}

}  // namespace
