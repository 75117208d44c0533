// The media maker's side of the installation source: the disk list's records and the medium
// label files, encoded exactly as ifl and the medium check read them. Portable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "inst/ifl.h"

// Encodes the header and the entries into the bytes of DISKLIST.LST; the header's entry count
// is taken as it stands and must equal the number of entries. Texts longer than their fields
// hold (16 characters of a name, 80 of the owner and a description) and a count that does not
// match are internal faults and give 0.
int16_t ifl_encode_list(const ifl_header& header, const std::vector<ifl_entry>& entries,
                        std::vector<unsigned char>* bytes);

// Characters of the set owner that a label file's USER: line can carry whole: the check counts
// only the first 80 characters of a line, and "USER: " takes six.
constexpr int ifl_label_owner_max = 80 - 6;

// The text of the label file of medium disk (0 for the first): DISK:, DISK_SET: and USER: lines
// ending in CR LF. An owner the check would not read back as it is (too long, blanks at either
// end) is an internal fault and gives 0.
int16_t ifl_encode_label(const ifl_header& header, int disk, std::string* text);

// The label file's name of medium disk: A.VKD, B.VKD, ...
std::string ifl_label_name(int disk);
