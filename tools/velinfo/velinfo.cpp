// velinfo: prints the system configuration that the installer starts from, and WCO files,
// byte for byte as the configuration store writes them; lists the records of an uninstall list,
// the entries of a disk list and the lines of a medium label file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "common/co.h"
#include "common/lines.h"
#include "inst/ifl.h"
#include "inst/medium.h"
#include "swin/wco.h"
#include "swin/wco_text.h"
#include "uninst/ulist_read.h"

namespace {

const char usage[] =
    "usage: velinfo defaults                  the default system configuration (SYSTEM.WCO)\n"
    "       velinfo wco FILE                  FILE as the configuration store writes it\n"
    "       velinfo wco FILE SECTION KEY      one value as stored, and a line break\n"
    "       velinfo uninst FILE               the records of an uninstall list, in UTF-8\n"
    "       velinfo disklist FILE             the header and entries of a disk list, in UTF-8\n"
    "       velinfo label FILE                the lines of a medium label file, in UTF-8\n";

int fail(const char* what, const char* name)
{
    std::fprintf(stderr, "velinfo: %s%s\n", what, name);
    return 1;
}

// The program's one store, which the defaults pass works on, for the length of a command.
class program_store {
public:
    program_store() { system_config = owner_.get(); }
    ~program_store() { system_config = nullptr; }
    program_store(const program_store&) = delete;
    program_store& operator=(const program_store&) = delete;

private:
    wco_owner owner_;
};

// The bytes the store would write into a file.
int print_store()
{
    memory_line_sink out;
    if (!wco_write(system_config, out)) return fail("cannot write ", "the configuration");
    const std::string& bytes = out.bytes();
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return fail("cannot write ", "standard output");
    return 0;
}

int print_defaults()
{
    program_store store;
    if (!co_apply_defaults(system_config_record)) return 1;
    return print_store();
}

int print_wco(const char* path, const char* section, const char* key)
{
    program_store store;
    if (!wco_load(system_config, path)) return fail("cannot read ", path);
    if (!section) return print_store();
    const char* text = nullptr;
    if (!wco_get_text_ref_in(system_config, section, key, &text))
        return fail("no such key: ", (std::string(section) + " " + key).c_str());
    const size_t n = std::strlen(text);
    if (std::fwrite(text, 1, n, stdout) != n || std::fwrite("\r\n", 1, 2, stdout) != 2 ||
        std::fflush(stdout) != 0)
        return fail("cannot write ", "standard output");
    return 0;
}

// Unicode of the Windows-1250 bytes 0x80..0xFF; 0 where the code page has no character.
const uint16_t cp1250_high[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Windows-1250 text as UTF-8. Control bytes and bytes without a character become U+FFFD, so that
// one record stays one line.
std::string utf8_from_cp1250(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        uint32_t u = b < 0x80 ? b : cp1250_high[b - 0x80];
        if (u < 0x20 || u == 0x7F) u = 0xFFFD;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string kind_name(int16_t kind)
{
    switch (kind) {
    case ulist_kind_file: return "file";
    case ulist_kind_directory: return "directory";
    case ulist_kind_class_key: return "class-key";
    case ulist_kind_machine_key: return "machine-key";
    default: return "kind(" + std::to_string(kind) + ")";
    }
}

// One line a record: its index from 0, its kind and its text.
int print_uninst(const char* path)
{
    FILE* in = std::fopen(path, "rb");
    if (!in) return fail("cannot read ", path);
    ulist_source source = ulist_from_stream(in);
    ulist_record record;
    std::string out;
    for (long index = 0; ulist_read(&source, &record); ++index) {
        out += std::to_string(index) + " " + kind_name(record.kind) + " ";
        out += record.damaged ? "[damaged: no end within the record]" : utf8_from_cp1250(record.text);
        out += "\n";
    }
    const bool read_failed = std::ferror(in) != 0;
    std::fclose(in);
    if (read_failed) return fail("cannot read ", path);
    if (source.trailing)
        out += "partial record of " + std::to_string(source.trailing) + " bytes ignored\n";
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return fail("cannot write ", "standard output");
    return 0;
}

int write_out(const std::string& out)
{
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return fail("cannot write ", "standard output");
    return 0;
}

// The whole file, so that the readers take it from memory as they would from the medium.
bool read_whole(const char* path, std::vector<unsigned char>* bytes)
{
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    unsigned char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0) bytes->insert(bytes->end(), block, block + n);
    const bool ok = std::ferror(in) == 0;
    std::fclose(in);
    return ok;
}

// The header as "field<TAB>value" lines, then a column line and one tab-separated line an entry,
// as the installer reads them; tabs cannot occur inside a field (they show as U+FFFD).
int print_disklist(const char* path)
{
    std::vector<unsigned char> bytes;
    if (!read_whole(path, &bytes)) return fail("cannot read ", path);
    ifl_memory_source source(bytes.data(), bytes.size(), path);
    install_request request{};
    // The reader has reported the short file on standard error.
    if (!ifl_rewind_source(&request, source)) return fail("no disk list header in ", path);
    const ifl_header& h = request.header;
    std::string out;
    out += "header word\t" + std::to_string(h.header_word) + "\n";
    out += "set owner\t" + utf8_from_cp1250(h.set_owner) + "\n";
    out += "second header word\t" + std::to_string(h.second_header_word) + "\n";
    out += "entry count\t" + std::to_string(h.entry_count) + "\n";
    out += "set number\t" + std::to_string(h.set_number) + "\n";
    out += "packed\t" + std::to_string(h.packed) + "\n";
    out += "index\tdirectory\tname\tmedium name\tsize\tdisk\tdescription\n";
    while (ifl_next_source(&request, source)) {
        const ifl_entry& e = request.entry;
        out += std::to_string(request.entries_read - 1) + "\t" + utf8_from_cp1250(e.directory) + "\t" +
               utf8_from_cp1250(e.name) + "\t" + utf8_from_cp1250(e.medium_name) + "\t" +
               std::to_string(e.size) + "\t" + std::to_string(e.disk) + "\t" +
               utf8_from_cp1250(e.description) + "\n";
    }
    if (request.entries_read < h.entry_count)
        out += "the list ends early: entries read\t" + std::to_string(request.entries_read) + "\n";
    const size_t used = ifl_header_size + static_cast<size_t>(request.entries_read) * ifl_entry_size;
    if (request.entries_read >= h.entry_count && bytes.size() > used)
        out += "bytes not read after the entries\t" + std::to_string(bytes.size() - used) + "\n";
    return write_out(out);
}

std::string label_number(const label_line& l)
{
    return l.has_number ? std::to_string(l.number) : std::string("[no number]");
}

// One line a line read, numbered from 1, with what the medium check takes from it; the check
// reads nothing after an unknown keyword.
int print_label(const char* path)
{
    std::vector<unsigned char> bytes;
    if (!read_whole(path, &bytes)) return fail("cannot read ", path);
    memory_line_source lines(bytes.data(), bytes.size());
    std::string out;
    label_line l;
    long number = 0;
    while (inst_read_label_line(lines, &l)) {
        ++number;
        out += std::to_string(number) + "\t";
        switch (l.keyword) {
        case label_keyword::blank: out += "blank"; break;
        case label_keyword::disk: out += "DISK:\t" + label_number(l); break;
        case label_keyword::disk_set: out += "DISK_SET:\t" + label_number(l); break;
        case label_keyword::user: out += "USER:\t" + utf8_from_cp1250(l.user); break;
        case label_keyword::unknown: out += "unknown keyword\t" + utf8_from_cp1250(l.word); break;
        }
        if (l.cut) out += "\t[cut at " + std::to_string(inst_label_line_max) + " characters]";
        out += "\n";
        if (l.keyword == label_keyword::unknown) break;
    }
    long rest = 0;
    while (inst_read_label_line(lines, &l)) ++rest;
    if (rest) out += "lines not read after it\t" + std::to_string(rest) + "\n";
    return write_out(out);
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The output is Windows-1250 with CR LF already; text mode would double the CRs.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc == 2 && std::strcmp(argv[1], "defaults") == 0) return print_defaults();
    if (argc == 3 && std::strcmp(argv[1], "wco") == 0) return print_wco(argv[2], nullptr, nullptr);
    if (argc == 5 && std::strcmp(argv[1], "wco") == 0) return print_wco(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "uninst") == 0) return print_uninst(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "disklist") == 0) return print_disklist(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "label") == 0) return print_label(argv[2]);
    const char* const commands[] = {"defaults", "wco", "uninst", "disklist", "label"};
    bool known = false;
    for (const char* c : commands) known = known || (argc > 1 && std::strcmp(argv[1], c) == 0);
    if (argc > 1 && !known) std::fprintf(stderr, "velinfo: unknown command: %s\n", argv[1]);
    std::fputs(usage, stderr);
    return 2;
}
