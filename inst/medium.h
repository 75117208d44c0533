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

// Checks the label file of medium disk (0 for the first) in the request's source directory
// against the header that the last rewind read. Reports every mismatch; 1 when there is none.
int16_t inst_check_medium(const install_request* request, int disk);

// The lines of a label file against a header; path names the file in the reports. Blank lines
// count for nothing; a number without digits is a mismatch.
int16_t inst_check_label(line_source& lines, const char* path, const ifl_header& header, int disk);
