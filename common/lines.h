// Lines of text as the Windows runtime's text mode reads and writes them, from and to a file or
// a memory block. The one line reader of the library: the file layer and the configuration reader
// both read through it, so a parser reads a file and a memory block alike.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// What ends a line besides a line feed.
enum class line_end { lf, cr_or_lf };

class line_source {
public:
    line_source() = default;
    line_source(const line_source&) = delete;
    line_source& operator=(const line_source&) = delete;
    virtual ~line_source() = default;

    // One character as text mode gives it: CR LF as LF, Ctrl-Z ends the text and keeps ending it;
    // EOF at the end.
    int get();
    // At most max characters of one line, without its end, into line (max + 1 bytes); the rest of
    // a longer line comes as the next line. False at the end of the text, when nothing was read.
    bool read_line(char* line, int max, line_end end);

protected:
    // The bytes underneath; put_back returns the byte just taken.
    virtual int take() = 0;
    virtual void put_back(int c) = 0;
    // False where the runtime's text mode has already turned CR LF into LF.
    virtual bool folds_cr_lf() const { return true; }
};

// A stream that the file layer opened for reading text: binary underneath outside Windows, where
// this source does the runtime's translation.
class stream_line_source : public line_source {
public:
    explicit stream_line_source(std::FILE* stream) : stream_(stream) {}

protected:
    int take() override { return std::getc(stream_); }
    void put_back(int c) override { std::ungetc(c, stream_); }
#ifdef _WIN32
    bool folds_cr_lf() const override { return false; }
#endif

private:
    std::FILE* stream_;
};

// The bytes of a file held in memory.
class memory_line_source : public line_source {
public:
    memory_line_source(const void* data, size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(size)
    {
    }

protected:
    int take() override { return at_ < size_ ? data_[at_++] : EOF; }
    void put_back(int c) override
    {
        if (c != EOF && at_ > 0) --at_;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

class line_sink {
public:
    line_sink() = default;
    line_sink(const line_sink&) = delete;
    line_sink& operator=(const line_sink&) = delete;
    virtual ~line_sink() = default;
    // Text whose lines end in LF; false when it could not be written whole (the sink has reported).
    virtual bool write(const char* text, size_t n) = 0;
};

// Collects the bytes a text-mode file would receive: each LF as CR LF.
class memory_line_sink : public line_sink {
public:
    bool write(const char* text, size_t n) override;
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};
