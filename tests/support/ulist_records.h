// Records of the uninstall list UNINST.LST as the tests build, write and read them back.
#pragma once
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/winfs.h"
#include "uninst/ulist_format.h"
#include "uninst/ulist_read.h"

namespace ulist_records {

// One record, its text in UTF-8.
struct record {
    int kind;
    std::string text;
};
inline bool operator==(const record& a, const record& b) { return a.kind == b.kind && a.text == b.text; }
inline bool operator!=(const record& a, const record& b) { return !(a == b); }
inline std::ostream& operator<<(std::ostream& out, const record& r)
{
    const char* kinds[] = {"file", "directory", "class-key", "machine-key"};
    return out << (r.kind >= 0 && r.kind < 4 ? kinds[r.kind] : "kind?") << " " << r.text;
}
inline record file_record(const std::string& path) { return {ulist_kind_file, path}; }
inline record dir_record(const std::string& path) { return {ulist_kind_directory, path}; }
inline record class_record(const std::string& key) { return {ulist_kind_class_key, key}; }
inline record machine_record(const std::string& key) { return {ulist_kind_machine_key, key}; }

// The bytes of one record as the installer writes it (text in Windows-1250, space-padded, the
// last byte zero); a text too long for a record is cut, as a list made by hand could hold.
inline std::string raw_record(const record& r)
{
    std::string bytes(ulist_record_size, '\0');
    bytes[0] = static_cast<char>(r.kind & 0xFF);
    bytes[1] = static_cast<char>((r.kind >> 8) & 0xFF);
    std::string text = winfs::to_cp1250(r.text);
    if (text.size() > static_cast<size_t>(ulist_text_max)) text.resize(ulist_text_max);
    std::memset(&bytes[ulist_text_offset], ' ', ulist_text_max);
    std::memcpy(&bytes[ulist_text_offset], text.c_str(), text.size() + 1);
    bytes[ulist_record_size - 1] = '\0';
    return bytes;
}

// Appends records to a list, as a list written or changed by someone else would hold them.
inline void append_records(const std::string& path, const std::vector<record>& records)
{
    std::string bytes = winfs::exists(path) ? winfs::read_file(path) : std::string();
    for (const record& r : records) bytes += raw_record(r);
    winfs::write_file(path, bytes);
}

// What a list holds, read as the uninstaller reads it; damaged records and a partial record at
// the end are counted, not dropped.
struct read_back {
    std::vector<record> records;
    size_t damaged = 0;
    size_t trailing = 0;
};

inline read_back read_list(const std::string& path)
{
    const std::string bytes = winfs::read_file(path);
    ulist_source source = ulist_from_memory(bytes.data(), bytes.size());
    read_back out;
    ulist_record r;
    while (ulist_read(&source, &r)) {
        out.damaged += r.damaged ? 1 : 0;
        out.records.push_back({r.kind, winfs::from_cp1250(r.text)});
    }
    out.trailing = source.trailing;
    return out;
}

}  // namespace ulist_records
