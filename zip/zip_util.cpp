#include "zip/zip_util.h"

#include <zlib.h>

#include "common/fe.h"
#include "common/file.h"
#include "common/mm.h"
#include "common/report.h"

namespace {

constexpr char kModule[] = "..\\zip\\zip_util";

// Unpacking reads and writes in pieces of this size: memory stays the same for any file.
constexpr long unpack_chunk = 16384;

// A block of the memory manager, freed with its owner.
class block {
public:
    explicit block(long size) : data_(static_cast<unsigned char*>(MM_ALLOC(size))) {}
    ~block() { MM_FREE(data_); }
    block(const block&) = delete;
    block& operator=(const block&) = delete;
    unsigned char* data() const { return data_; }

private:
    unsigned char* data_;
};

// A z_stream set up by init; the destructor ends it on every way out.
class inflate_stream {
public:
    ~inflate_stream()
    {
        if (started_) inflateEnd(&z);
    }
    int init()
    {
        const int r = inflateInit(&z);
        started_ = r == Z_OK;
        return r;
    }
    int end()
    {
        started_ = false;
        return inflateEnd(&z);
    }
    z_stream z{};

private:
    bool started_ = false;
};

class deflate_stream {
public:
    ~deflate_stream()
    {
        if (started_) deflateEnd(&z);
    }
    int init(int level)
    {
        const int r = deflateInit(&z, level);
        started_ = r == Z_OK;
        return r;
    }
    int end()
    {
        started_ = false;
        return deflateEnd(&z);
    }
    z_stream z{};

private:
    bool started_ = false;
};

// The input read in pieces and the output written as it comes, through the file layer, which
// reports its own failures. The output is removed unless finish succeeded.
class file_pair {
public:
    ~file_pair()
    {
        if (in_) file_release(&in_);
        if (out_) {
            if (out_->stream) file_close(out_, 1);
            file_release(&out_);
        }
    }
    file_pair() = default;
    file_pair(const file_pair&) = delete;
    file_pair& operator=(const file_pair&) = delete;

