/*
 * Supplies the unit tests' main, which routes every report into an in-memory list before any test
 * runs. It also defines the report queries and the temp_dir class that the tests share.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>

#include "common/report.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

std::vector<captured_report> reports;

void capture(const char* title, const char* text, report_icon)
{
    reports.push_back({title, text});
}

}  // namespace

std::vector<captured_report>& captured_reports() { return reports; }
void clear_reports() { reports.clear(); }

int captured_faults()
{
    int n = 0;
    for (const auto& r : reports)
        if (r.title == report_title_internal || r.title == report_title_switch) ++n;
    return n;
}

::testing::AssertionResult one_fault(const char* module, const char* title)
{
    if (reports.size() != 1)
        return ::testing::AssertionFailure() << reports.size() << " reports, not one fault of " << module;
    const std::string prefix = std::string("Chyba v souboru ") + module + " řádek ";
    // rfind with position 0 is a starts-with test, so only the prefix up to the line number has to
    // match.
    if (reports[0].title != title || reports[0].text.rfind(prefix, 0) != 0)
        return ::testing::AssertionFailure() << "[" << reports[0].title << "] " << reports[0].text
                                             << ", not a fault of " << module;
    return ::testing::AssertionSuccess();
}

temp_dir::temp_dir() : previous_(std::filesystem::current_path())
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("veltest-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        // create_directory returns false when the name already exists, so a clash retries with a
        // new counter value.
        if (std::filesystem::create_directory(path_)) break;
    }
    std::filesystem::current_path(path_);
}

temp_dir::~temp_dir()
{
    std::error_code ec;
    // The error_code overloads keep the destructor from throwing. The old directory is made
    // current first, so the test directory is not current while it is removed.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

int main(int argc, char** argv)
{
    report_set_sink(capture);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
