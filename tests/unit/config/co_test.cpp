/*
 * Checks co_apply_defaults, the pass that ties each field of a co_record to a key in the global
 * system_config store. Over an empty store it adds every key with its default text and leaves the
 * record equal to co_defaults. Over a filled store it parses readable texts into the record,
 * rewrites many unreadable ones to their default text and keeps keys it does not know. The fixture
 * points system_config at a store of its own and starts the record as a copy of co_defaults, so
 * each test begins empty. Results are checked through stored texts, written bytes and captured
 * reports.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "common/co.h"
#include "common/lines.h"
#include "swin/wco.h"
#include "swin/wco_text.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

// Each test gets its own store as system_config and a record holding the defaults.
class co_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        system_config = store.get();
        ASSERT_NE(system_config, nullptr);
        std::memcpy(&record, &co_defaults, sizeof record);
        // Reports left by earlier tests would otherwise be counted here by captured_reports and
        // captured_faults.
        clear_reports();
    }
    // Clears the global so it does not keep pointing at this fixture's store once the test is
    // over.
    void TearDown() override { system_config = nullptr; }

    // Owns the store that the tests reach through system_config.
    wco_owner store;

    std::string stored(const char* section, const char* key)
    {
        const char* text = nullptr;
        // A key the store lacks yields "<missing>". No expected text equals that, so a missing key
        // cannot be mistaken for an empty value such as default_pp_output_directory's.
        if (!wco_get_text_ref_in(system_config, section, key, &text)) return "<missing>";
        return text;
    }

    // Passed to each co_apply_defaults call; SetUp fills it from co_defaults.
    co_record record;
};

// Keys per section in the written file.
std::map<std::string, int> count_keys(const std::string& path)
{
    std::map<std::string, int> counts;
    std::ifstream in(path, std::ios::binary);
    std::string line, section;
    while (std::getline(in, line)) {
        // Saved lines end in CR LF and getline keeps the CR, so it is dropped before the prefix
        // and bracket checks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // For "BEGIN[CO_pp]" (12 characters), substr(6, 5) yields "CO_pp", leaving out the prefix
        // and the closing bracket. END clears the name, so lines between sections are not counted.
        if (line.rfind("BEGIN[", 0) == 0)
            section = line.substr(6, line.size() - 7);
        else if (line.rfind("END[", 0) == 0)
            section.clear();
        else if (!section.empty() && line.find('=') != std::string::npos)
            ++counts[section];
    }
    return counts;
}

TEST_F(co_test, empty_store_gets_the_whole_key_set)
{
    temp_dir dir;
    EXPECT_EQ(co_apply_defaults(record), 1);
    EXPECT_TRUE(captured_reports().empty());
    // A forced save writes the file whatever the store's modified state.
    ASSERT_EQ(wco_save_forced(system_config, dir.file("SYSTEM.WCO").c_str()), 1);

    // One entry per section the pass fills; a setting added to or dropped from the pass changes
    // one of these counts.
    const std::map<std::string, int> expected = {
        {"CO_common", 44}, {"CO_printer_output", 11}, {"CO_simulator", 2}, {"CO_colors", 19},
        {"CO_schematic", 60}, {"CO_layout", 56}, {"CO_edit", 18}, {"CO_pp", 1},
    };
    EXPECT_EQ(count_keys(dir.file("SYSTEM.WCO")), expected);
}

TEST_F(co_test, empty_store_gets_each_kind_in_its_text_form)
{
    ASSERT_EQ(co_apply_defaults(record), 1);
    struct expectation {
        const char* section;
        const char* key;
        const char* text;
    };
    // One key per kind of value: texts and paths, yes/no, key names, enum names, integers, reals
    // with six decimals, pairs split by a space, and four-number boundaries split by comma and
    // space. CO_edit and CO_pp share the key real_default_edit_boundary with different defaults,
    // so the section is part of each check.
    const expectation cases[] = {
        {"CO_common", "initial_directory", "."},
        {"CO_common", "system_path", "\\VKD5\\"},
        {"CO_common", "default_pp_output_directory", ""},
        {"CO_common", "default_design_V3_extension", "DES"},
        {"CO_common", "check_file_overwrite", "Ano"},
        {"CO_common", "check_file_owerwrite", "Ne"},
        {"CO_common", "macro_end_character", "Break"},
        {"CO_common", "show_temporary_character", "q"},
        {"CO_common", "trace_cursor_type", "LINE_CURSOR"},
        {"CO_common", "output_code", "Nastavení při použití"},
        {"CO_common", "percent_tbar_divider_position", "500"},
        {"CO_common", "dynamic_info_next_timeout", "4000"},
        {"CO_common", "rename_noname_at_save_design", "Ano"},
        {"CO_printer_output", "default_pcf_black_color", "světle šedá"},
        {"CO_printer_output", "real_printer_minimal_width", "0.200000"},
        {"CO_simulator", "default_model_library_path", "c:\\"},
        {"CO_colors", "draw_priority", "OR"},
        {"CO_colors", "flexi_priority", "XOR"},
        {"CO_colors", "select_priority", "REPLACE"},
        {"CO_colors", "schematic_hilight_color", "světle fialová"},
        {"CO_schematic", "schematic_resolution_exponent", "-1"},
        {"CO_schematic", "real_schema_add_y_port_name", "0.330000"},
        {"CO_schematic", "real_schematic_secondary_grid_factor", "30.000000 30.000000"},
        {"CO_schematic", "schema_obmp_mm_size_y", "297.000000"},
        {"CO_layout", "layout_units", "mm"},
        {"CO_layout", "real_default_socle_boundary", "0.000000, 0.000000, 80.000000, 60.000000"},
        {"CO_edit", "real_default_edit_boundary", "0.000000, 0.000000, 170.000000, 120.000000"},
        {"CO_edit", "real_edit_thick", "0"},
        {"CO_pp", "real_default_edit_boundary", "0.000000, 0.000000, 600.000000, 400.000000"},
    };
    // The streamed section and key name the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(stored(c.section, c.key), c.text) << c.section << " " << c.key;
}

// The bytes the store would write into a file.
std::string written(const wco_store* store)
{
    memory_line_sink out;
    EXPECT_EQ(wco_write(store, out), 1);
    return out.bytes();
}

// The texts the pass puts into an empty store read back as the compiled-in defaults: a record
// that starts empty, taken through the pass over that store, equals co_defaults byte for byte,
// and one that starts with other values in every byte takes them all from the store, which the
// pass then leaves as it was. (Which texts they are is the golden SYSTEM.WCO's business,
// checked through velinfo.)
TEST_F(co_test, empty_store_leaves_the_record_at_its_defaults)
{
    ASSERT_EQ(co_apply_defaults(record), 1);
    EXPECT_EQ(std::memcmp(&record, &co_defaults, sizeof record), 0);
    // These are the bytes of the store after the first pass; every later pass must leave the store
    // writing exactly these.
    const std::string defaults = written(system_config);
    static co_record fresh;
    for (int fill : {0x00, 0x5A}) {
        SCOPED_TRACE(fill);
        std::memset(&fresh, fill, sizeof fresh);
        std::memcpy(fresh.record_tag, co_defaults.record_tag, sizeof fresh.record_tag);  // nothing reads it
        ASSERT_EQ(co_apply_defaults(fresh), 1);
        EXPECT_TRUE(captured_reports().empty());
        EXPECT_EQ(written(system_config), defaults) << "a default text did not read back as its value";
        // A 0x00 or 0x5A fill gives none of these values, so they show that the fields were read
        // from the store.
        EXPECT_EQ(fresh.macro_end_character, 311);
        // The two boundaries share a key name in CO_pp and CO_edit; their third numbers, 600 and
        // 170, show that each section fed its own field.
        EXPECT_EQ(fresh.pp_real_default_edit_boundary[2], 600.0f);
        EXPECT_EQ(fresh.real_default_edit_boundary[2], 170.0f);
    }
    // Zero after their ends, the texts compare too.
    std::memset(&fresh, 0, sizeof fresh);
    std::memcpy(fresh.record_tag, co_defaults.record_tag, sizeof fresh.record_tag);
    ASSERT_EQ(co_apply_defaults(fresh), 1);
    EXPECT_EQ(std::memcmp(&fresh, &co_defaults, sizeof fresh), 0);
}

TEST_F(co_test, filled_store_keeps_readable_values_and_repairs_the_others)
{
    struct stored_value {
        const char* section;
        const char* key;
        const char* text;    // in the store before the pass
        const char* after;   // in the store after it
    };
    const stored_value cases[] = {
        {"CO_common", "sound_on", "Ne", "Ne"},
        {"CO_common", "default_design_extension", "ABCDEF", "ABCDEF"},
        {"CO_common", "macro_end_character", "F1", "F1"},
        {"CO_common", "context_menu_timeout", "300", "300"},
        {"CO_common", "dynamic_info_first_timeout", "soon", "2000"},
        {"CO_printer_output", "real_printer_minimal_width", "0.5", "0.5"},
        {"CO_printer_output", "printer_dash_multiple", "many", "3"},
        {"CO_colors", "select_color", "červená", "červená"},
        {"CO_colors", "flexi_priority", "nonsense", "nonsense"},
        {"CO_schematic", "real_schematic_primary_grid_factor", "2.5 x", "3.000000 3.000000"},
        {"CO_schematic", "real_default_schematic_boundary", "1, 2, 3",
         "0.000000, 0.000000, 170.000000, 120.000000"},
        {"CO_layout", "layout_default_library_path", "D:\\VKD5\\LLIB\\", "D:\\VKD5\\LLIB\\"},
        {"CO_layout", "layout_obmp_mm_size_x", "100", "100"},
        {"CO_edit", "real_edit_thick", "7", "7"},
        {"CO_pp", "real_default_edit_boundary", "1, 2, 3, 4", "1, 2, 3, 4"},
        {"CO_common", "not_a_setting", "kept", "kept"},
        {"CO_user", "own_key", "kept", "kept"},
    };
    // The texts go in before the pass, so it meets a filled store rather than an empty one.
    for (const auto& c : cases)
        ASSERT_EQ(wco_put_text_in(system_config, c.section, c.key, c.text), 1) << c.key;

    ASSERT_EQ(co_apply_defaults(record), 1);
    for (const auto& c : cases)
        EXPECT_EQ(stored(c.section, c.key), c.after) << c.section << " " << c.key;
    EXPECT_EQ(stored("CO_common", "autopanning"), "Ne");   // missing before: added
    EXPECT_TRUE(captured_reports().empty());

    EXPECT_EQ(record.sound_on, 0);
    EXPECT_STREQ(record.default_design_extension, "ABCD");   // the field holds four
    // The key name F1 read from the store becomes the code 66 in the record.
    EXPECT_EQ(record.macro_end_character, 66);
    EXPECT_EQ(record.context_menu_timeout, 300);
    EXPECT_EQ(record.dynamic_info_first_timeout, 2000);
    EXPECT_EQ(record.real_printer_minimal_width, 0.5f);
    EXPECT_EQ(record.printer_dash_multiple, 3);
    EXPECT_EQ(record.select_color, 4);
    // The store keeps "nonsense" unchanged while the record field ends at 0.
    EXPECT_EQ(record.flexi_priority, 0);
    // A pair that fails on its second number must not keep the first one.
    EXPECT_EQ(record.real_schematic_primary_grid_factor[0], 3.0f);
    EXPECT_EQ(record.real_schematic_primary_grid_factor[1], 3.0f);
    // "1, 2, 3" has one number too few, so the whole boundary takes the default 0, 0, 170, 120 in
    // both the store and the record; index 2 is 170.
    EXPECT_EQ(record.real_default_schematic_boundary[2], 170.0f);
    EXPECT_STREQ(record.layout_default_library_path, "D:\\VKD5\\LLIB\\");
    EXPECT_EQ(record.layout_obmp_mm_size_x, 100.0);
    EXPECT_EQ(record.real_edit_thick, 7);
    // Setting CO_pp's boundary changes only pp_real_default_edit_boundary; the CO_edit field keeps
    // its default 120.
    EXPECT_EQ(record.pp_real_default_edit_boundary[3], 4.0f);
    EXPECT_EQ(record.real_default_edit_boundary[3], 120.0f);
}

// These keys name their section in every get and put; they must behave like the others.
TEST_F(co_test, keys_named_with_their_section)
{
    struct named_key {
        const char* key;
        const char* fresh;      // after the pass over an empty store
        const char* readable;   // kept over a filled store
        const char* unreadable; // repaired to the default
    };
    // Rows with a null unreadable text get no bad text in the third round and are skipped when the
    // repairs are checked.
    const named_key cases[] = {
        {"enable_context_menu", "Ano", "Ne", nullptr},
        {"context_menu_timeout", "160", "200", "x"},
        {"dynamic_info_enable", "Ano", "Ne", nullptr},
        {"dynamic_info_enable_ldoubleclick", "Ano", "Ne", nullptr},
        {"dynamic_info_only_idle", "Ano", "Ne", nullptr},
        {"dynamic_info_first_timeout", "2000", "1", "-"},
        {"dynamic_info_next_timeout", "4000", "2", "x4"},
        {"rename_noname_at_close_window", "Ano", "Ne", nullptr},
        {"rename_noname_at_save_design", "Ano", "Ne", nullptr},
    };
    ASSERT_EQ(co_apply_defaults(record), 1);
    for (const auto& c : cases) EXPECT_EQ(stored("CO_common", c.key), c.fresh) << c.key;

    // Readable texts that differ from the fresh ones show that the second pass keeps them rather
    // than rewriting the defaults.
    for (const auto& c : cases) wco_put_text_in(system_config, "CO_common", c.key, c.readable);
    ASSERT_EQ(co_apply_defaults(record), 1);
    for (const auto& c : cases) EXPECT_EQ(stored("CO_common", c.key), c.readable) << c.key;
    EXPECT_EQ(record.enable_context_menu, 0);
    EXPECT_EQ(record.context_menu_timeout, 200);
    EXPECT_EQ(record.dynamic_info_next_timeout, 2);

    // Resets the record so the repair round starts from the defaults rather than from the values
    // read in the second round.
    std::memcpy(&record, &co_defaults, sizeof record);
    for (const auto& c : cases) {
        if (c.unreadable) wco_put_text_in(system_config, "CO_common", c.key, c.unreadable);
    }
    ASSERT_EQ(co_apply_defaults(record), 1);
    for (const auto& c : cases) {
        if (!c.unreadable) continue;
        // Each unreadable text, such as "x4" for dynamic_info_next_timeout, must be back at the
        // text an empty store got, here "4000".
        EXPECT_EQ(stored("CO_common", c.key), c.fresh) << c.key;
    }
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(co_test, no_section_is_current_afterwards)
{
    // A section is selected before the pass. The pass clears that selection instead of restoring
    // it, so a put without a section then fails with one fault.
    wco_select(system_config, "CO_user");
    ASSERT_EQ(co_apply_defaults(record), 1);
    EXPECT_EQ(wco_put_text(system_config, "k", "v"), 0);
    EXPECT_EQ(captured_faults(), 1);
}

TEST_F(co_test, without_a_store_it_reports_a_fault)
{
    // With no store, the pass returns 0 and reports one fault.
    system_config = nullptr;
    EXPECT_EQ(co_apply_defaults(record), 0);
    EXPECT_EQ(captured_faults(), 1);
}

}  // namespace
