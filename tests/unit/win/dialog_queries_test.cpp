// Queries, notices and error dialogs: answers from dialog results and the ways they fail.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/report.h"
#include "tests/unit/report_capture.h"
#include "win/dw_wm.h"

namespace {

TEST(QueryAnswers, MapDialogResults)
{
    // 0: the dialog could not start; 3: the system could not create it.
    const struct {
        int result;
        int16_t yes_no, three, four;
    } cases[] = {
        {1, 1, 1, 1}, {7, 0, 0, 0}, {2, 0, -1, -1}, {6, 0, -1, 2}, {0, 0, -1, 0}, {3, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(yes_no_answer(c.result), c.yes_no);
        EXPECT_EQ(yes_no_cancel_answer(c.result), c.three);
        EXPECT_EQ(yes_no_all_answer(c.result), c.four);
    }
}

struct failing_call {
    const char* name;
    std::function<int16_t()> call;
    int16_t expected;
    const char* report;  // the one report, or null for an internal fault
};

void check(const failing_call& c)
{
    SCOPED_TRACE(c.name);
    clear_reports();
    EXPECT_EQ(c.call(), c.expected);
    if (!c.report) {
        EXPECT_TRUE(one_fault("..\\win\\dw_wm"));
        return;
    }
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].title, report_title_error);
    EXPECT_EQ(captured_reports()[0].text, c.report);
}

TEST(QueryFailures, NullTextIsAnInternalFault)
{
    const failing_call cases[] = {
        {"ask_yes_no", [] { return ask_yes_no(nullptr); }, 0, nullptr},
        {"ask_yes_no_f", [] { return ask_yes_no_f(nullptr); }, 0, nullptr},
        {"show_notice", [] { return show_notice(nullptr); }, 0, nullptr},
        {"ask_yes_no_cancel", [] { return ask_yes_no_cancel(nullptr); }, -1, nullptr},
        {"ask_yes_no_all", [] { return ask_yes_no_all(nullptr); }, 0, nullptr},
        {"ask_yes_no_owned", [] { return ask_yes_no_owned(nullptr, nullptr); }, 0, nullptr},
        {"error_dialog", [] { return error_dialog(nullptr, nullptr); }, 0, nullptr},
    };
    for (const auto& c : cases) check(c);
}

// This test program carries no dialog resources, so every message dialog fails to start: each
// names its own template and answers as a failed dialog.
TEST(QueryFailures, MissingTemplateIsReportedWithItsId)
{
    const failing_call cases[] = {
        {"ask_yes_no", [] { return ask_yes_no("Pokračovat?"); }, 0, "WRC - chybí id : 101"},
        {"ask_yes_no_f", [] { return ask_yes_no_f("Disk %d?", 2); }, 0, "WRC - chybí id : 101"},
        {"show_notice", [] { return show_notice("Vlož DISK2"); }, 0, "WRC - chybí id : 104"},
        {"ask_yes_no_cancel", [] { return ask_yes_no_cancel("Uložit?"); }, -1, "WRC - chybí id : 103"},
        {"ask_yes_no_all", [] { return ask_yes_no_all("Přepsat?"); }, 0, "WRC - chybí id : 102"},
        {"error_dialog", [] { return error_dialog(nullptr, "Chyba"); }, 0, "WRC - chybí id : 100"},
        {"error_dialog_fault", [] { return error_dialog_fault(nullptr, "..\\x\\y", 3); }, 0, "WRC - chybí id : 100"},
        {"error_dialog_switch", [] { return error_dialog_switch(nullptr, "..\\x\\y", 3); }, 0,
         "WRC - chybí id : 100"},
    };
    for (const auto& c : cases) check(c);
}

}  // namespace
