/*
 * Checks the zlib wrapper end to end through real files: unpacking fixture streams made at every
 * level, rejecting truncated, foreign and checksum-damaged streams, packing at each level and
 * reading the result back, and mapping result codes to texts. Each test runs in a fresh current
 * directory, so bare file names land there. Each test also gets one zip_decompressor, whose level
 * and chunk size carry over from case to case within that test. Failures are judged on three
 * sides: the return value, last_result(), and what the report sink captured. Stream errors leave
 * reporting to the caller, while file errors are reported by the file layer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/report.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"
#include "zip/zip_util.h"

namespace {

// Made by tests/fixtures/make_zip_fixtures.py with Python's zlib.
std::string fixture(const std::string& name) { return read_bytes(std::string(VEL_FIXTURES "/zip/") + name); }

class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_reports();
        content = fixture("CONTENT.BIN");
        // The fixture content must exceed sixteen default chunks of 1024 bytes, so every unpack
        // and pack crosses many chunk boundaries.
        ASSERT_GT(content.size(), 16384u);
    }

    temp_dir dir;
    zip_decompressor zip;
    std::string content;
};

TEST_F(ZipTest, ConstructedWithDefaultLevelAndChunk)
{
    EXPECT_EQ(zip.level(), -1);
    EXPECT_EQ(zip.chunk_size(), 1024);
    EXPECT_EQ(zip.last_result(), 0);
}

TEST_F(ZipTest, UnpacksStreamsOfEveryLevel)
{
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE(level);
        // Each LEVELn.Z packs the same CONTENT.BIN, so one expected output serves all ten levels.
        write_bytes("PACKED.Z", fixture("LEVEL" + std::to_string(level) + ".Z"));
        EXPECT_EQ(zip.decompress_file("PACKED.Z", "OUT.BIN"), 1);
        EXPECT_EQ(zip.last_result(), 0);
        EXPECT_EQ(read_bytes("OUT.BIN"), content);
    }
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(ZipTest, BytesAfterTheStreamAreIgnored)
{
    // Bytes after the zlib trailer still give success and result 0, so unpacking stops at the end
    // of the stream rather than at the end of the file.
    write_bytes("PACKED.Z", fixture("LEVEL6.Z") + "not part of the stream");
    EXPECT_EQ(zip.decompress_file("PACKED.Z", "OUT.BIN"), 1);
    EXPECT_EQ(zip.last_result(), 0);
    EXPECT_EQ(read_bytes("OUT.BIN"), content);
}

TEST_F(ZipTest, BadStreamsFailWithTheirResultAndLeaveNoOutput)
{
    const std::string good = fixture("LEVEL9.Z");
    std::string bad_check = good;
    // Flipping the lowest bit of the last byte damages the Adler-32 trailer while leaving the
    // deflate data intact.
    bad_check.back() ^= 1;
    struct stream_case {
        const char* what;
        std::string bytes;
        int result;
    };
    // The results are zlib's codes. -5 means the input ran out before the stream ended, so a
    // stream that stops early is not taken as finished. -3 means a bad header or checksum, and 2
    // means the stream asks for a preset dictionary.
    const stream_case cases[] = {
        {"empty file", "", -5},
        {"header only", good.substr(0, 2), -5},
        {"cut in the middle", good.substr(0, good.size() / 2), -5},
        {"checksum missing", good.substr(0, good.size() - 4), -5},
        {"not a zlib stream", "Toto není zlib.", -3},
        {"checksum wrong", bad_check, -3},
        {"preset dictionary", fixture("NEEDDICT.Z"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("PACKED.Z", c.bytes);
        EXPECT_EQ(zip.decompress_file("PACKED.Z", "OUT.BIN"), 0);
        EXPECT_EQ(zip.last_result(), c.result);
        EXPECT_FALSE(std::filesystem::exists("OUT.BIN"));
        // A file already in the output's place stays as it was.
        write_bytes("OUT.BIN", "old");
        // Running the same bad stream over an existing OUT.BIN shows that OUT.BIN is replaced only
        // on success, and that the OUT.BIN.$$$ file is gone afterwards either way.
        EXPECT_EQ(zip.decompress_file("PACKED.Z", "OUT.BIN"), 0);
        EXPECT_EQ(read_bytes("OUT.BIN"), "old");
        EXPECT_FALSE(std::filesystem::exists("OUT.BIN.$$$"));
        std::filesystem::remove("OUT.BIN");
    }
    // The caller reports the result text.
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(ZipTest, FileFailuresAreReportedByTheFileLayer)
{
    write_bytes("PACKED.Z", fixture("LEVEL1.Z"));
    struct file_case {
        const char* input;
        const char* output;
        const char* report;
    };
    const file_case cases[] = {
        {"MISSING.Z", "OUT.BIN", "Soubor MISSING.Z nelze otevřít"},
        // The output is written beside its place until it is whole; the report names that file.
        {"PACKED.Z", "NODIR/OUT.BIN", "Soubor NODIR/OUT.BIN.$$$ nelze otevřít"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        clear_reports();
        EXPECT_EQ(zip.decompress_file(c.input, c.output), 0);
        // -10 is the wrapper's own file-failure result; EveryResultHasItsText shows it shares its
        // text with zlib's -1.
        EXPECT_EQ(zip.last_result(), -10);
        ASSERT_EQ(captured_reports().size(), 1u);
        EXPECT_EQ(captured_reports()[0].text, c.report);
        EXPECT_FALSE(std::filesystem::exists(c.output));
    }
}

TEST_F(ZipTest, MissingPathIsAFault)
{
    // Empty paths are treated like null ones. Each pair is tried in both directions, but
    // last_result is checked only after unpacking.
    const char* const pairs[][2] = {{nullptr, "OUT.BIN"}, {"PACKED.Z", nullptr}, {"", "OUT.BIN"}, {"PACKED.Z", ""}};
    for (const auto& p : pairs) {
        clear_reports();
        EXPECT_EQ(zip.decompress_file(p[0], p[1]), 0);
        EXPECT_EQ(zip.last_result(), -10);
        EXPECT_TRUE(one_fault("..\\zip\\zip_util"));
        clear_reports();
        EXPECT_EQ(zip.compress_file(p[0], p[1]), 0);
        EXPECT_TRUE(one_fault("..\\zip\\zip_util"));
    }
}

TEST_F(ZipTest, LevelOutsideZlibsIsRefused)
{
    const int accepted[] = {-1, 0, 5, 9};
    for (int level : accepted) {
        EXPECT_EQ(zip.set_level(level), 1);
        EXPECT_EQ(zip.level(), level);
    }
    const int refused[] = {-2, 10};
    for (int level : refused) {
        clear_reports();
        EXPECT_EQ(zip.set_level(level), 0);
        // A refused level leaves the last accepted one in place, which is 9 from the loop above.
        EXPECT_EQ(zip.level(), 9);
        EXPECT_TRUE(one_fault("..\\zip\\zip_util"));
    }
    clear_reports();
    // A chunk size of zero is refused the same way, and the default 1024 stays.
    EXPECT_EQ(zip.set_chunk_size(0), 0);
    EXPECT_EQ(zip.chunk_size(), 1024);
    EXPECT_TRUE(one_fault("..\\zip\\zip_util"));
}

// The stream's header carries the level class (RFC 1950 FLEVEL), so it shows the level applied.
TEST_F(ZipTest, PackedAtEachLevelUnpacksToTheSameBytes)
{
    struct level_case {
        int level;
        unsigned char header_check;  // second header byte for a 32 KiB window
    };
    // The second byte holds FLEVEL in its top two bits and a check that makes the two header bytes
    // a multiple of 31: 0x78 0x9C is 30876 = 31 × 996. Levels 0 and 1 give class 0, levels 2 to 5
    // give class 1, level 6 and the default -1 give class 2, and levels 7 to 9 give class 3.
    const level_case cases[] = {
        {-1, 0x9C}, {0, 0x01}, {1, 0x01}, {2, 0x5E}, {5, 0x5E}, {6, 0x9C}, {7, 0xDA}, {9, 0xDA},
    };
    write_bytes("PLAIN.BIN", content);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The level stays set on the shared zip object, so each case sets its own before packing.
        ASSERT_EQ(zip.set_level(c.level), 1);
        EXPECT_EQ(zip.compress_file("PLAIN.BIN", "PACKED.Z"), 1);
        EXPECT_EQ(zip.last_result(), 0);
        const std::string packed = read_bytes("PACKED.Z");
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), c.header_check);
        EXPECT_EQ(zip.decompress_file("PACKED.Z", "OUT.BIN"), 1);
        EXPECT_EQ(read_bytes("OUT.BIN"), content);
    }
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(ZipTest, RoundTripOfAnEmptyFileAndOfTinyChunks)
{
    struct trip_case {
        const char* what;
        std::string plain;
        int32_t chunk;
    };
    // Chunk sizes of 1 and 7 force the pack and unpack loops through many partial chunks. The
    // empty case checks that an empty input still yields an output file, and that it is empty.
    const trip_case cases[] = {
        {"empty file", "", 1024},
        {"one byte chunks", content.substr(0, 3000), 1},
        {"odd chunks", content, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing OUT.BIN first lets the exists check prove that the empty case created it.
        std::filesystem::remove("OUT.BIN");
        write_bytes("PLAIN.BIN", c.plain);
        ASSERT_EQ(zip.set_chunk_size(c.chunk), 1);
        EXPECT_EQ(zip.compress_file("PLAIN.BIN", "PACKED.Z"), 1);
        EXPECT_EQ(zip.decompress_file("PACKED.Z", "OUT.BIN"), 1);
        EXPECT_TRUE(std::filesystem::exists("OUT.BIN"));
        EXPECT_EQ(read_bytes("OUT.BIN"), c.plain);
    }
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(ZipTest, EveryResultHasItsText)
{
    struct text_case {
        int result;
        const char* text;
    };
    // Codes with no text of their own, on either side of the known range, fall to the generic
    // unknown-error text.
    const text_case cases[] = {
        {0, "Komprese/dekomprese dat bez chyb"},
        {1, "Komprese/dekomprese dat - konec dat"},
        {2, "Komprese/dekomprese dat - MSG_zip_need_dict"},
        {-1, "Komprese/dekomprese dat - chyba při práci se soubory"},
        {-10, "Komprese/dekomprese dat - chyba při práci se soubory"},
        {-2, "Komprese/dekomprese dat - neočekávaný konec dat"},
        {-3, "Komprese/dekomprese dat - chyba ve vstupních datech"},
        {-4, "Komprese/dekomprese dat - málo paměti"},
        {-5, "Komprese/dekomprese dat - nepostačující buffer"},
        {-6, "Komprese/dekomprese dat - chybná verze dat"},
        {3, "Neznámá chyba při kompresi/dekompresi dat"},
        {-7, "Neznámá chyba při kompresi/dekompresi dat"},
        {-9, "Neznámá chyba při kompresi/dekompresi dat"},
        {-11, "Neznámá chyba při kompresi/dekompresi dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_STREQ(zip_result_text(c.result), c.text);
    }
}

}  // namespace
