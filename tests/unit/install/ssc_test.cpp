/*
 * Checks ssc_take_word, which moves the first word of a line into a buffer and leaves the line
 * holding the rest. The blanks and tabs around the word and one final line feed are removed. The
 * word is cut at an optional room, and a null line, a null word or a room of 0 is a fault.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pack/ssc.h"
#include "tests/unit/report_capture.h"

namespace {

TEST(Ssc, TakeWordCutsTheFirstWordAndTheBlanksAfterIt)
{
    struct word_case {
        const char* line;
        int16_t answer;
        const char* word;  // "(old)" when the word is left as it was
        const char* rest;
    };
    // A tab inside the rest becomes a blank, as the third case shows, while runs of blanks stay. A
    // carriage return is kept. A line with no word answers 0, leaves word unchanged and empties
    // the line. "DISK:1" is one word, which is why the label reader rejects it.
    const word_case cases[] = {
        {"DISK: 1\n", 1, "DISK:", "1"},
        {"\t USER:\t  Firma  s.r.o. \t", 1, "USER:", "Firma  s.r.o."},
        {"USER:\tFirma\ts.r.o.", 1, "USER:", "Firma s.r.o."},
        {"DISK:1", 1, "DISK:1", ""},
        {"jedno", 1, "jedno", ""},
        {"  žluťoučký kůň ", 1, "žluťoučký", "kůň"},
        // Only one line feed goes; what is left of the line is a word like any other.
        {"a\n\n", 1, "a\n", ""},
        {"DISK: 1\r", 1, "DISK:", "1\r"},
        {"", 0, "(old)", ""},
        {" \t \n", 0, "(old)", ""},
        {"\n", 0, "(old)", ""},
    };
    for (const word_case& c : cases) {
        SCOPED_TRACE(c.line);
        char line[100];
        std::strcpy(line, c.line);
        char word[100] = "(old)";
        EXPECT_EQ(ssc_take_word(line, word), c.answer);
        EXPECT_STREQ(word, c.word);
        EXPECT_STREQ(line, c.rest);
    }
}

TEST(Ssc, TakeWordCutsAWordLongerThanItsRoomAndWritesNothingPast)
{
    char line[] = "ABCDEFGH zbytek";
    char word[12];
    std::memset(word, '#', sizeof word);
    // Room 4 keeps four characters and puts the terminator in word[4]; the bytes from word[5] on
    // stay '#'. The cut-off EFGH leaves the line along with the word.
    EXPECT_EQ(ssc_take_word(line, word, 4), 1);
    EXPECT_STREQ(word, "ABCD");
    EXPECT_EQ(std::string(word + 5, sizeof word - 5), std::string(sizeof word - 5, '#'));
    EXPECT_STREQ(line, "zbytek");
}

TEST(Ssc, TakeWordWithoutLineOrWordIsAFault)
{
    char line[] = "a b";
    char word[8];
    clear_reports();
    EXPECT_EQ(ssc_take_word(nullptr, word, 7), 0);
    EXPECT_TRUE(one_fault("..\\pack\\ssc"));
    clear_reports();
    EXPECT_EQ(ssc_take_word(line, nullptr, 7), 0);
    EXPECT_TRUE(one_fault("..\\pack\\ssc"));
    clear_reports();
    // A room of 0 is a fault just as the null arguments are, and the line is left as it was.
    EXPECT_EQ(ssc_take_word(line, word, 0), 0);
    EXPECT_TRUE(one_fault("..\\pack\\ssc"));
    EXPECT_STREQ(line, "a b");
}

}  // namespace
