// The zlib wrapper: one packed file is one zlib stream holding one whole installed file.
#pragma once
#include <cstdint>

#include "common/progress.h"

// Last results: zlib's result codes (0 no error, 1 end of stream, 2 dictionary needed,
// -1 to -6 its errors) and this one for a failure of file handling.
constexpr int16_t zip_file_error = -10;

class zip_decompressor {
public:
    int16_t level() const { return level_; }
    // Accepts 0 to 9 and -1 (zlib's default); anything else is an internal fault and changes nothing.
    int16_t set_level(int level);
    int32_t chunk_size() const { return chunk_size_; }
    // The compressing side's reads and writes; at least 1, else an internal fault.
    int16_t set_chunk_size(int32_t size);
    int16_t last_result() const { return last_result_; }

    // Unpacks the zlib stream in input into output; bytes after the end of the stream are
    // ignored. 1 on success. Reads and writes as it goes, so memory does not grow with the file.
    // The output is written as "<output>.$$$" and takes its place only when whole: a failure
    // leaves no part of it and an existing output as it was. The file layer reports its own
    // failures, the caller shows zip_result_text of the last result. The progress is told the
    // bytes unpacked so far after every piece written.
    int16_t decompress_file(const char* input, const char* output, const byte_progress& progress = {});
    // Packs the whole of input into output as one zlib stream at the object's level; as above.
    int16_t compress_file(const char* input, const char* output);

private:
    int16_t level_ = -1;
    int32_t chunk_size_ = 1024;
    int16_t last_result_ = 0;
};

// The user's text for a last result; every one speaks of compression/decompression of data.
const char* zip_result_text(int result);
