/*
 * Checks the memory manager from common/mm in normal mode and in the debug mode that
 * debug_mode_start switches on with a "$m" argument. In debug mode each event is written to
 * MMBIN.MM as a 248-byte record, file statistics go to DATA.FI, and each block is wrapped in guard
 * words. The helpers read the records back by their byte offsets. The fixture captures what start
 * and end print to stdout. A test calls start, makes its allocations and calls end before reading
 * the log; TearDown ends any debug mode a test left on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "common/debug_mode.h"
#include "common/mm.h"
#include "common/report.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

// One event of "MMBIN.MM", decoded by its byte offsets.
struct event {
    // Two bytes at offset 0.
    int type;
    // Four bytes at offset 2; only the low 32 bits of the block address are stored.
    uint32_t address;
    // Four bytes at offset 6.
    int32_t size;
    // Four bytes at offset 10.
    int32_t sequence;
    // Zero-terminated at offset 14 in a 22-byte field.
    std::string module;
    // Two bytes at offset 36.
    int line;
    // Zero-terminated at offset 38 in a 210-byte field, which ends the record at 248.
    std::string context;
};

// Reads n bytes at `at` as little-endian, starting from the highest byte, so bytes 10 00 give 16.
uint32_t le(const std::string& b, size_t at, int n)
{
    uint32_t v = 0;
    // The unsigned char cast keeps bytes from 0x80 up from spreading sign bits into the value.
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A trailing partial record fails the size check, and the loop skips it.
std::vector<event> read_events()
{
    std::ifstream in("MMBIN.MM", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes.size() % 248, 0u);
    std::vector<event> events;
    for (size_t at = 0; at + 248 <= bytes.size(); at += 248) {
        // The module and the context are read through c_str, so each stops at its first zero byte.
        events.push_back({static_cast<int>(le(bytes, at, 2)), le(bytes, at + 2, 4),
                          static_cast<int32_t>(le(bytes, at + 6, 4)), static_cast<int32_t>(le(bytes, at + 10, 4)),
                          std::string(bytes.c_str() + at + 14), static_cast<int>(le(bytes, at + 36, 2)),
                          std::string(bytes.c_str() + at + 38)});
        // The module name and the context are zero-padded to their ends.
        EXPECT_EQ(bytes.substr(at + 14 + events.back().module.size(), 22 - events.back().module.size()),
                  std::string(22 - events.back().module.size(), '\0'));
        // The context field is 210 bytes long, so its padding runs to the end of the record.
        EXPECT_EQ(bytes.substr(at + 38 + events.back().context.size(), 210 - events.back().context.size()),
                  std::string(210 - events.back().context.size(), '\0'));
    }
    return events;
}

// Events store only the low 32 bits of an address, so test pointers are cut the same way before
// comparison.
uint32_t low32(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The message about a watched block shows its pointer, and this gives that pointer in %p form for
// the comparison.
std::string pointer_text(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// The message logged when a freed block's guards are found overwritten, whichever side was hit.
const char freed_damaged[] = "      Chyba! Uvolnovana pamet byla na zacatku nebo konci bloku prepsana";

class MmTest : public ::testing::Test {
protected:
    void SetUp() override { clear_reports(); }
    void TearDown() override
    {
        // Ends a debug mode left on, for example after a failed ASSERT, so that the next test
        // starts in normal mode.
        if (mm_debug_on()) end();
    }
    // argv points into the strings kept in args_, so those strings are held by the fixture.
    void start(std::vector<std::string> args)
    {
        args_ = std::move(args);
        std::vector<char*> argv;
        for (auto& a : args_) argv.push_back(a.data());
        // Captured so that console_ holds what start prints, such as the message when the log
        // cannot be created.
        testing::internal::CaptureStdout();
        debug_mode_start(static_cast<int>(argv.size()), argv.data());
        console_ = testing::internal::GetCapturedStdout();
    }
    // Returns what debug_mode_end prints.
    std::string end()
    {
        testing::internal::CaptureStdout();
        debug_mode_end();
        return testing::internal::GetCapturedStdout();
    }

    temp_dir dir;
    std::vector<std::string> args_;
    std::string console_;
};

TEST_F(MmTest, BadRequestsAreInternalFaults)
{
    // Sizes below one and zero or negative counts must each give null with one fault from
    // "..\\common\\mm".
    const std::pair<const char*, std::function<void*()>> cases[] = {
        {"alloc 0", [] { return MM_ALLOC(0); }},
        {"alloc -5", [] { return MM_ALLOC(-5); }},
        {"calloc count 0", [] { return MM_CALLOC(0, 4); }},
        {"calloc size 0", [] { return MM_CALLOC(4, 0); }},
        {"calloc count -1", [] { return MM_CALLOC(-1, 4); }},
        {"object 0", [] { return mm_alloc_object(0, __FILE__, __LINE__); }},
    };
    // The second pass repeats the cases in debug mode, which end closes below.
    for (bool debug : {false, true}) {
        if (debug) start({"velsetup", "$m"});
        for (const auto& c : cases) {
            SCOPED_TRACE(c.first);
            clear_reports();
            EXPECT_EQ(c.second(), nullptr);
            EXPECT_TRUE(one_fault("..\\common\\mm"));
        }
    }
    // After end, the log may hold only its start and end records.
    end();
    // Refused requests are not allocation events.
    for (const auto& e : read_events()) EXPECT_TRUE(e.type == mm_event_start || e.type == mm_event_end);
}

TEST_F(MmTest, BlocksInNormalMode)
{
    // 100 × 3 gives 300 bytes, and every one must be zero; mm_alloc_object also zero-fills.
    auto* zeroed = static_cast<unsigned char*>(MM_CALLOC(100, 3));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(std::count(zeroed, zeroed + 300, 0), 300);
    auto* object = static_cast<unsigned char*>(mm_alloc_object(64, __FILE__, __LINE__));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(std::count(object, object + 64, 0), 64);
    auto* plain = static_cast<char*>(MM_ALLOC(10));
    ASSERT_NE(plain, nullptr);
    std::memcpy(plain, "123456789", 10);
    mm_check_object(object, __FILE__, __LINE__);
    mm_free_object(object);
    MM_FREE(zeroed);
    MM_FREE(plain);
    // Freeing null is accepted with no report.
    MM_FREE(nullptr);
    // A product no heap can meet is a plain allocation failure.
    EXPECT_EQ(MM_CALLOC(LONG_MAX, LONG_MAX), nullptr);
#ifdef _WIN32
    // Only on Windows is this large plain request expected to fail.
    EXPECT_EQ(MM_ALLOC(0x7FFFFFF0), nullptr);
#endif
    EXPECT_TRUE(captured_reports().empty());
    // Normal mode never creates the event log.
    EXPECT_FALSE(std::filesystem::exists("MMBIN.MM"));
}

TEST_F(MmTest, SwitchedOnlyByDollarM)
{
    struct switch_case {
        std::vector<std::string> args;
        bool on;
    };
    // Only an argument after the program name that begins with "$m" or "$M" switches the mode on,
    // and "$M12" shows that text may follow.
    const switch_case cases[] = {
        {{"velsetup"}, false},
        {{"$m"}, false},  // the program name itself does not count
        {{"velsetup", "$x"}, false},
        {{"velsetup", "m"}, false},
        {{"velsetup", "x$m"}, false},
        {{"velsetup", "$m"}, true},
        {{"velsetup", "-r", "$M12"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        start(c.args);
        EXPECT_EQ(mm_debug_on(), c.on);
        EXPECT_EQ(std::filesystem::exists("MMBIN.MM"), c.on);
        EXPECT_EQ(std::filesystem::exists("DATA.FI"), c.on);
        // end is called only when the mode is on, and both files are removed so that the next
        // case's existence checks see only that case.
        if (c.on) end();
        std::filesystem::remove("MMBIN.MM");
        std::filesystem::remove("DATA.FI");
    }
}

TEST_F(MmTest, EventLogOfADamagedBlock)
{
    // The start and end records carry the whole command line joined by spaces as their context.
    start({"velsetup", "$m", "C:\\ZDROJ"});
    EXPECT_TRUE(console_.empty());
    auto* p = static_cast<unsigned char*>(MM_ALLOC(16));
    // __LINE__ - 1 is the line of the MM_ALLOC call, which the alloc event must record.
    const int alloc_line = __LINE__ - 1;
    ASSERT_NE(p, nullptr);
    // 100 guard words on each side, each holding the size.
    for (int i = 1; i <= 100; ++i) {
        uint32_t before, after;
        std::memcpy(&before, p - 4 * i, 4);
        std::memcpy(&after, p + 16 + 4 * (i - 1), 4);
        ASSERT_EQ(before, 16u);
        ASSERT_EQ(after, 16u);
    }
    // p[16] is the first byte of the first trailing guard word, so the free must log a damage
    // message after its own record.
    p[16] = 0x55;
    MM_FREE(p);
    const int free_line = __LINE__ - 1;
    EXPECT_EQ(end(),
              "Statistika otevrenych souboru : DATA.FI\n"
              "\nStatistika alokace pameti aktivni - spust program VEDE32.EXE !!!\n");
    EXPECT_FALSE(mm_debug_on());

    const auto events = read_events();
    // Start, alloc, free, message and end. The start has sequence 1, and the end carries the next
    // number after the last allocation.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, mm_event_start);
    EXPECT_EQ(events[0].context, "velsetup $m C:\\ZDROJ");
    EXPECT_EQ(events[0].sequence, 1);

    EXPECT_EQ(events[1].type, mm_event_alloc);
    EXPECT_EQ(events[1].address, low32(p));
    EXPECT_EQ(events[1].size, 16);
    EXPECT_EQ(events[1].sequence, 1);
    // The module is recorded by its base name, not by the full __FILE__ path.
    EXPECT_EQ(events[1].module, "mm_test.cpp");
    EXPECT_EQ(events[1].line, alloc_line);
    EXPECT_EQ(events[1].context, "");

    EXPECT_EQ(events[2].type, mm_event_free);
    EXPECT_EQ(events[2].address, low32(p));
    EXPECT_EQ(events[2].sequence, 1);
    EXPECT_EQ(events[2].line, free_line);

    EXPECT_EQ(events[3].type, mm_event_message);
    EXPECT_EQ(events[3].address, low32(p));
    EXPECT_EQ(events[3].context, freed_damaged);

    EXPECT_EQ(events[4].type, mm_event_end);
    EXPECT_EQ(events[4].sequence, 2);
    EXPECT_EQ(events[4].context, "velsetup $m C:\\ZDROJ");

    // DATA.FI is written with CR LF line ends.
    std::ifstream stats("DATA.FI", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stats), {}),
              "Statistika otevrenych souboru\r\nKonec statistiky otevrenych souboru\r\n");
}

TEST_F(MmTest, GuardsTellWhereABlockWasDamaged)
{
    const char start_msg[] = "      Chyba! Uvolnovana pamet byla na zacatku bloku prepsana";
    const char end_msg[] = "      Chyba! Uvolnovana pamet byla na konci bloku prepsana";
    struct damage_case {
        int offset;  // from the caller's address; 0 and 9 are the block's own bytes
        const char* check_message;
        bool free_message;
    };
    // Offsets 0 and 9 are the first and last bytes of the 10-byte block. Offsets -1 and -400 fall
    // in the 400 bytes of leading guards, and 10 and 409 fall in the trailing guards. A check
    // names the damaged side, while a free logs the message for either side.
    const damage_case cases[] = {
        {0, nullptr, false},   {9, nullptr, false},   {-1, start_msg, true},
        {-400, start_msg, true}, {10, end_msg, true}, {409, end_msg, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        start({"velsetup", "$m"});
        auto* p = static_cast<unsigned char*>(mm_alloc_object(10, __FILE__, __LINE__));
        ASSERT_NE(p, nullptr);
        // XOR with 0xFF always changes the byte.
        p[c.offset] ^= 0xFF;
        mm_check_object(p, __FILE__, __LINE__);
        mm_free_object(p);
        end();
        std::vector<int> types;
        std::vector<std::string> messages;
        for (const auto& e : read_events()) {
            types.push_back(e.type);
            if (e.type == mm_event_message) messages.push_back(e.context);
        }
        std::vector<int> expected_types = {mm_event_start, mm_event_alloc_object, mm_event_check_object};
        std::vector<std::string> expected_messages;
        if (c.check_message) {
            expected_types.push_back(mm_event_message);
            expected_messages.push_back(c.check_message);
        }
        expected_types.push_back(mm_event_free);
        if (c.free_message) {
            expected_types.push_back(mm_event_message);
            expected_messages.push_back(freed_damaged);
        }
        expected_types.push_back(mm_event_end);
        EXPECT_EQ(types, expected_types);
        EXPECT_EQ(messages, expected_messages);
    }
}

TEST_F(MmTest, WatchedBlockIsCheckedAtEveryLaterEvent)
{
    // "$m2" watches the second allocation, here the calloc with sequence 2.
    start({"velsetup", "$m2"});
    void* first = MM_ALLOC(8);
    auto* watched = static_cast<unsigned char*>(MM_CALLOC(2, 4));
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(std::count(watched, watched + 8, 0), 8);
    void* third = MM_ALLOC(8);  // nothing damaged yet
    // watched[8] is the first byte past the 8-byte block.
    watched[8] = 1;
    void* fourth = MM_ALLOC(8);
    MM_FREE(first);
    MM_FREE(third);
    MM_FREE(fourth);
    MM_FREE(watched);
    void* after = MM_ALLOC(8);  // freed blocks are no longer watched
    MM_FREE(after);
    end();

    const std::string watched_msg =
        "      Chyba! Pamet kontrolovaneho ukazatele " + pointer_text(watched) + " byla prepsana!";
    // Type, sequence number and, for messages, the text: each later event finds the watched block
    // damaged, and its own free finds it damaged as a freed block.
    using seen_event = std::tuple<int, int32_t, std::string>;
    // After the damage, each later event is followed by a message naming the watched block. That
    // holds for the fourth alloc and three frees, so there are four such messages. The watched
    // block's own free gets the freed-block message instead. From then on nothing is watched, and
    // the end carries sequence 6 after five allocations.
    std::vector<seen_event> seen;
    for (const auto& e : read_events()) {
        seen.emplace_back(e.type, e.sequence, e.type == mm_event_message ? e.context : "");
        if (e.type == mm_event_message) {
            // Message records carry the watched block's address and size 8, and their sequence is
            // 2, the watched block's number.
            EXPECT_EQ(e.address, low32(watched));
            EXPECT_EQ(e.size, 8);
        }
    }
    const std::vector<seen_event> expected = {
        {mm_event_start, 1, ""},
        {mm_event_alloc, 1, ""},
        {mm_event_calloc, 2, ""},
        {mm_event_alloc, 3, ""},
        {mm_event_alloc, 4, ""},
        {mm_event_message, 2, watched_msg},
        {mm_event_free, 1, ""},
        {mm_event_message, 2, watched_msg},
        {mm_event_free, 3, ""},
        {mm_event_message, 2, watched_msg},
        {mm_event_free, 4, ""},
        {mm_event_message, 2, watched_msg},
        {mm_event_free, 2, ""},
        {mm_event_message, 2, freed_damaged},
        {mm_event_alloc, 5, ""},
        {mm_event_free, 5, ""},
        {mm_event_end, 6, ""},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(MmTest, BlocksOutliveTheModeTheyWereMadeIn)
{
    // Made before the debug mode, freed in it; made in it, freed after it.
    void* plain = MM_ALLOC(32);
    // plain was made in normal mode, guarded in debug mode.
    start({"velsetup", "$m"});
    void* guarded = MM_ALLOC(32);
    MM_FREE(plain);
    end();
    // guarded is freed after the log is closed, so this free adds no record and no report.
    MM_FREE(guarded);
    void* later = MM_ALLOC(32);
    MM_FREE(later);

    const auto events = read_events();
    // Start, the alloc of guarded, the free of plain and the end; normal-mode blocks after end add
    // nothing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].type, mm_event_free);
    EXPECT_EQ(events[2].address, low32(plain));
    EXPECT_EQ(events[2].sequence, 0);  // not one of the debug mode's blocks
    EXPECT_EQ(events[3].type, mm_event_end);
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(MmTest, LogThatCannotBeCreatedLeavesTheModeOff)
{
    // A directory named MMBIN.MM keeps the log file from being created.
    std::filesystem::create_directory("MMBIN.MM");
    start({"velsetup", "$m"});
    EXPECT_EQ(console_, "Nelze otevrit soubor MMBIN.MM!");
    EXPECT_FALSE(mm_debug_on());
    // With the log refused, DATA.FI is not written either, and later allocations run in normal
    // mode.
    EXPECT_FALSE(std::filesystem::exists("DATA.FI"));
    void* p = MM_ALLOC(4);
    MM_FREE(p);
}

}  // namespace
