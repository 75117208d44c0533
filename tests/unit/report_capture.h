// Reports raised during a unit test are captured here instead of being shown.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/report.h"

struct captured_report {
    std::string title;
    std::string text;
};

// Reports since the last clear, in order.
std::vector<captured_report>& captured_reports();
void clear_reports();
// Number of internal-fault reports since the last clear.
int captured_faults();
// Exactly one report since the last clear, and it is a fault of the given title naming the module
// path (such as "..\\common\\st"): EXPECT_TRUE(one_fault("..\\common\\st")).
::testing::AssertionResult one_fault(const char* module, const char* title = report_title_internal);
