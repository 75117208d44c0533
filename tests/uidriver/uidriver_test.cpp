/*
 * Drives the small target program through the driver and checks that each promise of the driver's
 * interface holds: control reads and writes, clicks, keys, focus, box transcripts, icons, exit
 * codes, the ending of started processes and the wording of failures. The Driver fixture starts
 * one copy per test and waits for its main window before the body runs, so every TEST_F begins
 * with that window ready; the app destructor later ends the program and fails the test on any box
 * left untaken. Failure texts are checked by catching uidriver::failure through failure_of rather
 * than letting it end the test.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/uidriver/uidriver.h"

namespace {

using uidriver::app;
using uidriver::box;
using uidriver::failure;
using uidriver::key;
using uidriver::window;
using namespace std::chrono_literals;

// Must match the title and class the target gives its main window; the non-ASCII letters make
// every lookup by title go through the driver's text conversion.
const char main_title[] = "Zkušební okno – řízení";
const char main_class[] = "UIDTARGET_MAIN";

// Control ids shared with the target's own enum; each must have the same value there, or control()
// throws failure for a missing id. id_no is 7, the value of IDNO.
enum : int {
    id_args = 10, id_dir = 11, id_edit = 12, id_option = 13, id_query = 14, id_message = 15,
    id_disabled = 16, id_result = 17, id_two = 19, id_hang = 20,
    id_question = 100, id_answer = 101, id_remember = 102, id_no = 7,
};

// The target is expected in the same folder as the test program.
std::string target() { return uidriver::beside_test("uidtarget.exe"); }

// The driver's failure message, or "" when the action went through.
std::string failure_of(const std::function<void()>& action)
{
    // Only uidriver::failure becomes a message; any other exception still escapes and ends the
    // test. An empty result means no failure, so a find() on it returns npos and the check fails.
    try {
        action();
    } catch (const failure& f) {
        return f.what();
    }
    return "";
}

// Members initialize in declaration order: program starts first, then main waits for its window,
// so program must stay declared above main.
class Driver : public ::testing::Test {
protected:
    app program{target()};
    window main = program.wait_window(main_title, main_class);

    // click does not wait, so expect_box does the waiting and checks the title and question that
    // the dialog sets when it starts.
    window open_query()
    {
        main.click(id_query);
        return program.expect_box("Dotaz", "Opravdu pokračovat?");
    }
    std::string result() { return main.text(id_result); }
};

TEST(DriverStart, PassesArgumentsAndDirectoryAndReturnsExitCode)
{
    // The temporary folder name carries a non-ASCII letter so the working directory is seen
    // passing through as UTF-8; the result of CreateDirectoryW is not checked, so a folder left
    // from an earlier run is reused.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring dir = std::wstring(temp) + L"uidriver-zkouška";
    CreateDirectoryW(dir.c_str(), nullptr);
    // One UTF-16 unit of the basic plane takes at most three UTF-8 bytes, hence MAX_PATH * 3.
    char dir8[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, dir.c_str(), -1, dir8, sizeof dir8, nullptr, nullptr);

    // The arguments cover a non-ASCII word, a space, an embedded quote, a trailing backslash after
    // a space and an empty argument; the target joins them with '|', so the empty last one shows
    // only as a trailing bar.
    app program(target(), {"první", "a b", "x\"y", "c:\\a b\\", ""}, dir8);
    window main = program.wait_window(main_title, main_class);
    EXPECT_EQ(main.class_name(), main_class);
    EXPECT_EQ(main.text(id_args), "první|a b|x\"y|c:\\a b\\|");
    EXPECT_EQ(main.text(id_dir), dir8);

    // The target reads its exit code from this edit when its window is destroyed, so closing
    // yields 7.
    main.set_text(id_edit, "7");
    main.close();
    EXPECT_EQ(program.wait_exit(), 7);
    RemoveDirectoryW(dir.c_str());
}

// The installer starts other programs and may end before them: the end of the test ends the
// program and all it started.
TEST(DriverStart, EndsTheProgramAndWhatItStartedWhenTheTestEnds)
{
    const struct {
        const char* how;
        bool program_ends;
    } cases[] = {
        {"the program still runs", false},
        {"the program ended and left its child running", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Declared outside the app's scope so both processes can still be waited on after its
        // destructor ran; SYNCHRONIZE access is all WaitForSingleObject needs.
        uidriver::handle started, child;
        {
            // "child" makes the target start a copy of itself, which runs in the same job.
            app program(uidriver::build_path("tests/uidriver/uidtarget.exe"), {"child"});
            window main = program.wait_window(main_title);
            started.reset(OpenProcess(SYNCHRONIZE, FALSE, program.pid()));
            ASSERT_NE(started.get(), nullptr);
            const std::string result = main.text(id_result);
            // The result reads "potomek <pid>". Without a space, find returns npos and npos + 1
            // wraps to 0, so strtoul parses the text from its start, gets 0, and the ASSERT below
            // reports the text.
            const DWORD child_pid = std::strtoul(result.c_str() + result.find(' ') + 1, nullptr, 10);
            ASSERT_NE(child_pid, 0UL) << result;
            child.reset(OpenProcess(SYNCHRONIZE, FALSE, child_pid));
            ASSERT_NE(child.get(), nullptr) << result;
            if (c.program_ends) {
                main.close();
                EXPECT_EQ(program.wait_exit(), 0);
            }
            // A zero time-out only tests the state: WAIT_TIMEOUT means the child still runs while
            // the app exists, in both cases.
            EXPECT_EQ(WaitForSingleObject(child.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        }
        // Leaving the scope destroyed the app, which must have ended the program and its child
        // before returning.
        EXPECT_EQ(WaitForSingleObject(started.get(), 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(child.get(), 0), WAIT_OBJECT_0);
    }
}

TEST_F(Driver, ReadsAndSetsControls)
{
    main.set_text(id_edit, "Příliš žluťoučký kůň");
    EXPECT_EQ(main.text(id_edit), "Příliš žluťoučký kůň");
    // The raw caption keeps the '&' that marks the button's letter.
    EXPECT_EQ(main.text(id_message), "&Zpráva");
    EXPECT_TRUE(main.enabled(id_query));
    EXPECT_FALSE(main.enabled(id_disabled));

    EXPECT_FALSE(main.checked(id_option));
    main.click(id_option);
    // click does not wait for the effect, so the check state is polled.
    uidriver::wait_until([&] { return main.checked(id_option); }, "the option checked");
    main.click(id_option);
    uidriver::wait_until([&] { return !main.checked(id_option); }, "the option cleared");
}

// Each way of answering the query ends it with its own result.
TEST_F(Driver, AnswersTheQueryDialog)
{
    struct answer_case {
        const char* how;
        std::function<void(window&)> answer;
        const char* result;
    };
    // query_proc writes the id of the button that ended the dialog after "výsledek": IDOK 1,
    // IDCANCEL 2, id_no 7; Esc and the close box both end it as IDCANCEL.
    const answer_case cases[] = {
        {"Enter presses the default button", [](window& d) { d.press(key::enter); }, "výsledek 1"},
        {"Esc cancels", [](window& d) { d.press(key::escape); }, "výsledek 2"},
        {"Alt+N presses &Ne", [](window& d) { d.alt('n'); }, "výsledek 7"},
        {"the close box cancels", [](window& d) { d.close(); }, "výsledek 2"},
        {"a click on &Ne", [](window& d) { d.click(id_no); }, "výsledek 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        window dialog = open_query();
        EXPECT_EQ(dialog.button_texts(),
                  (std::vector<std::string>{"&Zapamatovat", "&Ano", "&Ne", "&Storno"}));
        // A modal dialog disables its owner until it ends.
        EXPECT_FALSE(main.enabled());
        c.answer(dialog);
        // The result is read only once the dialog is gone, since it is written when the dialog
        // ends.
        program.wait_gone(dialog);
        // Only the prefix is compared, as the line goes on with the typed text and the check box
        // state.
        EXPECT_EQ(result().substr(0, std::string(c.result).size()), c.result);
        EXPECT_TRUE(main.enabled());
    }
}

TEST_F(Driver, MovesFocusAndTypes)
{
    window dialog = open_query();
    EXPECT_EQ(dialog.focused_id(), id_answer);
    dialog.type("žluťoučký");
    uidriver::wait_until([&] { return dialog.text(id_answer) == "žluťoučký"; }, "the typed text");
    dialog.press(key::tab);
    uidriver::wait_until([&] { return dialog.focused_id() == id_remember; }, "Tab to the check box");
    dialog.press(key::shift_tab);
    uidriver::wait_until([&] { return dialog.focused_id() == id_answer; }, "Shift+Tab back");
    // The check box is reached by its marked letter Z.
    dialog.alt('z');
    uidriver::wait_until([&] { return dialog.checked(id_remember); }, "Alt+Z to check the box");
    dialog.press(key::enter);
    program.wait_gone(dialog);
    // Enter pressed IDOK, hence 1, and the check box reads 1 after Alt+Z.
    EXPECT_EQ(result(), "výsledek 1, text 'žluťoučký', zaškrtnuto 1");
}

TEST_F(Driver, KeepsTheTranscriptOfBoxes)
{
    main.set_text(id_edit, "Příliš žluťoučký kůň");
    main.click(id_message);
    // The box shows the edit's text, so the non-ASCII text crosses the conversion both ways.
    window message = program.expect_box("Zpráva", "Příliš žluťoučký kůň");
    EXPECT_EQ(message.class_name(), "#32770");
    EXPECT_FALSE(main.enabled());
    // A user cannot press anything in a window disabled behind a box; neither can the test.
    EXPECT_NE(failure_of([&] { main.click(id_message); }).find("disabled"), std::string::npos);
    message.press(key::enter);
    program.wait_gone(message);

    // One handler shows two boxes in turn; the second appears only after the first is closed.
    main.click(id_two);
    window first = program.expect_box("První", "jedna");
    EXPECT_EQ(first.owner().hwnd(), main.hwnd());
    // The icons paint late, hence the polling; the first box uses MB_ICONERROR and the second the
    // warning style.
    uidriver::wait_until([&] { return first.icon() == uidriver::icon_kind::error; }, "the error icon");
    first.click(IDOK);
    window second = program.expect_box("Druhá", "dvě");
    uidriver::wait_until([&] { return second.icon() == uidriver::icon_kind::warning; }, "the warning icon");
    second.close();
    // All three boxes, in the order they appeared, each taken by an expect_box above.
    EXPECT_EQ(program.transcript(), (std::vector<box>{{"Zpráva", "Příliš žluťoučký kůň"},
                                                      {"První", "jedna"},
                                                      {"Druhá", "dvě"}}));
    // main is enabled again only once the last box has closed.
    uidriver::wait_until([&] { return main.enabled(); }, "the main window enabled again");
}

TEST_F(Driver, FailsOnABoxOtherThanExpected)
{
    main.click(id_two);
    // The first box says "jedna"; expecting "dvě" makes the failure name both boxes.
    std::string message = failure_of([&] { program.expect_box("První", "dvě"); });
    EXPECT_NE(message.find("expected the box [První] \"dvě\""), std::string::npos) << message;
    EXPECT_NE(message.find("but got [První] \"jedna\""), std::string::npos) << message;
}

TEST_F(Driver, NamesWhatItWaitedFor)
{
    const struct {
        const char* what;
        std::function<void()> wait;
        const char* says;
    } cases[] = {
        {"a window that never comes", [&] { program.wait_window("Neexistuje", {}, 300ms); },
         "timed out after 0.3 s waiting for window 'Neexistuje'"},
        {"an end that never comes", [&] { program.wait_exit(300ms); },
         "timed out after 0.3 s waiting for the program to end"},
        {"a box that never comes", [&] { program.next_box(300ms); },
         "timed out after 0.3 s waiting for a box"},
        {"a disabled button", [&] { main.click(id_disabled); }, "control 16 of 'Zkušební okno – řízení'"},
        {"a control that is not there", [&] { main.text(999); },
         "no control 999 of 'Zkušební okno – řízení'"},
    };
    // Each case must throw failure; an empty message makes the find fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = failure_of(c.wait);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // The time-out names the windows that were there.
    std::string message = failure_of([&] { program.wait_window("Neexistuje", {}, 100ms); });
    EXPECT_NE(message.find(main_title), std::string::npos) << message;
}

TEST_F(Driver, ReportsAHungProgram)
{
    // The target blocks in its window procedure for good, so its thread no longer serves messages.
    main.click(id_hang);
    // The click is posted and a sent read is served before it, so the first reads may still answer.
    std::string message;
    // Each round reads the edit; the loop ends on the first read that throws and keeps its
    // message.
    uidriver::wait_until([&] { return !(message = failure_of([&] { main.text(id_edit); })).empty(); },
                         "the program to stop answering");
    EXPECT_NE(message.find("did not answer"), std::string::npos) << message;
}

TEST(DriverBoxes, AnUnexpectedBoxFailsTheTest)
{
    {
        // "box" shows a box before any main window, so wait_exit fails at once, naming it.
        app program(target(), {"box"});
        std::string message = failure_of([&] { program.wait_exit(); });
        EXPECT_NE(message.find("box is up"), std::string::npos) << message;
        EXPECT_NE(message.find("[Pozor] \"Nečekaná zpráva\""), std::string::npos) << message;
        // Taking the box here keeps the app destructor from failing the test.
        program.expect_box("Pozor", "Nečekaná zpráva");
    }
    // Not taken by the test: the end of the test names it.
    EXPECT_NONFATAL_FAILURE(
        {
            app program(target(), {"box"});
            uidriver::wait_until([&] { return !program.pending_boxes().empty(); }, "the box");
        },
        "showed a box the test did not expect: [Pozor] \"Nečekaná zpráva\"");
}

TEST(DriverStart, FailsAtOnceWhenTheProgramEnds)
{
    // "quit" returns 5 before any window is made.
    app program(target(), {"quit"});
    std::string message = failure_of([&] { program.wait_window(main_title); });
    EXPECT_NE(message.find("ended (exit code 5) while waiting for window"), std::string::npos) << message;
    // The exit code is still readable after the failed wait.
    EXPECT_EQ(program.wait_exit(), 5);
}

}  // namespace
