// The line source: lines as the Windows runtime's text mode reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/lines.h"

namespace {

// One line source for every reader: the file layer's 200-character lines and the store's longer
// ones split and end alike, whatever ends the line.
TEST(Lines, SplitAndEndAsTextMode)
{
    struct row {
        const char* what;
        std::string bytes;
        int max;
        line_end end;
        std::vector<std::string> lines;
    };
    const row rows[] = {
        {"CR LF and LF", "a\r\nb\nc", 10, line_end::lf, {"a", "b", "c"}},
        {"lone CR kept", "a\rb\n", 10, line_end::lf, {"a\rb"}},
        {"lone CR ends", "a\rb\n", 10, line_end::cr_or_lf, {"a", "b"}},
        {"CR CR LF", "a\r\r\nb", 10, line_end::lf, {"a\r", "b"}},
        {"split at max", "abcde\n", 3, line_end::lf, {"abc", "de"}},
        {"exactly max, then its end", "abc\nd", 3, line_end::lf, {"abc", "", "d"}},
        {"Ctrl-Z ends for good", "a\x1A" "b\n", 10, line_end::lf, {"a"}},
        {"empty lines", "\n\r\n", 10, line_end::lf, {"", ""}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        memory_line_source src(r.bytes.data(), r.bytes.size());
        std::vector<std::string> got;
        char line[16];
        while (src.read_line(line, r.max, r.end)) got.push_back(line);
        EXPECT_EQ(got, r.lines);
        EXPECT_FALSE(src.read_line(line, r.max, r.end));
    }
}

}  // namespace
