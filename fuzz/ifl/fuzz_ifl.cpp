// Feeds bytes to the disk-list reader through the memory source and to the medium check through
// the memory line source, and takes every line apart word by word. Reports are allowed; what is
// checked is that every text read stays within its field and every pass ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/lines.h"
#include "common/report.h"
#include "inst/ifl.h"
#include "inst/medium.h"
#include "pack/ssc.h"

namespace {

void ignore_report(const char*, const char*, report_icon) {}

void require(bool ok)
{
    if (!ok) std::abort();
}

// One pass over the list; the number of entries it gave.
int pass(install_request* r, ifl_memory_source& source)
{
    int n = 0;
    while (ifl_next_source(r, source)) {
        ++n;
        require(n <= r->header.entry_count && r->entries_read == n);
        const ifl_entry& e = r->entry;
        require(std::strlen(e.name) <= ifl_name_max && std::strlen(e.medium_name) <= ifl_name_max);
        require(std::strlen(e.directory) <= ifl_name_max && std::strlen(e.description) <= ifl_text_max);
        char line[ifl_inst_line_max + 1];
        require(ifl_inst_line(line, r->target, e) == 1);
        require(std::strlen(line) <= ifl_inst_line_max);
    }
    return n;
}

void take_words(const uint8_t* data, size_t size)
{
    char line[file_line_read_max + 1];
    size_t at = 0;
    while (at < size) {
        size_t n = 0;
        while (at < size && n < file_line_read_max && data[at] != 0) {
            line[n++] = static_cast<char>(data[at++]);
            if (line[n - 1] == '\n') break;
        }
        if (at < size && data[at] == 0) ++at;
        line[n] = 0;
        char word[9];
        // Each word taken makes the line shorter, so this ends.
        for (size_t before = std::strlen(line); ssc_take_word(line, word); before = std::strlen(line)) {
            require(std::strlen(word) <= 8);
            require(std::strlen(line) < before);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    report_set_sink(ignore_report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    install_request* r = nullptr;
    require(ifl_create(&r, "C:\\INSTAL\\VELSETUP.EXE") == 1);
    ifl_memory_source source(data, size);
    if (ifl_rewind_source(r, source)) {
        require(std::strlen(r->header.set_owner) <= ifl_text_max);
        const int first = pass(r, source);
        require(first <= (r->header.entry_count > 0 ? r->header.entry_count : 0));
        require(ifl_rewind_source(r, source) == 1);
        require(pass(r, source) == first);
    } else {
        require(r->header.entry_count == 0 && !ifl_next_source(r, source));
    }

    memory_line_source lines(data, size);
    const int disk = static_cast<int>(size % inst_media_max);
    const int16_t answer = inst_check_label(lines, "C:\\INSTAL\\A.VKD", r->header, disk);
    require(answer == 0 || answer == 1);

    take_words(data, size);
    ifl_destroy(&r);
    return 0;
}
