// Feeds bytes to the configuration reader through the memory line source, reads some typed values,
// then checks that what the store writes reads back whole: the same lines, and not one report on
// the way.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/lines.h"
#include "common/mm.h"
#include "common/report.h"
#include "swin/wco.h"
#include "swin/wco_text.h"

namespace {

int reports = 0;

void count_report(const char*, const char*, report_icon) { ++reports; }

std::vector<std::string> sorted_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What the store writes of itself.
std::string written(const wco_store* s)
{
    memory_line_sink out;
    if (wco_write(s, out) != 1) std::abort();
    return out.bytes();
}

// Every kind's get on one key; the results do not matter, only that reading is safe.
void read_kinds(wco_store* s, const char* section, const char* key)
{
    char text[16];
    int32_t i4[4];
    int16_t i2;
    float f4[4];
    double d;
    uint8_t b;
    wco_colour_entry e;
    int n;
    wco_get_text_in(s, section, key, text, 15);
    wco_get_int_in(s, section, key, i4);
    wco_get_short_in(s, section, key, &i2);
    wco_get_real_in(s, section, key, f4);
    wco_get_double_in(s, section, key, &d);
    wco_get_int_pair_in(s, section, key, i4);
    wco_get_int_quad_in(s, section, key, i4);
    wco_get_real_pair_in(s, section, key, f4);
    wco_get_real_quad_in(s, section, key, f4);
    wco_get_yesno_in(s, section, key, &i2);
    wco_get_key_in(s, section, key, &i2);
    wco_get_cursor_in(s, section, key, &i2);
    wco_get_code_page_in(s, section, key, &i2);
    wco_get_units_in(s, section, key, &i2);
    wco_get_text_window_in(s, section, key, &i2);
    wco_get_panning_in(s, section, key, &i2);
    wco_get_toolbar_in(s, section, key, &i2);
    wco_get_colour_in(s, section, key, &b);
    wco_get_draw_mode_in(s, section, key, &b);
    wco_get_colour_entry_in(s, section, key, &e);
    wco_get_int_list_in(s, section, key, i4, 4, &n);
    wco_get_pair_list_in(s, section, key, i4, 2, &n);
    uint8_t bytes[4];
    wco_get_byte_list_in(s, section, key, bytes, 4, &n);
    double* doubles = nullptr;
    if (wco_get_double_list_alloc_in(s, section, key, &doubles, &n)) MM_FREE(doubles);
    int16_t* shorts = nullptr;
    if (wco_get_short_list_alloc_in(s, section, key, &shorts, &n)) MM_FREE(shorts);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    report_set_sink(count_report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wco_owner s;
    if (!s.get()) std::abort();
    memory_line_source in(data, size);
    wco_read(s.get(), in);
    for (const char* section : {"A", "CO_common"})
        for (const char* key : {"k", "a"}) read_kinds(s.get(), section, key);
    const std::string first = written(s.get());

    reports = 0;
    wco_owner again;
    if (!again.get()) std::abort();
    memory_line_source back(first.data(), first.size());
    if (wco_read(again.get(), back) != 1) std::abort();
    const std::string second = written(again.get());
    if (reports != 0) std::abort();
    // Names that collate in circles may come back in another order, never with other lines.
    if (sorted_lines(first) != sorted_lines(second)) std::abort();
    return 0;
}
