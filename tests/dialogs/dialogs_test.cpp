// The program's queries, notices and error dialogs driven from outside as a user would answer them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/uidriver/uidriver.h"

namespace {

using uidriver::key;

// Must equal the title the probe gives its main window; the two message numbers and field 200 must
// equal the probe's own constants.
constexpr char probe_title[] = "Zkouška dialogů";
constexpr UINT msg_report = WM_APP + 1;
constexpr UINT msg_missing_template = WM_APP + 2;
constexpr int id_result = 200;

// The probe exits with 100 + the answer of the last dialog it raised.
int answer(uidriver::app& probe) { return probe.wait_exit() - 100; }

std::string probe_path() { return uidriver::beside_test("dlgprobe.exe"); }

// How the user ends a dialog.
enum class way { button, escape, close_box, enter, alt };

// Only the field that `how` selects is read; the tables fill the other one with 0.
struct ending {
    way how;
    int button;   // for button
    char letter;  // for alt
};

// Feeds SCOPED_TRACE, so a failing check names the action and the ending; "?" covers a value
// outside the enum.
std::string describe(const ending& e)
{
    switch (e.how) {
    case way::button: return "button " + std::to_string(e.button);
    case way::escape: return "Esc";
    case way::close_box: return "close box";
    case way::enter: return "Enter";
    case way::alt: return std::string("Alt+") + e.letter;
    }
    return "?";
}

void finish(uidriver::window& dialog, const ending& e)
{
    switch (e.how) {
    case way::button: dialog.click(e.button); break;
    case way::escape: dialog.press(key::escape); break;
    case way::close_box: dialog.close(); break;
    case way::enter: dialog.press(key::enter); break;
    case way::alt: dialog.alt(e.letter); break;
    }
}

// The outer rectangle in screen coordinates; it stays all zero if GetWindowRect fails, which then
// shows up as a centring failure.
RECT frame(const uidriver::window& w)
{
    RECT r{};
    GetWindowRect(w.hwnd(), &r);
    return r;
}

// Integer division truncates, e.g. left 0 and right 641 give 320, so centres can differ by one
// pixel through rounding alone.
POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Each axis may be off by at most one pixel, which absorbs the rounding in centre on both
// rectangles.
void expect_centred(const RECT& inner, const RECT& outer)
{
    const POINT a = centre(inner);
    const POINT b = centre(outer);
    EXPECT_LE(std::abs(a.x - b.x), 1) << "dialog " << inner.left << "," << inner.top << " over " << outer.left << ","
                                     << outer.top;
    EXPECT_LE(std::abs(a.y - b.y), 1) << "dialog " << inner.left << "," << inner.top << " over " << outer.left << ","
                                     << outer.top;
}

// A dialog without an explicit owner is expected centred here; the probe's main window sits at the
// top left, so this centre differs from the main window's.
RECT work_area()
{
    RECT r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// The message is the caller's text, often a file name: an ampersand in it is shown, not taken
// as a marked letter.
void expect_plain_message(const uidriver::window& box)
{
    // Control 100 is taken as the box's message text; SS_NOPREFIX must be set on it.
    EXPECT_TRUE(GetWindowLongA(box.control(100), GWL_STYLE) & SS_NOPREFIX);
}

struct answer_case {
    ending end;
    int expected;
};

using first_box_check = std::function<void(uidriver::window& main, uidriver::window& box)>;

// One probe raises the action's dialog once for each case, in turn: every box must show the title
// and text, and each ending must give its answer. `first` looks at the first box before it is
// answered.
void answer_in_turn(const char* action, const char* title, const char* text, const std::vector<answer_case>& cases,
                    const first_box_check& first)
{
    // The second argument makes the probe raise the same dialog cases.size() times, one after
    // another.
    uidriver::app probe(probe_path(), {action, std::to_string(cases.size())});
    uidriver::window main = probe.wait_window(probe_title);
    // Built the way the probe appends to field 200: the first answer bare, each later one after a
    // space, e.g. "1 0 0".
    std::string answers;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(action) + " " + describe(cases[i].end));
        uidriver::window box = probe.expect_box(title, text);
        if (i == 0) first(main, box);
        // The check on the first box runs before it is answered, while the box and the disabled
        // owner can still be seen.
        finish(box, cases[i].end);
        // After the last ending the probe exits with its answer.
        if (i == cases.size() - 1) break;
        // Waiting for field 200 to show every answer so far confirms that this ending gave its
        // answer before the next box is looked for.
        answers += (answers.empty() ? "" : " ") + std::to_string(cases[i].expected);
        uidriver::wait_until([&] { return main.text(id_result) == answers; }, "the answers \"" + answers + "\"");
    }
    // The last answer is never seen in field 200, because the probe destroys its window and quits
    // right after it, so it is read from the exit code instead.
    EXPECT_EQ(answer(probe), cases.back().expected);
}

