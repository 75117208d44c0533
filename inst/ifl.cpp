/*
 * Reads the install disk list, which is a fixed-size header record followed by entry_count
 * fixed-size entry records with little-endian integers and text fields. Reads go through an
 * ifl_source, which can be a file handle, a quiet stdio stream or a memory block.
 * ifl_rewind_source must succeed before ifl_next_source yields anything; entries_read counts the
 * entries of the current pass against the header's count. ifl_rewind and ifl_next open the list
 * file once and keep it in the request until ifl_close. ifl_create allocates the request and
 * ifl_destroy frees it.
 */
#include "inst/ifl.h"

#include <cstdio>
#include <cstring>

#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"

namespace {

constexpr char kModule[] = "..\\inst\\ifl";

// Low byte first; the cast makes bytes FF FF read as -1.
int16_t get_i16(const unsigned char* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

uint32_t get_u32(const unsigned char* p)
{
    // The top byte is widened before the shift so bit 31 is never shifted into a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A text field: the bounded copy reads at most the kept characters, so a field without a
// terminator inside them is cut there and nothing past the record is read.
template <size_t N>
void get_text(char (&dst)[N], const unsigned char* field)
{
    st_copy(dst, reinterpret_cast<const char*>(field));
}

void decode_header(const unsigned char* raw, ifl_header* h)
{
    h->header_word = get_i16(raw);
    get_text(h->set_owner, raw + ifl_header_owner);
    h->second_header_word = get_i16(raw + ifl_header_word2);
    h->entry_count = get_i16(raw + ifl_header_count);
    h->set_number = get_i16(raw + ifl_header_set);
    h->packed = get_i16(raw + ifl_header_packed);
}

void decode_entry(const unsigned char* raw, ifl_entry* e)
{
    get_text(e->name, raw);
    get_text(e->medium_name, raw + ifl_entry_medium_name);
    get_text(e->directory, raw + ifl_entry_directory);
    e->size = get_u32(raw + ifl_entry_size_field);
    e->disk = get_i16(raw + ifl_entry_disk);
    get_text(e->description, raw + ifl_entry_description);
}

// A null is a caller fault: it is reported, and false stops the caller.
bool given(const void* p)
{
    if (!p) REPORT_FAULT(kModule);
    return p != nullptr;
}

}  // namespace

int16_t ifl_file_source::seek_start() { return file_seek(handle_, 0); }

int16_t ifl_file_source::read(void* buffer, long length) { return file_read(handle_, buffer, length); }

int16_t ifl_quiet_file_source::seek_start()
{
    // A null handle is a reported fault; a missing stream or a failed fseek just returns 0.
    if (!given(handle_) || !handle_->stream) return 0;
    return std::fseek(handle_->stream, 0, SEEK_SET) == 0;
}

int16_t ifl_quiet_file_source::read(void* buffer, long length)
{
    if (!given(handle_) || !given(buffer) || !handle_->stream || length <= 0) return 0;
    // Succeeds only when the whole block was read; a short read returns 0 with no report.
    return std::fread(buffer, 1, static_cast<size_t>(length), handle_->stream) == static_cast<size_t>(length);
}

ifl_memory_source::ifl_memory_source(const void* data, size_t size, const char* name)
    : data_(static_cast<const unsigned char*>(data)), size_(data ? size : 0)
{
    st_copy(name_, name ? name : "");
}

int16_t ifl_memory_source::seek_start()
{
    at_ = 0;
    return 1;
}

int16_t ifl_memory_source::read(void* buffer, long length)
{
    if (!buffer || length <= 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const size_t n = static_cast<size_t>(length);
    // As a short file read: what is there is taken, the block is not whole.
    if (n > size_ - at_) {
        at_ = size_;
        report_error_f("Ze souboru %s nelze číst", name_);
        return 0;
    }
    std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return 1;
}

int16_t ifl_create(install_request** place, const char* program_path)
{
    if (!given(place) || !given(program_path)) return 0;
    auto* r = static_cast<install_request*>(MM_CALLOC(1, sizeof(install_request)));
    if (!r) {
        report_out_of_memory();
        return 0;
    }
    // The source keeps the program's directory with its trailing backslash, upper-cased:
    // "C:\INSTAL\VELSETUP.EXE" gives "C:\INSTAL\". A path with no backslash leaves it empty.
    st_copy(r->source, program_path);
    char* last = st_find_last(r->source, '\\');
    if (last)
        last[1] = 0;
    else
        r->source[0] = 0;
    st_upper(r->source);
    st_copy(r->target, ifl_initial_target);
    *place = r;
    return 1;
}

int16_t ifl_rewind_source(install_request* request, ifl_source& source)
{
    if (!given(request)) return 0;
    unsigned char raw[ifl_header_size];
    // Seeking first makes every rewind read the header from the start. The zeroed header on
    // failure sets entry_count to 0, so ifl_next_source returns 0 at once.
    if (!source.seek_start() || !source.read(raw, sizeof raw)) {
        // The entries after a header that was not read are not to be trusted: none are read.
        std::memset(&request->header, 0, sizeof request->header);
        request->entries_read = 0;
        return 0;
    }
    decode_header(raw, &request->header);
    // Restarts the count so a second pass yields the same entries.
    request->entries_read = 0;
    return 1;
}

int16_t ifl_next_source(install_request* request, ifl_source& source)
{
    if (!given(request)) return 0;
    // A negative count holds no entries; reading on would take whatever follows the header.
    if (request->entries_read >= request->header.entry_count) return 0;
    unsigned char raw[ifl_entry_size];
    // A failed read leaves entry and entries_read unchanged.
    if (!source.read(raw, sizeof raw)) return 0;
    decode_entry(raw, &request->entry);
    ++request->entries_read;
    return 1;
}

int16_t ifl_rewind(install_request* request)
{
    if (!given(request)) return 0;
    // The list is opened on the first rewind and kept for later calls. On failure the handle is
    // released and disk_list stays null.
    if (!request->disk_list) {
        file_handle* h = nullptr;
        if (!file_create(&h, ifl_disk_list_name)) return 0;
        if (!file_open(h, file_read_binary)) {
            file_release(&h);
            return 0;
        }
        request->disk_list = h;
    }
    ifl_file_source source(request->disk_list);
    return ifl_rewind_source(request, source);
}

int16_t ifl_next(install_request* request)
{
    if (!given(request)) return 0;
    // Checked before disk_list, so a list with no entries, or one after a failed rewind, ends
    // quietly instead of as a fault.
    if (request->entries_read >= request->header.entry_count) return 0;
    // Entries to read but no list: a call before the rewind.
    if (!request->disk_list) {
        REPORT_FAULT(kModule);
        return 0;
    }
    ifl_file_source source(request->disk_list);
    return ifl_next_source(request, source);
}

int16_t ifl_close(install_request* request)
{
    if (!given(request)) return 0;
    if (request->disk_list) file_release(&request->disk_list);
    return 1;
}

int16_t ifl_destroy(install_request** place)
{
    if (!given(place)) return 0;
    // An already destroyed request is accepted.
    if (!*place) return 1;
    ifl_close(*place);
    MM_FREE(*place);
    *place = nullptr;
    return 1;
}

int16_t ifl_inst_line(char (&line)[ifl_inst_line_max + 1], const char* target, const ifl_entry& entry)
{
    if (!given(target)) return 0;
    // Each piece is cut at ifl_inst_line_max by the array-size append. The directory is left out
    // when it is ".".
    st_copy(line, target);
    if (std::strcmp(entry.directory, ".") != 0) {
        st_append(line, entry.directory);
        st_append(line, "\\");
    }
    st_append(line, entry.name);
    st_append(line, " ");
    st_append(line, entry.description);
    return 1;
}

int16_t ifl_write_inst_line(file_handle* list, const char* target, const ifl_entry& entry)
{
    char line[ifl_inst_line_max + 1];
    if (!ifl_inst_line(line, target, entry)) return 0;
    return file_write_line(list, line);
}
