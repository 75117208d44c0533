/*
 * Checks the texts and titles of the reporting functions in common/report, read back through the
 * report capture: internal and switch faults name their module and line, a formatted error is cut,
 * and running out of memory has its own text.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/report.h"
#include "tests/unit/report_capture.h"

namespace {

TEST(Report, FaultNamesModuleAndLine)
{
    clear_reports();
    report_internal_fault("..\\win\\we", 142);
    // 70000 − 65536 = 4464, the line number as a 16-bit value.
    report_switch_fault("..\\common\\file", 70000);  // printed as a 16-bit value
    ASSERT_EQ(captured_reports().size(), 2u);
    EXPECT_EQ(captured_reports()[0].title, " Interní chyba, informujte dodavatele ");
    EXPECT_EQ(captured_reports()[0].text, "Chyba v souboru ..\\win\\we řádek 142");
    EXPECT_EQ(captured_reports()[1].title, " Chyba switch, informujte dodavatele ");
    EXPECT_EQ(captured_reports()[1].text, "Chyba v souboru ..\\common\\file řádek 4464");
}

TEST(Report, FormattedErrorIsCutAt199)
{
    clear_reports();
    std::string name(300, 'x');
    // "Soubor " plus 300 characters is well over 199, so only the first 199 characters remain.
    report_error_f("Soubor %s nelze otevřít", name.c_str());
    report_out_of_memory();
    ASSERT_EQ(captured_reports().size(), 2u);
    EXPECT_EQ(captured_reports()[0].title, " Chyba ");
    EXPECT_EQ(captured_reports()[0].text, ("Soubor " + name).substr(0, 199));
    // The out-of-memory text starts with a blank.
    EXPECT_EQ(captured_reports()[1].text, " Málo paměti");
}

}  // namespace
