/*
 * Checks the plain allocation layer from common/pm: it refuses sizes below one and products that
 * overflow, zero-fills counted and string blocks, empties a variable when freeing through it, and
 * logs low memory through the callback set by pm_set_log. None of this layer's failures goes to
 * the report capture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "common/pm.h"
#include "tests/unit/report_capture.h"

namespace {

std::vector<std::string> logged;
// Collects each line the layer hands to its log callback.
void log_line(const char* line) { logged.emplace_back(line); }

TEST(Pm, AllocationsRefuseSizesBelowOne)
{
    clear_reports();
    struct size_case {
        long count;  // 0: pm_alloc
        long size;
        bool allocates;
    };
    // LONG_MAX × 2 does not fit in a long, so it is refused rather than wrapped.
    const size_case cases[] = {
        {0, 10, true}, {0, 0, false}, {0, -1, false},
        {3, 4, true},  {1, 0, false}, {-1, 4, false}, {4, -2, false},
        {LONG_MAX, 2, false},  // the product does not fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.size));
        if (c.count == 0) {
            void* p = pm_alloc(c.size);
            EXPECT_EQ(p != nullptr, c.allocates);
            pm_free(p);
        } else {
            auto* p = static_cast<unsigned char*>(pm_calloc(c.count, c.size));
            EXPECT_EQ(p != nullptr, c.allocates);
            if (p) {
                // Only the 3 × 4 case gets here, so the product of 12 fits.
                EXPECT_EQ(std::count(p, p + c.count * c.size, 0), c.count * c.size);
            }
            pm_free(p);
        }
    }
    pm_free(nullptr);
    EXPECT_TRUE(captured_reports().empty());  // the plain layer reports nothing
}

TEST(Pm, FreeClearEmptiesTheVariable)
{
    void* block = pm_alloc(8);
    ASSERT_NE(block, nullptr);
    // Frees the block and sets the variable to null; a second call on the emptied variable and a
    // null pointer are both accepted.
    pm_free_clear(&block);
    EXPECT_EQ(block, nullptr);
    pm_free_clear(&block);
    pm_free_clear(nullptr);
}

TEST(Pm, StringsAreZeroFilledAndLowMemoryIsLogged)
{
    logged.clear();
    pm_set_log(log_line);
    char* s = pm_alloc_string(5);
    ASSERT_NE(s, nullptr);
    // pm_alloc_string(5) gives 6 bytes, with room for the terminator, and all of them are zero; a
    // length of 0 still gives one byte.
    EXPECT_EQ(std::count(s, s + 6, 0), 6);
    pm_free(s);
    s = pm_alloc_string(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[0], 0);
    pm_free(s);
    // A negative length is refused without a log line; only real allocation failures are logged.
    EXPECT_EQ(pm_alloc_string(-1), nullptr);
    EXPECT_TRUE(logged.empty());

    // LONG_MAX fails and logs once, and on Windows the second large request logs again.
    EXPECT_EQ(pm_alloc_string(LONG_MAX), nullptr);
#ifdef _WIN32
    EXPECT_EQ(pm_alloc_string(0x7FFFFFF0), nullptr);  // more than a 32-bit process has
    EXPECT_EQ(logged, (std::vector<std::string>{"Málo paměti", "Málo paměti"}));
#else
    EXPECT_EQ(logged, std::vector<std::string>{"Málo paměti"});
#endif
    const size_t lines = logged.size();
    // With a null callback a failure still gives null but logs nothing.
    pm_set_log(nullptr);
    EXPECT_EQ(pm_alloc_string(LONG_MAX), nullptr);  // nowhere to write to
    EXPECT_EQ(logged.size(), lines);
}

}  // namespace
