#include "pack/copy.h"

#include <cstdio>

#include "common/fe.h"
#include "common/mm.h"
#include "common/report.h"

namespace {

constexpr char kModule[] = "..\\pack\\copy";

// Owns the copy buffer, the largest the heap grants.
class copy_buffer {
public:
    copy_buffer()
    {
        for (long n = copy_buffer_max; n >= copy_buffer_min && !data_; n /= 2) {
            data_ = static_cast<char*>(MM_ALLOC(n));
            if (data_) size_ = n;
        }
    }
    ~copy_buffer() { MM_FREE(data_); }
    copy_buffer(const copy_buffer&) = delete;
    copy_buffer& operator=(const copy_buffer&) = delete;
    char* data() const { return data_; }
    long size() const { return size_; }

private:
    char* data_ = nullptr;
    long size_ = 0;
};

class stream_owner {
public:
    explicit stream_owner(FILE* stream) : stream_(stream) {}
    ~stream_owner()
    {
        if (stream_) std::fclose(stream_);
    }
    stream_owner(const stream_owner&) = delete;
    stream_owner& operator=(const stream_owner&) = delete;
    FILE* get() const { return stream_; }
    // Closes now; false when data still buffered could not be written.
    bool close()
    {
        FILE* s = stream_;
        stream_ = nullptr;
        // Wine's runtime lets fclose succeed when its final flush failed, so flush first and look.
        const bool flushed = std::fflush(s) == 0;
        return std::fclose(s) == 0 && flushed;
    }

private:
    FILE* stream_;
};

// Moves all bytes; the destination is complete only when this answers true.
bool copy_bytes(const copy_buffer& buffer, FILE* in, FILE* out, const char* source, const byte_progress& progress)
{
    for (uint64_t done = 0;;) {
        const size_t n = std::fread(buffer.data(), 1, static_cast<size_t>(buffer.size()), in);
        // A read error is not the end of the file: the copy would be short without a word.
        if (n < static_cast<size_t>(buffer.size()) && std::ferror(in)) {
            report_error_f("Ze souboru %s nelze číst", source);
            return false;
        }
        if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n) {
            report_error("Chyba při kopírování (zapsaná délka != přečtené délce)");
            return false;
        }
        if (n < static_cast<size_t>(buffer.size())) return true;
        done += n;
        progress.tell(done);
    }
}

}  // namespace

int16_t copy_file(const char* source, const char* destination, const byte_progress& progress)
{
    if (!source || !destination) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // The copy is written beside the destination and takes its place only when whole, so a failed
    // copy leaves an existing destination as it was.
    fe_replacement names;
    if (!fe_replacement_names(destination, &names)) {
        REPORT_FAULT(kModule);
        return 0;
    }
    copy_buffer buffer;
    if (!buffer.data()) {
        report_out_of_memory();
        return 0;
    }
    stream_owner in(std::fopen(source, "rb"));
    if (!in.get()) {
        report_error_f("Nelze otevřít soubor %s", source);
        return 0;
    }
    stream_owner out(std::fopen(names.fresh, "wb"));
    if (!out.get()) {
        report_error_f("Nelze otevřít soubor %s", destination);
        return 0;
    }
    bool whole = copy_bytes(buffer, in.get(), out.get(), source, progress);
    // Bytes the runtime still held and could not write make the copy as short as a failed write.
    if (!out.close() && whole) {
        report_error("Chyba při kopírování (zapsaná délka != přečtené délce)");
        whole = false;
    }
    if (!whole) {
        std::remove(names.fresh);
        return 0;
    }
    if (!fe_replace(names.fresh, destination)) {
        report_error_f("Nelze otevřít soubor %s", destination);
        return 0;
    }
    return 1;
}
