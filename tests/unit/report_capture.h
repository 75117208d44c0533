// Reports raised during a unit test are captured here instead of being shown.
#pragma once
#include <string>
#include <vector>

struct captured_report {
    std::string title;
    std::string text;
};

// Reports since the last clear, in order.
std::vector<captured_report>& captured_reports();
void clear_reports();
// Number of internal-fault reports since the last clear.
int captured_faults();
