/*
 * Reads a medium's label file line by line, sorts each line by its first word into DISK:,
 * DISK_SET:, USER:, blank or unknown, and compares the values with the disk list header and the
 * wanted medium. inst_check_medium builds the label's path from the request's source and the
 * medium's letter, opens it as text and hands its lines to inst_check_label, which reads them
 * through inst_read_label_line.
 */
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

// Blanks skipped, an optional sign, then digits up to the first other character, kept as a
// 16-bit number (wrapping as the conversion does). False when there is no digit.
bool read_number(const char* text, int16_t* value)
{
    while (st_is_blank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return false;
    uint16_t n = 0;
    // The count wraps in 16 bits: "70000" keeps 70000 − 65536 = 4464; "-12" gives 12, then 0 − 12
    // wraps to 65524, which reads back as -12.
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

bool inst_read_label_line(line_source& lines, label_line* out)
{
    char read[file_line_read_max + 1];
    if (!lines.read_line(read, file_line_read_max, line_end::lf)) return false;
    label_line& l = *out;
    // Reset first, so a line without digits leaves number 0 and has_number false, and user stays
    // empty for the other keywords.
    l = label_line{};
    l.cut = std::strlen(read) > static_cast<size_t>(inst_label_line_max);
    char line[inst_label_line_max + 1];
    st_copy(line, read);
    if (!ssc_take_word(line, l.word)) {
        l.keyword = label_keyword::blank;
        return true;
    }
    if (std::strcmp(l.word, "DISK:") == 0) {
        l.keyword = label_keyword::disk;
        l.has_number = take_number(line, &l.number);
    } else if (std::strcmp(l.word, "DISK_SET:") == 0) {
        l.keyword = label_keyword::disk_set;
        l.has_number = take_number(line, &l.number);
    } else if (std::strcmp(l.word, "USER:") == 0) {
        l.keyword = label_keyword::user;
        st_copy(l.user, line);
        st_trim(l.user);
    } else {
        l.keyword = label_keyword::unknown;
    }
    return true;
}

int16_t inst_check_label(line_source& lines, const char* path, const ifl_header& header, int disk)
{
    if (!path) {
        REPORT_FAULT(kModule);
        return 0;
    }
    int16_t answer = 1;
    label_line line;
    // A mismatch sets the answer and reading goes on, so every wrong line is reported; only the
    // lines present are compared, and a repeated keyword is checked each time.
    while (inst_read_label_line(lines, &line)) {
        switch (line.keyword) {
        case label_keyword::blank: break;
        case label_keyword::disk:
            // The medium is written one higher: the second medium, disk 1, wants DISK: 2.
            if (!line.has_number || line.number != disk + 1) {
                report_error_f("Nesprávné pořadové číslo diskety (%d)", line.number);
                answer = 0;
            }
            break;
        case label_keyword::disk_set:
            if (!line.has_number || line.number != header.set_number) {
                report_error(wrong_series);
                answer = 0;
            }
            break;
        case label_keyword::user:
            if (std::strcmp(line.user, header.set_owner) != 0) {
                report_error(wrong_series);
                answer = 0;
            }
            break;
        case label_keyword::unknown:
            report_error_f("Neznámé klíčové slovo v souboru %s", path);
            // An unknown keyword ends the check at once, without reading the rest.
            return 0;
        }
    }
    return answer;
}

int16_t inst_check_medium(const install_request* request, int disk)
{
    if (!request) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // The disk index comes from the media: one without a letter is a medium never inserted.
    const bool lettered = disk >= 0 && disk < inst_media_max;
    char path[path_max + 1] = "";
    // A medium without a letter still gets a well-formed name, built on A; it is refused below
    // before the name is used.
    const char label[] = {static_cast<char>('A' + (lettered ? disk : 0)), '.', 'V', 'K', 'D', 0};
    st_copy(path, request->source);
    // Measured before the append, so a path that would be cut is refused rather than probed.
    const bool fits = st_len(path) + st_len(label) <= path_max;
    st_append(path, label);
    if (!lettered || !fits || !fe_exists(path)) {
        report_error("Nesprávná disketa");
        return 0;
    }
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_read_text)) return 0;
    stream_line_source lines(f.h->stream);
    return inst_check_label(lines, path, request->header, disk);
}