using buttons = std::vector<std::string>;

TEST(YesNoQuery, OnlyYesAnswersOne)
{
    // Button ids 1 and 7 give 1 and 0; Enter gives 1 like button 1; Alt+A and Alt+N use the marked
    // letters of "&Ano" and "&Ne"; Esc and the close box give 0.
    answer_in_turn("yesno", "Dotaz", "Pokračovat v instalaci?",
                   {{{way::button, 1, 0}, 1},
                    {{way::button, 7, 0}, 0},
                    {{way::escape, 0, 0}, 0},
                    {{way::close_box, 0, 0}, 0},
                    {{way::enter, 0, 0}, 1},
                    {{way::alt, 0, 'A'}, 1},
                    {{way::alt, 0, 'N'}, 0}},
                   [](uidriver::window& main, uidriver::window& query) {
                       EXPECT_EQ(query.button_texts(), (buttons{"&Ano", "&Ne"}));
                       expect_plain_message(query);
                       // Even the unowned query is owned by the main window the probe registered,
                       // yet it is centred in the work area, not over that window.
                       EXPECT_EQ(GetWindow(query.hwnd(), GW_OWNER), main.hwnd());
                       expect_centred(frame(query), work_area());
                   });
}

TEST(YesNoQuery, FormatsItsQuestion)
{
    uidriver::app probe(probe_path(), {"yesno-f"});
    // The probe passes the path through "%s", so this checks that the text is formatted before it
    // is shown.
    uidriver::window query = probe.expect_box("Dotaz", "Soubor A:\\DATA\\LIB.D32 nenalezen, vynechat");
    query.click(1);
    EXPECT_EQ(answer(probe), 1);
}

TEST(YesNoQuery, WithAnOwnerIsCentredOverIt)
{
    uidriver::app probe(probe_path(), {"yesno-owned"});
    uidriver::window query = probe.expect_box("Dotaz", "Pokračovat v instalaci?");
    uidriver::window main = probe.find_window(probe_title);
    EXPECT_EQ(GetWindow(query.hwnd(), GW_OWNER), main.hwnd());
    // With an explicit owner, the centring is over the owner's frame rather than over the work
    // area.
    expect_centred(frame(query), frame(main));
    query.click(1);
    EXPECT_EQ(answer(probe), 1);
}

TEST(Notice, EveryEndingCountsAsShown)
{
    answer_in_turn("notice", "Oznámení", "Vlož DISK2",
                   {{{way::button, 1, 0}, 1}, {{way::escape, 0, 0}, 1}, {{way::close_box, 0, 0}, 1}},
                   [](uidriver::window& main, uidriver::window& notice) {
                       EXPECT_EQ(notice.button_texts(), (buttons{"&O.K."}));
                       expect_plain_message(notice);
                       EXPECT_EQ(GetWindow(notice.hwnd(), GW_OWNER), main.hwnd());
                       // The notice is modal: its owner takes no input while it is open.
                       EXPECT_FALSE(main.enabled());
                       expect_centred(frame(notice), frame(main));
                   });
}

TEST(MultiAnswerQuery, ThreeAnswersMapToTheirResults)
{
    // Button 2, Esc, the close box and Alt+S all cancel with -1; Enter gives 1 like button 1.
    answer_in_turn("three", "Dotaz", "Uložit změny?",
                   {{{way::button, 1, 0}, 1},
                    {{way::button, 7, 0}, 0},
                    {{way::button, 2, 0}, -1},
                    {{way::escape, 0, 0}, -1},
                    {{way::close_box, 0, 0}, -1},
                    {{way::alt, 0, 'S'}, -1},
                    {{way::enter, 0, 0}, 1}},
                   [](uidriver::window&, uidriver::window& query) {
                       EXPECT_EQ(query.button_texts(), (buttons{"&Ano", "&Ne", "&Storno"}));
                       expect_plain_message(query);
                       expect_centred(frame(query), work_area());
                   });
}

