#include "common/lines.h"

namespace {

constexpr int ctrl_z = 0x1A;

}  // namespace

int line_source::get()
{
    const int c = take();
    if (c == ctrl_z) {
        put_back(c);
        return EOF;
    }
    if (c != '\r' || !folds_cr_lf()) return c;
    const int next = take();
    if (next == '\n') return '\n';
    if (next != EOF) put_back(next);
    return '\r';
}

bool line_source::read_line(char* line, int max, line_end end)
{
    int n = 0;
    int c = EOF;
    // A CR LF pair is one LF by now, so a CR that ends a line has nothing after it to take.
    while (n < max && (c = get()) != EOF) {
        if (c == '\n' || (c == '\r' && end == line_end::cr_or_lf)) break;
        line[n++] = static_cast<char>(c);
    }
    line[n] = 0;
    return n > 0 || c != EOF;
}

bool memory_line_sink::write(const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\n') bytes_ += '\r';
        bytes_ += text[i];
    }
    return true;
}
