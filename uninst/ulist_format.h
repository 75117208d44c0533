// The uninstall list UNINST.LST: fixed records of a 16-bit kind and a text, no header, no trailer.
// Shared by the installer's writer and the uninstaller's reader.
#pragma once
#include <cstdint>

constexpr char ulist_file_name[] = "UNINST.LST";

constexpr int ulist_record_size = 1028;
constexpr int ulist_kind_size = 2;      // signed, little-endian, at offset 0
constexpr int ulist_text_offset = 2;
constexpr int ulist_text_size = 1026;
constexpr int ulist_text_max = 1024;    // characters; a full text's terminator is text byte 1024
// A reader looks for the terminator in this many text bytes and no further.
constexpr int ulist_text_scan = ulist_text_max + 1;

static_assert(ulist_text_offset + ulist_text_size == ulist_record_size, "record layout");

enum ulist_kind : int16_t {
    ulist_kind_file = 0,
    ulist_kind_directory = 1,
    ulist_kind_class_key = 2,    // relative to HKEY_CLASSES_ROOT
    ulist_kind_machine_key = 3,  // relative to HKEY_LOCAL_MACHINE
};