TEST(MultiAnswerQuery, FourAnswersMapToTheirResults)
{
    // Button ids 1, 6, 7 and 2 give 1, 2, 0 and -1; Alt+V gives the same as button 6.
    answer_in_turn("four", "Dotaz", "Přepsat soubor?",
                   {{{way::button, 1, 0}, 1},
                    {{way::button, 6, 0}, 2},
                    {{way::alt, 0, 'V'}, 2},
                    {{way::button, 7, 0}, 0},
                    {{way::button, 2, 0}, -1},
                    {{way::escape, 0, 0}, -1},
                    {{way::close_box, 0, 0}, -1},
                    {{way::enter, 0, 0}, 1}},
                   [](uidriver::window&, uidriver::window& query) {
                       EXPECT_EQ(query.button_texts(), (buttons{"&Ano", "&Ne", "&Storno", "&Vše"}));
                       expect_plain_message(query);
                   });
}

TEST(ErrorDialog, ShowsEachKindOverItsOwner)
{
    // The titles are matched exactly, spaces around them included; the fault texts are built from
    // the file and line numbers the probe passes.
    const struct {
        const char* action;
        const char* title;
        const char* text;
    } kinds[] = {
        {"error", " Chyba ", "Chyba při kopírování souboru A:\\X.DAT"},
        {"fault", " Interní chyba, informujte dodavatele ", "Chyba v souboru ..\\inst\\inst řádek 321"},
        {"switch", " Chyba switch, informujte dodavatele ", "Chyba v souboru ..\\inst\\ifl řádek 77"},
    };
    for (const auto& k : kinds) {
        // Esc confirms the error dialog too.
        answer_in_turn(k.action, k.title, k.text, {{{way::button, 1, 0}, 1}, {{way::escape, 0, 0}, 1}},
                       [](uidriver::window& main, uidriver::window& dialog) {
                           EXPECT_EQ(dialog.button_texts(), (buttons{"&O.K."}));
                           expect_plain_message(dialog);
                           EXPECT_EQ(GetWindow(dialog.hwnd(), GW_OWNER), main.hwnd());
                           expect_centred(frame(dialog), frame(main));
                       });
    }
}

TEST(OpenQuery, OwnsAReportRaisedWhileItIsOpen)
{
    uidriver::app probe(probe_path(), {"yesno"});
    uidriver::window query = probe.expect_box("Dotaz", "Pokračovat v instalaci?");
    uidriver::window main = probe.find_window(probe_title);
    // Posted while the query runs modally, so the query's message loop dispatches it and the
    // report is raised from inside that loop.
    ASSERT_TRUE(PostMessageA(main.hwnd(), msg_report, 0, 0));

    uidriver::window report = probe.expect_box(" Chyba ", "Zkušební hlášení");
    // A report raised while a query is open is owned by the query, not by the main window, and it
    // disables both of them.
    EXPECT_EQ(GetWindow(report.hwnd(), GW_OWNER), query.hwnd());
    EXPECT_FALSE(query.enabled());
    EXPECT_FALSE(main.enabled());
    report.click(IDOK);
    probe.wait_gone(report);
    // The query is enabled again only after the report has gone, so this polls rather than
    // checking at once.
    uidriver::wait_until([&] { return query.enabled(); }, "the query taking input again");
    // The query still keeps its owner from input.
    EXPECT_FALSE(main.enabled());

    query.click(1);
    EXPECT_EQ(answer(probe), 1);
}

TEST(OpenQuery, MissingTemplateIsReportedAndLeavesTheRegistry)
{
    uidriver::app probe(probe_path(), {"yesno"});
    uidriver::window query = probe.expect_box("Dotaz", "Pokračovat v instalaci?");
    uidriver::window main = probe.find_window(probe_title);
    ASSERT_TRUE(PostMessageA(main.hwnd(), msg_missing_template, 0, 0));

    // Running a dialog whose template does not exist is itself reported, and the report is owned
    // by the open query.
    uidriver::window report = probe.expect_box(" Chyba ", "WRC - chybí id : 999");
    EXPECT_EQ(GetWindow(report.hwnd(), GW_OWNER), query.hwnd());
    report.click(IDOK);
    // Result 0; one modal dialog (the query) registered before and after.
    uidriver::wait_until([&] { return main.text(id_result) == "0 1 1"; }, "the run's result \"0 1 1\"");

    // Esc answers the query with 0, which the exit code then gives as 100.
    query.press(key::escape);
    EXPECT_EQ(answer(probe), 0);
}

}  // namespace
