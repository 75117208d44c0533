// Word cutting: takes keyword lines apart one blank-separated word at a time.
#pragma once
#include <cstddef>
#include <cstdint>

// Cuts the first word off line, in place. First the line is tidied: one line feed at its end
// goes, tabs become blanks, blanks at both ends go. An empty line answers 0 and leaves word as
// it was. Otherwise the word (cut silently at capacity characters) goes into word, the line keeps
// what follows it without the blanks between, and the answer is 1.
int16_t ssc_take_word(char* line, char* word, int capacity);
template <size_t N>
int16_t ssc_take_word(char* line, char (&word)[N])
{
    static_assert(N >= 2, "a word needs room");
    return ssc_take_word(line, word, static_cast<int>(N - 1));
}
