#include "inst/medium.h"

#include <cstring>

#include "common/fe.h"
#include "common/file.h"
#include "common/report.h"
#include "common/st.h"
#include "pack/ssc.h"

namespace {

constexpr char kModule[] = "..\\inst\\medium";
constexpr char wrong_series[] = "Disketa je z jiné série";

// Releases the label file on every way out.
struct file_owner {
    file_handle* h = nullptr;
    file_owner() = default;
    file_owner(const file_owner&) = delete;
    file_owner& operator=(const file_owner&) = delete;
    ~file_owner()
    {
        if (h) file_release(&h);
    }
};

// Blanks skipped, an optional sign, then digits up to the first other character, kept as a
// 16-bit number (wrapping as the conversion does). False when there is no digit.
bool read_number(const char* text, int16_t* value)
{
    while (st_is_blank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return false;
    uint16_t n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) n = static_cast<uint16_t>(n * 10u + (*text - '0'));
    if (negative) n = static_cast<uint16_t>(0u - n);
    *value = static_cast<int16_t>(n);
    return true;
}

// The number in the next word of the line.
bool take_number(char* line, int16_t* value)
{
    char word[inst_label_line_max + 1] = "";
    return ssc_take_word(line, word) && read_number(word, value);
}

}  // namespace

int16_t inst_check_label(line_source& lines, const char* path, const ifl_header& header, int disk)
{
    if (!path) {
        REPORT_FAULT(kModule);
        return 0;
    }
    int16_t answer = 1;
    // A line as the file layer reads it: up to 200 characters, of which the first 80 count.
    char read[file_line_read_max + 1];
    while (lines.read_line(read, file_line_read_max, line_end::lf)) {
        char line[inst_label_line_max + 1];
        st_copy(line, read);
        char keyword[inst_label_line_max + 1];
        if (!ssc_take_word(line, keyword)) continue;
        int16_t number = 0;
        if (std::strcmp(keyword, "DISK:") == 0) {
            const bool has = take_number(line, &number);
            if (!has || number != disk + 1) {
                report_error_f("Nesprávné pořadové číslo diskety (%d)", number);
                answer = 0;
            }
        } else if (std::strcmp(keyword, "DISK_SET:") == 0) {
            if (!take_number(line, &number) || number != header.set_number) {
                report_error(wrong_series);
                answer = 0;
            }
        } else if (std::strcmp(keyword, "USER:") == 0) {
            st_trim(line);
            if (std::strcmp(line, header.set_owner) != 0) {
                report_error(wrong_series);
                answer = 0;
            }
        } else {
            report_error_f("Neznámé klíčové slovo v souboru %s", path);
            return 0;
        }
    }
    return answer;
}

int16_t inst_check_medium(const install_request* request, int disk)
{
    if (!request || disk < 0 || disk >= inst_media_max) {
        REPORT_FAULT(kModule);
        return 0;
    }
    char path[path_max + 1];
    const char label[] = {static_cast<char>('A' + disk), '.', 'V', 'K', 'D', 0};
    st_copy(path, request->source);
    st_append(path, label);
    if (!fe_exists(path)) {
        report_error("Nesprávná disketa");
        return 0;
    }
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_read_text)) return 0;
    stream_line_source lines(f.h->stream);
    return inst_check_label(lines, path, request->header, disk);
}
