#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/cz.h"
#include "tests/unit/uninst/fake_system.h"
#include "uninst/batch.h"

namespace {

// Where a character has a CP852 form, the byte is the one the support library's own
// Czech conversion gives; and no two characters share one.
TEST(batch_oem, agrees_with_the_czech_conversion_and_is_one_to_one)
{
    char czech[] = "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
    std::string converted = czech;
    cz_convert(cz_cp1250, cz_latin2, &converted[0]);
    for (size_t i = 0; czech[i]; ++i) {
        EXPECT_EQ(batch_oem_byte(static_cast<unsigned char>(czech[i])), static_cast<unsigned char>(converted[i]))
            << i;
    }
    std::vector<int> source_of(256, -1);
    for (int c = 1; c < 256; ++c) {
        const unsigned char o = batch_oem_byte(static_cast<unsigned char>(c));
        if (c < 0x80) {
            EXPECT_EQ(o, c);
        }
        if (!o) continue;
        EXPECT_EQ(source_of[o], -1) << c << " and " << source_of[o];
        source_of[o] = c;
    }
}

TEST(batch_path, converted_or_refused)
{
    struct {
        const char* path;
        int16_t ok;
        const char* expected;
    } cases[] = {
        {"C:\\Program Files\\VKD5", 1, "C:\\Program Files\\VKD5"},
        // Ž l u ť o u č k ý, k ů ň by the CP852 chart
        {"D:\\Žluťoučký kůň", 1, "D:\\\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5"},
        {"D:\\100%\\%PATH%", 1, "D:\\100%%\\%%PATH%%"},
        {"D:\\a\"b", 0, ""},
        {"D:\\a\r\nb", 0, ""},
        {"D:\\a\nb", 0, ""},
        {"D:\\a\tb", 0, ""},
        {"D:\\€", 0, ""},       // Windows-1250 0x80
        {"D:\\„Návrhy“", 0, ""},
        {"D:\\Straße", 1, "D:\\Stra\xE1" "e"},
    };
    for (const auto& c : cases) {
        char out[2 * 1024 + 1];
        EXPECT_EQ(batch_path(c.path, out, sizeof out), c.ok) << c.path;
        if (c.ok) {
            EXPECT_STREQ(out, c.expected) << c.path;
        }
    }
}

TEST(batch_path, doubling_must_fit)
{
    char out[6];
    EXPECT_EQ(batch_path("ab%cd", out, sizeof out), 0);
    EXPECT_EQ(batch_path("ab%c", out, sizeof out), 1);
    EXPECT_STREQ(out, "ab%%c");
}

// The executable's lines batch_tries times, the wait between them, then the label they leave by.
std::string tries(const std::string& attempt, const std::string& wait)
{
    std::string text;
    for (int i = 0; i < batch_tries; ++i) text += attempt + (i + 1 < batch_tries ? wait : "");
    return text + ":Gone\r\n";
}

struct batch_fixture : ::testing::Test {
    ulog log = ulog_make(nullptr, nullptr);
    std::unique_ptr<dirtab> dirs{new dirtab};
    batch_text text{nullptr, 0};
    batch_fixture() { dirtab_init(dirs.get()); }
    ~batch_fixture() override
    {
        dirtab_free(dirs.get());
        batch_free(&text);
        ulog_release(&log);
    }
    std::string make(const char* own_exe, const char* delay = nullptr)
    {
        EXPECT_EQ(batch_make(own_exe, delay, dirs.get(), &log, &text), 1);
        return std::string(text.bytes, static_cast<size_t>(text.length));
    }
};

TEST_F(batch_fixture, executable_loop_then_directories_longest_first_then_itself)
{
    for (const char* d : {"D:\\VKD5", "D:\\VKD5\\EXE", "D:\\VKD5\\Návrhy 100%", "D:\\VKD5\\a\"b", "D:\\VKD5\\ABC"})
        dirtab_add(dirs.get(), d);
    dirs->not_removable[1] = 1;  // flags do not matter here
    EXPECT_EQ(make("D:\\VKD5\\EXE\\VELREMOV.EXE"),
              tries("del \"D:\\VKD5\\EXE\\VELREMOV.EXE\"\r\n"
                    "if not exist \"D:\\VKD5\\EXE\\VELREMOV.EXE\" goto Gone\r\n",
                    "") +
              "rmdir \"D:\\VKD5\\N\xA0vrhy 100%%\"\r\n"
              "rmdir \"D:\\VKD5\\EXE\"\r\n"
              "rmdir \"D:\\VKD5\\ABC\"\r\n"
              "rmdir \"D:\\VKD5\"\r\n"
              "del \\~VKDRMV~.BAT\r\n");
    EXPECT_EQ(log_lines(log), (std::vector<std::string>{
                                  "Adresář D:\\VKD5\\Návrhy 100% bude pravděpodobně zrušen",
                                  "Adresář D:\\VKD5\\EXE bude pravděpodobně zrušen",
                                  "Adresář D:\\VKD5\\a\"b nelze zapsat do dávkového souboru",
                                  "Adresář D:\\VKD5\\ABC bude pravděpodobně zrušen",
                                  "Adresář D:\\VKD5 bude pravděpodobně zrušen",
                              }));
    EXPECT_EQ(dirtab_longest(dirs.get(), false), -1);
}

// The executable is tried a bounded number of times, a second apart when the system has a
// program that waits: one that never ends leaves the batch to go on and delete itself.
TEST_F(batch_fixture, a_bounded_wait_for_the_executable)
{
    const std::string tried = "del \"D:\\V\\VELREMOV.EXE\"\r\nif not exist \"D:\\V\\VELREMOV.EXE\" goto Gone\r\n";
    EXPECT_EQ(make("D:\\V\\VELREMOV.EXE", "C:\\WINDOWS\\system32\\ping.exe"),
              tries(tried, "\"C:\\WINDOWS\\system32\\ping.exe\" -n 2 127.0.0.1 >nul\r\n") + "del \\~VKDRMV~.BAT\r\n");
    batch_free(&text);
    // A waiting program that cannot be written there is left out, not run by another name.
    EXPECT_EQ(make("D:\\V\\VELREMOV.EXE", "C:\\a\"b\\ping.exe"), tries(tried, "") + "del \\~VKDRMV~.BAT\r\n");
}

TEST_F(batch_fixture, nothing_left_and_an_executable_it_cannot_name)
{
    EXPECT_EQ(make("D:\\€\\VELREMOV.EXE"), "del \\~VKDRMV~.BAT\r\n");
    EXPECT_EQ(log_lines(log), std::vector<std::string>{"Soubor D:\\€\\VELREMOV.EXE nelze zapsat do dávkového souboru"});
}

}  // namespace
