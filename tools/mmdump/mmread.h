// Reader of the memory manager's event log ("MMBIN.MM"), whose records common/mm.h lays out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct mm_event {
    uint16_t type;
    uint32_t address;
    int32_t size;
    int32_t sequence;
    std::string module;
    uint16_t line;
    std::string context;  // message text or command line; empty for the others
};

// Appends the events of whole records; false when the bytes end inside a record.
bool mmread_decode(const std::string& bytes, std::vector<mm_event>& events);
// false when the file cannot be read or ends inside a record (the whole records are still given).
bool mmread_file(const char* path, std::vector<mm_event>& events);
// "alloc", "free", ...; "?" for a type the log does not use.
const char* mmread_type_name(uint16_t type);
// One line: sequence number, type, address, size, module:line if known, then the context if any.
std::string mmread_describe(const mm_event& event);
