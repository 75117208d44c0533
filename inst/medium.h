// The medium check: whether the medium in the source is the one the installation wants, by its
// label file (A.VKD for the first medium, B.VKD for the second, ...). Portable: it only reports;
// asking the user for another medium is the copy step's business.
#pragma once
#include <cstdint>

#include "common/lines.h"
#include "inst/ifl.h"

// Media are lettered A to Z.
constexpr int inst_media_max = 26;
// Characters of a label line that count.
constexpr int inst_label_line_max = 80;

// One line of a label file as the check takes it.
enum class label_keyword { blank, disk, disk_set, user, unknown };
struct label_line {
    label_keyword keyword;
    char word[inst_label_line_max + 1];   // the keyword as written
    bool cut;                             // the line had more than inst_label_line_max characters
    bool has_number;                      // DISK:, DISK_SET: a value with digits
    int16_t number;                       // that value in 16 bits; 0 without digits
    char user[inst_label_line_max + 1];   // USER: the rest of the line without blanks at its ends
};

// Reads and takes apart the next line, as the file layer reads it: up to 200 characters, of
// which the first 80 count. False at the end of the text.
bool inst_read_label_line(line_source& lines, label_line* line);

// Checks the label file of medium disk (0 for the first) in the request's source directory
// against the header that the last rewind read. Reports every mismatch; 1 when there is none.
int16_t inst_check_medium(const install_request* request, int disk);

// The lines of a label file against a header; path names the file in the reports. Blank lines
// count for nothing; a number without digits is a mismatch.
int16_t inst_check_label(line_source& lines, const char* path, const ifl_header& header, int disk);
