// The WCO format read through the line source: a file and the same bytes in memory give one store.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/lines.h"
#include "swin/wco.h"
#include "swin/wco_text.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"

namespace {

std::string fixture(const char* name)
{
    return std::string(VEL_FIXTURES) + "/" + name;
}

std::string written(const wco_store* s)
{
    memory_line_sink out;
    EXPECT_EQ(wco_write(s, out), 1);
    return out.bytes();
}

TEST(WcoText, FileAndMemoryReadTheSameStore)
{
    struct row {
        const char* file;
        std::string expected;   // what the store writes after reading it
    };
    const row rows[] = {
        // Written as the store writes it, so it reads back to the same bytes.
        {"SYSTEM.WCO", read_bytes(fixture("SYSTEM.WCO"))},
        // CR LF, LF alone, CR alone, a last line ended by Ctrl-Z, which also hides the rest.
        {"line_ends.wco",
         "Konfiguracni soubor VELKAD\r\n\r\n"
         "BEGIN[CR]\r\n   cr                                     =  3\r\nEND[CR]\r\n\r\n"
         "BEGIN[CR_LF]\r\n   crlf                                   =  1\r\nEND[CR_LF]\r\n\r\n"
         "BEGIN[LF]\r\n   lf                                     =  2\r\nEND[LF]\r\n\r\n"
         "BEGIN[MIXED]\r\n"
         "   a                                      =  4\r\n"
         "   b                                      =  5\r\n"
         "   last                                   =  6\r\n"
         "END[MIXED]\r\n\r\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        clear_reports();
        ASSERT_FALSE(r.expected.empty());
        wco_owner from_file;
        ASSERT_EQ(wco_load(from_file.get(), fixture(r.file).c_str()), 1);

        const std::string bytes = read_bytes(fixture(r.file));
        wco_owner from_memory;
        memory_line_source lines(bytes.data(), bytes.size());
        ASSERT_EQ(wco_read(from_memory.get(), lines), 1);

        EXPECT_EQ(written(from_file.get()), r.expected);
        EXPECT_EQ(written(from_memory.get()), r.expected);
        EXPECT_EQ(captured_faults(), 0);
    }
}

}  // namespace
