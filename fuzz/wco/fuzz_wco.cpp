// Feeds bytes to the configuration reader as a file, reads some typed values, then checks that
// what the store writes reads back whole: the same lines, and not one report on the way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include <algorithm>

#include "common/mm.h"
#include "common/report.h"
#include "swin/wco.h"

namespace {

int reports = 0;
std::string dir;

void count_report(const char*, const char*, report_icon) { ++reports; }

std::string file(const char* name) { return dir + "/" + name; }

std::vector<std::string> sorted_lines(const std::string& path)
{
    std::vector<std::string> lines;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    std::string line;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(f);
    lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

void remove_files()
{
    for (const char* name : {"in.wco", "out1.wco", "out2.wco"}) std::remove(file(name).c_str());
    rmdir(dir.c_str());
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
    // Memory-backed when there is such a place: a disk file system slows every run down.
    std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz_wco.XXXXXX" : "/tmp/fuzz_wco.XXXXXX";
    if (!mkdtemp(&name[0])) std::abort();
    dir = name;
    std::atexit(remove_files);
    report_set_sink(count_report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(file("in.wco").c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    wco_store* s = wco_create();
    wco_load(s, file("in.wco").c_str());
    for (const char* section : {"A", "CO_common"})
        for (const char* key : {"k", "a"}) read_kinds(s, section, key);
    if (wco_save_forced(s, file("out1.wco").c_str()) != 1) std::abort();

    reports = 0;
    wco_store* again = wco_create();
    if (wco_load(again, file("out1.wco").c_str()) != 1) std::abort();
    if (wco_save_forced(again, file("out2.wco").c_str()) != 1) std::abort();
    if (reports != 0) std::abort();
    // Names that collate in circles may come back in another order, never with other lines.
    if (sorted_lines(file("out1.wco")) != sorted_lines(file("out2.wco"))) std::abort();
    wco_destroy(&again);
    wco_destroy(&s);
    return 0;
}
