// The window library end to end: keyboard handling of a form, the status line and the close
// protocol of the main window, driven from outside in the demonstration program.
#include <gtest/gtest.h>

#include <string>

#include "swin/sbar.h"
#include "tests/demo/demo_ids.h"
#include "tests/demo/screenshot.h"
#include "tests/uidriver/uidriver.h"

namespace {

using uidriver::app;
using uidriver::key;
using uidriver::wait_until;
using uidriver::window;

const char percent_text[] = "Zpracováno 100 % souboru C:\\VKD5\\A%dB.D32";

class Demo : public ::testing::Test {
protected:
    app program{uidriver::beside_test("vel_demo.exe")};
    window main = program.wait_window(demo_title, "UNI_MAIN_WINDOW");

    void SetUp() override { expect_focus(id_name); }

    std::string status() { return main.text(sbar_window_id); }
    void expect_status(const std::string& text)
    {
        wait_until([&] { return status() == text; }, "the status line showing \"" + text + "\"");
    }
    void expect_focus(int id)
    {
        wait_until([&] { return main.focused_id() == id; }, "the focus on item " + std::to_string(id));
    }
};

TEST_F(Demo, TabAndShiftTabFollowTheItemOrderSkipTheDisabledAndWrap)
{
    struct step {
        key pressed;
        int focus;
    };
    const step steps[] = {
        {key::tab, id_note},        {key::tab, id_refuse},      {key::shift_tab, id_note},
        {key::shift_tab, id_name},  {key::shift_tab, id_close},  // wraps past the disabled last button
        {key::tab, id_name},                                     // and back to the start
    };
    for (const step& s : steps) {
        main.press(s.pressed);
        expect_focus(s.focus);
    }
}

TEST_F(Demo, EnterPressesTheDefaultButton)
{
    main.press(key::enter);
    expect_status("Uloženo");
    expect_focus(id_save);
}

TEST_F(Demo, EscapeGoesToTheForm)
{
    main.press(key::escape);
    expect_status("Klávesa Esc");
}

TEST_F(Demo, AltLetterChoosesTheMarkedItem)
{
    main.alt('P');  // a label hands the focus on to its field
    expect_focus(id_note);
    main.alt('O');  // a check box is focused and clicked
    expect_focus(id_refuse);
    wait_until([&] { return main.checked(id_refuse); }, "the refusal check box checked");
    main.alt('S');  // a push button is focused and clicked
    expect_focus(id_percent);
    expect_status(percent_text);
}

TEST_F(Demo, StatusShowsPercentSignsAsTheyAreAndTheEmptyTextClears)
{
    main.click(id_percent);
    expect_status(percent_text);
    main.click(id_clear);
    expect_status("");
}

TEST_F(Demo, ClosingWhileTheFormRefusesLeavesEveryWindowOpen)
{
    main.click(id_refuse);
    wait_until([&] { return main.checked(id_refuse); }, "the refusal check box checked");
    main.close();
    expect_status("Zavření odmítnuto");
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(main.has_control(id_save));
    EXPECT_TRUE(main.has_control(sbar_window_id));

    main.click(id_refuse);
    wait_until([&] { return !main.checked(id_refuse); }, "the refusal check box unchecked");
    main.close();
    EXPECT_EQ(program.wait_exit(), 0);
}

TEST_F(Demo, EndButtonClosesTheProgram)
{
    main.click(id_close);
    EXPECT_EQ(program.wait_exit(), 0);
}

TEST_F(Demo, QueriesRaisedFromTheFormAnswerIntoTheStatusLine)
{
    struct query {
        int button;
        const char* title;
        const char* text;
        key answer;
        const char* status;
    };
    const query queries[] = {
        {id_query, "Dotaz", "Pokračovat v ukázce?", key::enter, "Dotaz: 1"},
        {id_query, "Dotaz", "Pokračovat v ukázce?", key::escape, "Dotaz: 0"},
        {id_three, "Dotaz", "Uložit změny?", key::escape, "Tři odpovědi: -1"},
        {id_notice, "Oznámení", "Ukázkové oznámení", key::enter, "Oznámení: 1"},
        {id_error, " Chyba ", "Ukázkové chybové hlášení", key::enter, "Chyba ohlášena"},
    };
    for (const query& q : queries) {
        SCOPED_TRACE(q.status);
        main.click(q.button);
        window box = program.expect_box(q.title, q.text);
        box.press(q.answer);
        program.wait_gone(box);
        expect_status(q.status);
    }
}

// Keeps a picture of the form for the record and checks the colours the library painted.
TEST_F(Demo, FormPicture)
{
    main.click(id_percent);
    expect_status(percent_text);
    main.wait_painted();
    screen_image picture = capture_window(main.hwnd());
    ASSERT_GT(picture.width, 0);
    EXPECT_TRUE(save_png(picture, VEL_SCREENS_DIR, "demo_form.png"));

    RECT frame, title;
    GetWindowRect(main.hwnd(), &frame);
    GetWindowRect(main.control(id_title), &title);
    // The title's corner shows its background (colour 15, white); left of it the form's (colour 7).
    EXPECT_EQ(picture.pixel(title.left - frame.left + 2, title.top - frame.top + 2), RGB(255, 255, 255));
    EXPECT_EQ(picture.pixel(title.left - frame.left - 3, title.top - frame.top + 2), RGB(192, 192, 192));
}

}  // namespace