    bool open(const char* input, const char* output)
    {
        if (!file_create(&in_, input) || !file_open(in_, file_read_binary)) return false;
        const int32_t size = file_size(in_);
        if (size < 0 || !file_seek(in_, 0)) return false;
        remaining_ = size;
        // The output is written beside its place and takes it only when whole.
        if (!fe_replacement_names(output, &names_)) return false;
        output_ = output;
        return file_create(&out_, names_.fresh) && file_open(out_, file_write_binary);
    }
    // Bytes read, 0 at the end of the input, -1 on failure.
    long read(unsigned char* buffer, long capacity)
    {
        const long n = remaining_ < capacity ? remaining_ : capacity;
        if (n == 0) return 0;
        if (!file_read(in_, buffer, n)) return -1;
        remaining_ -= n;
        return n;
    }
    bool at_end() const { return remaining_ == 0; }
    bool write(const unsigned char* buffer, long n) { return n == 0 || file_write(out_, buffer, n); }
    // Closes the output; data that never reached the disk is a failed write, and the file goes.
    bool finish()
    {
        if (!file_close(out_, 0)) {
            fe_delete(names_.fresh);
            return false;
        }
        return fe_replace(names_.fresh, output_) != 0;
    }

private:
    file_handle* in_ = nullptr;
    file_handle* out_ = nullptr;
    long remaining_ = 0;
    fe_replacement names_;
    const char* output_ = nullptr;
};

bool paths_given(const char* input, const char* output)
{
    if (!input || !output || !*input || !*output) {
        REPORT_FAULT(kModule);
        return false;
    }
    return true;
}

int unpack(const char* input, const char* output, const byte_progress& progress)
{
    block in(unpack_chunk), out(unpack_chunk);
    if (!in.data() || !out.data()) return Z_MEM_ERROR;
    file_pair files;
    if (!files.open(input, output)) return zip_file_error;
    inflate_stream s;
    int r = s.init();
    if (r != Z_OK) return r;
    do {
        const long n = files.read(in.data(), unpack_chunk);
        if (n < 0) return zip_file_error;
        // All input used and the stream not at its end: the stream was cut short.
        if (n == 0) return Z_BUF_ERROR;
        s.z.next_in = in.data();
        s.z.avail_in = static_cast<uInt>(n);
        // Until inflate leaves output room, it has more to give for this input.
        do {
            s.z.next_out = out.data();
            s.z.avail_out = static_cast<uInt>(unpack_chunk);
            r = inflate(&s.z, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that this input gave nothing more; the next piece may.
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) return r;
            if (!files.write(out.data(), unpack_chunk - static_cast<long>(s.z.avail_out))) return zip_file_error;
            progress.tell(s.z.total_out);
        } while (s.z.avail_out == 0 && r != Z_STREAM_END);
    } while (r != Z_STREAM_END);
    r = s.end();
    if (r != Z_OK) return r;
    return files.finish() ? Z_OK : zip_file_error;
}

int pack(const char* input, const char* output, int level, long chunk)
{
    block in(chunk), out(chunk);
    if (!in.data() || !out.data()) return Z_MEM_ERROR;
    file_pair files;
    if (!files.open(input, output)) return zip_file_error;
    deflate_stream s;
    int r = s.init(level);
    if (r != Z_OK) return r;
    int flush;
    do {
        const long n = files.read(in.data(), chunk);
        if (n < 0) return zip_file_error;
        flush = files.at_end() ? Z_FINISH : Z_NO_FLUSH;
        s.z.next_in = in.data();
        s.z.avail_in = static_cast<uInt>(n);
        do {
            s.z.next_out = out.data();
            s.z.avail_out = static_cast<uInt>(chunk);
            r = deflate(&s.z, flush);
            if (r == Z_STREAM_ERROR) return r;
            if (!files.write(out.data(), chunk - static_cast<long>(s.z.avail_out))) return zip_file_error;
        } while (s.z.avail_out == 0);
    } while (flush != Z_FINISH);
    if (r != Z_STREAM_END) return r;
    r = s.end();
    if (r != Z_OK) return r;
    return files.finish() ? Z_OK : zip_file_error;
}

}  // namespace

int16_t zip_decompressor::set_level(int level)
{
    if (level < -1 || level > 9) {
        REPORT_FAULT(kModule);
        return 0;
    }
    level_ = static_cast<int16_t>(level);
    return 1;
}

int16_t zip_decompressor::set_chunk_size(int32_t size)
{
    if (size < 1) {
        REPORT_FAULT(kModule);
        return 0;
    }
    chunk_size_ = size;
    return 1;
}

int16_t zip_decompressor::decompress_file(const char* input, const char* output, const byte_progress& progress)
{
    last_result_ =
        paths_given(input, output) ? static_cast<int16_t>(unpack(input, output, progress)) : zip_file_error;
    return last_result_ == Z_OK;
}

int16_t zip_decompressor::compress_file(const char* input, const char* output)
{
    last_result_ =
        paths_given(input, output) ? static_cast<int16_t>(pack(input, output, level_, chunk_size_)) : zip_file_error;
    return last_result_ == Z_OK;
}

const char* zip_result_text(int result)
{
    switch (result) {
    case Z_OK: return "Komprese/dekomprese dat bez chyb";
    case Z_STREAM_END: return "Komprese/dekomprese dat - konec dat";
    case Z_NEED_DICT: return "Komprese/dekomprese dat - MSG_zip_need_dict";
    case Z_ERRNO:
    case zip_file_error: return "Komprese/dekomprese dat - chyba při práci se soubory";
    case Z_STREAM_ERROR: return "Komprese/dekomprese dat - neočekávaný konec dat";
    case Z_DATA_ERROR: return "Komprese/dekomprese dat - chyba ve vstupních datech";
    case Z_MEM_ERROR: return "Komprese/dekomprese dat - málo paměti";
    case Z_BUF_ERROR: return "Komprese/dekomprese dat - nepostačující buffer";
    case Z_VERSION_ERROR: return "Komprese/dekomprese dat - chybná verze dat";
    default: return "Neznámá chyba při kompresi/dekompresi dat";
    }
}
