/*
 * Keeps the table of every system-configuration key and uses it twice. At static start-up
 * make_defaults walks co_keys and writes each row's default into a zeroed co_record, giving
 * co_defaults; system_config_record starts as a copy of it. co_apply_defaults walks the same table
 * against the store that system_config points at: each key found there is read into the record,
 * each missing key is written there from the record. Each row names its section, its key text, the
 * kind that picks the get and put functions, and the byte offset of its co_record field, which
 * field_offset ties to the kind at compile time.
 */
#include "common/co.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "common/report.h"
#include "common/st.h"
#include "swin/wco.h"
#include "swin/wco_values.h"

// Passed to REPORT_FAULT when co_apply_defaults is called with no store.
constexpr char kModule[] = "..\\common\\co";

namespace {

// How a key is read and written, and so the field that holds it.
enum class co_kind {
    // Each kind is handled by name in make_defaults and pass_key, so a new kind needs a case in
    // both switches, which would otherwise pass over its rows, and its own field_of
    // specialisation.
    path, extension, yesno, int16, int32, key, cursor, code_page, units,
    colour, draw_mode, real, real_pair, real_quad, real_double,
};

// field_of has no primary definition, so a kind without a specialisation cannot be named in a row.
template <co_kind K> struct field_of;
// Text fields are one char longer than the limit that make_defaults and pass_key hand to st_copy
// and to the store's text functions.
template <> struct field_of<co_kind::path> { using type = char[path_max + 1]; };
template <> struct field_of<co_kind::extension> { using type = char[co_extension_max + 1]; };
// yesno, key, cursor, code_page and units all share int16_t with int16, so make_defaults stores
// them alike; only the store functions chosen in pass_key tell them apart.
template <> struct field_of<co_kind::yesno> { using type = int16_t; };
template <> struct field_of<co_kind::int16> { using type = int16_t; };
template <> struct field_of<co_kind::int32> { using type = int32_t; };
template <> struct field_of<co_kind::key> { using type = int16_t; };
template <> struct field_of<co_kind::cursor> { using type = int16_t; };
template <> struct field_of<co_kind::code_page> { using type = int16_t; };
template <> struct field_of<co_kind::units> { using type = int16_t; };
// colour and draw_mode fields are single bytes, and their defaults are stored as uint8_t.
template <> struct field_of<co_kind::colour> { using type = uint8_t; };
template <> struct field_of<co_kind::draw_mode> { using type = uint8_t; };
template <> struct field_of<co_kind::real> { using type = float; };
// Pairs and quads are float arrays, laid out element after element; make_defaults steps through
// them sizeof(float) at a time and pass_value copies them whole.
template <> struct field_of<co_kind::real_pair> { using type = float[2]; };
template <> struct field_of<co_kind::real_quad> { using type = float[4]; };
template <> struct field_of<co_kind::real_double> { using type = double; };

// Passes the offset through, but only compiles when the member has the kind's type.
template <co_kind K>
constexpr size_t field_offset(typename field_of<K>::type co_record::*, size_t offset)
{
    return offset;
}

// One row of co_keys. section and key are the names used in the store; offset is the byte offset
// of the field in co_record; text is null on every non-text row; number holds up to four defaults,
// unused ones zero.
struct co_key {
    const char* section;
    const char* key;
    co_kind kind;
    size_t offset;
    const char* text;    // default of the text kinds
    double number[4];    // default of the others (pairs and quads use two and four)
    bool by_name;        // read and written with the operations that name the section
};

// Builds a co_key row. The field argument is used twice: as a member pointer, so field_offset
// checks its type, and in offsetof for the stored offset. Numbers not given in the braces are
// zero. Example: CO_VALUE(common, sound_on, yesno, yes) gives section CO_common, key "sound_on",
// kind yesno, no text, number {1, 0, 0, 0} and by_name false.
#define CO_ROW(section, key, field, kind, text, by_name, ...)                                 \
    {section, key, co_kind::kind,                                                             \
     field_offset<co_kind::kind>(&co_record::field, offsetof(co_record, field)), text,        \
     {__VA_ARGS__}, by_name}
// CO_TEXT, CO_VALUE and CO_VALUE_BY_NAME use the field's own name as the key text; CO_VALUE_AS
// gives the key separately, so one key name can live in two sections with two fields, as
// real_default_edit_boundary does in CO_edit and CO_pp.
#define CO_TEXT(section, field, kind, text) CO_ROW(section, #field, field, kind, text, false, 0)
#define CO_VALUE(section, field, kind, ...) \
    CO_ROW(section, #field, field, kind, nullptr, false, __VA_ARGS__)
#define CO_VALUE_AS(section, key, field, kind, ...) \
    CO_ROW(section, key, field, kind, nullptr, false, __VA_ARGS__)
#define CO_VALUE_BY_NAME(section, field, kind, ...) \
    CO_ROW(section, #field, field, kind, nullptr, true, __VA_ARGS__)

// Section names as passed to wco_select and to the _in functions. co_apply_defaults compares them
// by text, so rows of one section that are not next to each other, like the three parts of
// CO_common, bring a fresh select each time the section comes back.
constexpr char common[] = "CO_common";
constexpr char printer_output[] = "CO_printer_output";
constexpr char simulator[] = "CO_simulator";
constexpr char colors[] = "CO_colors";
constexpr char schematic[] = "CO_schematic";
constexpr char layout[] = "CO_layout";
constexpr char edit[] = "CO_edit";
constexpr char pp[] = "CO_pp";

// Codes of the store's named values.
constexpr int no = 0, yes = 1;
constexpr int black = 0, light_gray = 7, light_green = 10, light_magenta = 13, yellow = 14,
              white = 15;
constexpr int mode_replace = 0, mode_or = 2, mode_xor = 3;
// The key codes come from wco_key_small and wco_key_break, so the record holds keys in the store's
// own coding.
constexpr int key_q = wco_key_small('q'), key_w = wco_key_small('w'), key_break = wco_key_break;
constexpr int normal_cursor = 0, line_cursor = 1;
constexpr int code_page_when_used = 0;
constexpr int units_mm = 0;

// Every key in the order of the pass; a change of section selects the new one.
const co_key co_keys[] = {
    // CO_common, first part
    CO_TEXT(common, initial_directory, path, "."),
    CO_TEXT(common, default_design_name, path, "DESIGN"),
    CO_TEXT(common, default_design_extension, extension, "D32"),
    CO_TEXT(common, default_design_V3_extension, extension, "DES"),
    CO_TEXT(common, default_text_extension, extension, "TXT"),
    CO_VALUE(common, small_check_design_integrity, yesno, yes),
    CO_VALUE(common, check_design_file_integrity, yesno, yes),
    CO_VALUE(common, check_file_overwrite, yesno, yes),
    CO_TEXT(common, default_macro_extension, extension, "WMC"),
    CO_VALUE(common, macro_end_character, key, key_break),
    CO_TEXT(common, system_path, path, "\\VKD5\\"),
    CO_TEXT(common, system_default_design_name, path, "DEFAULT"),
    CO_VALUE(common, check_file_owerwrite, yesno, no),

    CO_TEXT(printer_output, default_prn_output_file, path, "*.T"),
    CO_TEXT(printer_output, default_pcf_file_name, path, "LASER300.PCF"),
    CO_TEXT(printer_output, default_pcf_extension, extension, "PCF"),
    CO_VALUE(printer_output, default_pcf_black_color, colour, light_gray),
    CO_VALUE(printer_output, default_pcf_first_color, colour, yellow),
    CO_VALUE(printer_output, real_printer_minimal_width, real, 0.2),
    CO_VALUE(printer_output, printer_disable_dot_line, yesno, no),
    CO_VALUE(printer_output, printer_disable_dash_line, yesno, no),
    CO_VALUE(printer_output, printer_dash_multiple, int16, 3),
    CO_VALUE(printer_output, printer_disable_dash_dot_line, yesno, no),
    CO_VALUE(printer_output, printer_dash_dot_multiple, int16, 8),

    CO_TEXT(simulator, default_model_library_path, path, "c:\\"),
    CO_TEXT(simulator, default_model_library_extension, extension, "MOD"),

    // CO_common, second part
    CO_VALUE(common, bg_dash_multiple, int16, 3),
    CO_VALUE(common, bg_dash_dot_multiple, int16, 8),
    CO_TEXT(common, default_pp_output_directory, path, ""),
    CO_TEXT(common, autosave_subpath, path, "AUTOSAVE"),
    CO_TEXT(common, autosave_subname, path, "-AUTOSAVE"),
    CO_VALUE(common, save_timeout, int16, 0),
    CO_VALUE(common, autopanning, yesno, no),
    CO_VALUE(common, cursor_type, cursor, normal_cursor),
    CO_VALUE(common, trace_cursor_type, cursor, line_cursor),
    CO_VALUE(common, move_trace_cursor, yesno, yes),
    CO_VALUE(common, percent_msg_window_size, int16, 10),
    CO_VALUE(common, percent_tbar_divider_position, int16, 500),
    CO_VALUE(common, scroll_with_redraw, yesno, yes),
    CO_VALUE(common, scroll_with_pour_polygon, yesno, no),
    CO_VALUE(common, no_bak_version, int16, 5),
    CO_VALUE(common, grid_dots_distance, int16, 5),
    CO_VALUE(common, sound_on, yesno, yes),
    CO_VALUE(common, output_code, code_page, code_page_when_used),
    CO_VALUE(common, cursor_delta, int16, 5),
    CO_VALUE(common, draw_close_polygon_segment, yesno, yes),
    CO_VALUE(common, show_temporary_character, key, key_q),
    CO_VALUE(common, show_distance_character, key, key_w),

    CO_VALUE(colors, draw_priority, draw_mode, mode_or),
    CO_VALUE(colors, bad_atom_color, colour, light_gray),
    CO_VALUE(colors, bad_atom_priority, draw_mode, mode_or),
    CO_VALUE(colors, flexi_color, colour, light_green),
    CO_VALUE(colors, flexi_priority, draw_mode, mode_xor),
    CO_VALUE(colors, select_color, colour, white),
    CO_VALUE(colors, select_priority, draw_mode, mode_replace),
    CO_VALUE(colors, erase_color, colour, black),
    CO_VALUE(colors, erase_priority, draw_mode, mode_replace),
    CO_VALUE(colors, schematic_hilight_color, colour, light_magenta),
    CO_VALUE(colors, schematic_hilight_priority, draw_mode, mode_replace),
    CO_VALUE(colors, layout_hilight_color, colour, yellow),
    CO_VALUE(colors, layout_hilight_priority, draw_mode, mode_replace),
    CO_VALUE(colors, trace_color, colour, yellow),
    CO_VALUE(colors, trace_priority, draw_mode, mode_replace),
    CO_VALUE(colors, dot_grid_color, colour, white),
    CO_VALUE(colors, dot_grid_priority, draw_mode, mode_xor),
    CO_VALUE(colors, line_grid_color, colour, white),
    CO_VALUE(colors, line_grid_priority, draw_mode, mode_xor),

    // CO_common, third part: these name their section in every get and put
    CO_VALUE_BY_NAME(common, enable_context_menu, yesno, yes),
    CO_VALUE_BY_NAME(common, context_menu_timeout, int32, 160),
    CO_VALUE_BY_NAME(common, dynamic_info_enable, yesno, yes),
    CO_VALUE_BY_NAME(common, dynamic_info_enable_ldoubleclick, yesno, yes),
    CO_VALUE_BY_NAME(common, dynamic_info_only_idle, yesno, yes),
    CO_VALUE_BY_NAME(common, dynamic_info_first_timeout, int32, 2000),
    CO_VALUE_BY_NAME(common, dynamic_info_next_timeout, int32, 4000),
    CO_VALUE_BY_NAME(common, rename_noname_at_close_window, yesno, yes),
    CO_VALUE_BY_NAME(common, rename_noname_at_save_design, yesno, yes),

    CO_VALUE(schematic, schematic_units, units, units_mm),
    CO_VALUE(schematic, schematic_resolution_mantisa, int16, 1),
    CO_VALUE(schematic, schematic_resolution_exponent, int16, -1),
    CO_VALUE(schematic, real_default_schematic_boundary, real_quad, 0.0, 0.0, 170.0, 120.0),
    CO_VALUE(schematic, real_default_symbolic_boundary, real_quad, 0.0, 0.0, 170.0, 120.0),
    CO_VALUE(schematic, schematic_primary_grid_on, yesno, yes),
    CO_VALUE(schematic, real_schematic_primary_grid_factor, real_pair, 3.0, 3.0),
    CO_VALUE(schematic, real_schematic_primary_grid_offset, real_pair, 0.0, 0.0),
    CO_VALUE(schematic, schematic_secondary_grid_on, yesno, yes),
    CO_VALUE(schematic, real_schematic_secondary_grid_factor, real_pair, 30.0, 30.0),
    CO_VALUE(schematic, real_schematic_secondary_grid_offset, real_pair, 0.0, 0.0),
    CO_TEXT(schematic, schema_default_library_path, path, "c:\\vkd\\lib"),
    CO_TEXT(schematic, schema_default_library_extension, extension, "S32"),
    CO_TEXT(schematic, schema_default_library_V3_extension, extension, "SDL"),
    CO_VALUE(schematic, schema_junction_square, yesno, no),
    CO_VALUE(schematic, real_schema_junction_radius, real, 1.0),
    CO_VALUE(schematic, real_schema_join_radius, real, 1.5),
    CO_VALUE(schematic, real_schema_port_name_size, real, 1.8),
    CO_VALUE(schematic, real_schema_port_width, real, 0.3),
    CO_VALUE(schematic, real_schema_add_x_port_name, real, 0.3),
    CO_VALUE(schematic, real_schema_add_y_port_name, real, 0.33),
    CO_VALUE(schematic, real_schema_add_non_port_name, real, 0.66),
    CO_VALUE(schematic, real_schema_port_power_radius, real, 1.0),
    CO_VALUE(schematic, real_symbol_default_port_size, real, 2.0),
    CO_VALUE(schematic, real_symbol_default_port_thick, real, 0.0),
    CO_VALUE(schematic, real_schema_size, real, 2.0),
    CO_VALUE(schematic, real_schema_thick, real, 0.0),
    CO_VALUE(schematic, real_schema_netname_cross, real, 1.0),
    CO_VALUE(schematic, real_schema_hot_point_radius, real, 1.0),
    CO_VALUE(schematic, real_schema_bus_width, real, 1.0),
    CO_VALUE(schematic, real_schema_busbit_text_size, real, 1.8),
    CO_VALUE(schematic, real_schema_reference_text_size, real, 2.0),
    CO_VALUE(schematic, real_schema_name_text_size, real, 1.8),
    CO_VALUE(schematic, real_schema_socle_text_size, real, 1.8),
    CO_VALUE(schematic, real_schema_value_text_size, real, 1.8),
    CO_VALUE(schematic, real_schema_model_text_size, real, 1.8),
    CO_VALUE(schematic, real_schema_pin_text_size, real, 1.8),
    CO_VALUE(schematic, real_schema_short_circuit_width, real, 3.0),
    CO_VALUE(schematic, real_schema_short_circuit_hight, real, 6.0),
    CO_VALUE(schematic, real_schema_mark_width, real, 3.0),
    CO_VALUE(schematic, real_schema_mark_hight, real, 6.0),
    CO_VALUE(schematic, real_schema_dot_step_size, real, 0.5),
    CO_VALUE(schematic, real_schema_pour_polygon_clearance, real, 0.4),
    CO_VALUE(schematic, real_schema_fill_distance, real, 1.0),
    CO_VALUE(schematic, real_schema_minimal_area, real, 1.0),
    CO_VALUE(schematic, schema_obmp_pixel_size_x, int32, 800),
    CO_VALUE(schematic, schema_obmp_pixel_size_y, int32, 600),
    CO_VALUE(schematic, schema_obmp_mm_size_x, real_double, 210.0),
    CO_VALUE(schematic, schema_obmp_mm_size_y, real_double, 297.0),
    CO_VALUE(schematic, schema_obmp_dpi_resolution, int32, 300),
    CO_VALUE(schematic, schema_obmp_color, yesno, no),
    CO_VALUE(schematic, schema_obmp_background, colour, white),
    CO_VALUE(schematic, real_schema_obmp_minimal_width, real, 0.0),
    CO_VALUE(schematic, schema_oemf_color_metafile, yesno, yes),
    CO_VALUE(schematic, schema_oemf_transparent, yesno, no),
    CO_VALUE(schematic, schema_oemf_background, colour, white),
    CO_VALUE(schematic, schema_oemf_foreground, colour, black),
    CO_VALUE(schematic, real_schema_oemf_minimal_width, real, 0.0),
    CO_VALUE(schematic, schema_update_block_by_reference, yesno, yes),
    CO_VALUE(schematic, schema_autochange_reference, yesno, yes),

    CO_VALUE(layout, layout_units, units, units_mm),
    CO_VALUE(layout, layout_resolution_mantisa, int16, 1),
    CO_VALUE(layout, layout_resolution_exponent, int16, -2),
    CO_VALUE(layout, real_default_layout_boundary, real_quad, 0.0, 0.0, 170.0, 120.0),
    CO_VALUE(layout, real_default_socle_boundary, real_quad, 0.0, 0.0, 80.0, 60.0),
    CO_VALUE(layout, layout_primary_grid_on, yesno, yes),
    CO_VALUE(layout, real_layout_primary_grid_factor, real_pair, 1.25, 1.25),
    CO_VALUE(layout, real_layout_primary_grid_offset, real_pair, 0.0, 0.0),
    CO_VALUE(layout, layout_secondary_grid_on, yesno, yes),
    CO_VALUE(layout, real_layout_secondary_grid_factor, real_pair, 10.0, 10.0),
    CO_VALUE(layout, real_layout_secondary_grid_offset, real_pair, 0.0, 0.0),
    CO_TEXT(layout, layout_default_library_path, path, "c:\\vkd\\lib"),
    CO_TEXT(layout, layout_default_library_extension, extension, "L32"),
    CO_TEXT(layout, layout_default_library_V3_extension, extension, "LDL"),
    CO_VALUE(layout, real_layout_join_radius, real, 1.5),
    CO_VALUE(layout, real_layout_size, real, 2.0),
    CO_VALUE(layout, real_layout_thick, real, 0.0),
    CO_VALUE(layout, real_layout_netname_cross, real, 2.0),
    CO_VALUE(layout, real_layout_hot_point_radius, real, 0.5),
    CO_VALUE(layout, real_layout_pin_text_size, real, 1.2),
    CO_VALUE(layout, real_layout_reference_text_size, real, 2.0),
    CO_VALUE(layout, real_layout_name_text_size, real, 1.8),
    CO_VALUE(layout, real_layout_socle_text_size, real, 1.8),
    CO_VALUE(layout, real_layout_value_text_size, real, 1.8),
    CO_VALUE(layout, real_layout_model_text_size, real, 1.8),
    CO_VALUE(layout, real_layout_mark_width, real, 3.0),
    CO_VALUE(layout, real_layout_mark_hight, real, 6.0),
    CO_VALUE(layout, real_layout_short_circuit_width, real, 2.5),
    CO_VALUE(layout, real_layout_dot_step_size, real, 0.5),
    CO_VALUE(layout, real_layout_maximal_clearance, real, 2.0),
    CO_VALUE(layout, real_layout_clearance, real, 0.3),
    CO_VALUE(layout, real_layout_pour_polygon_clearance, real, 0.4),
    CO_VALUE(layout, real_layout_fill_distance, real, 1.0),
    CO_VALUE(layout, real_layout_minimal_area, real, 1.0),
    CO_VALUE(layout, real_thermopoint_left, real, 1.5),
    CO_VALUE(layout, real_thermopoint_right, real, 1.5),
    CO_VALUE(layout, real_thermopoint_up, real, 1.5),
    CO_VALUE(layout, real_thermopoint_down, real, 1.5),
    CO_VALUE(layout, real_thermopoint_radius, real, 1.5),
    CO_VALUE(layout, real_place_point_radius, real, 1.2),
    CO_VALUE(layout, real_drsm_point_radius, real, 0.5),
    CO_VALUE(layout, independent_layout_socle, yesno, no),
    CO_VALUE(layout, layout_obmp_pixel_size_x, int32, 800),
    CO_VALUE(layout, layout_obmp_pixel_size_y, int32, 600),
    CO_VALUE(layout, layout_obmp_mm_size_x, real_double, 210.0),
    CO_VALUE(layout, layout_obmp_mm_size_y, real_double, 297.0),
    CO_VALUE(layout, layout_obmp_dpi_resolution, int32, 300),
    CO_VALUE(layout, layout_obmp_color, yesno, no),
    CO_VALUE(layout, layout_obmp_background, colour, white),
    CO_VALUE(layout, real_layout_obmp_minimal_width, real, 0.0),
    CO_VALUE(layout, layout_oemf_color_metafile, yesno, yes),
    CO_VALUE(layout, layout_oemf_transparent, yesno, no),
    CO_VALUE(layout, layout_oemf_background, colour, white),
    CO_VALUE(layout, layout_oemf_foreground, colour, black),
    CO_VALUE(layout, real_layout_oemf_minimal_width, real, 0.0),
    CO_VALUE(layout, layout_autochange_reference, yesno, yes),

    CO_VALUE(edit, edit_units, units, units_mm),
    CO_VALUE(edit, edit_resolution_mantisa, int16, 1),
    CO_VALUE(edit, edit_resolution_exponent, int16, -2),
    CO_VALUE(edit, real_default_edit_boundary, real_quad, 0.0, 0.0, 170.0, 120.0),
    CO_VALUE(edit, edit_primary_grid_on, yesno, yes),
    CO_VALUE(edit, real_edit_primary_grid_factor, real_pair, 1.25, 1.25),
    CO_VALUE(edit, real_edit_primary_grid_offset, real_pair, 0.0, 0.0),
    CO_VALUE(edit, edit_secondary_grid_on, yesno, yes),
    CO_VALUE(edit, real_edit_secondary_grid_factor, real_pair, 10.0, 10.0),
    CO_VALUE(edit, real_edit_secondary_grid_offset, real_pair, 0.0, 0.0),
    CO_TEXT(edit, edit_default_library_path, path, "c:\\VKD\\LIB\\"),
    CO_TEXT(edit, edit_default_library_extension, extension, "LDL"),
    CO_VALUE(edit, real_edit_thick, int32, 0),
    // Read a second time; the key then exists, so this changes nothing.
    CO_VALUE(edit, real_edit_thick, int32, 0),
    CO_VALUE(edit, real_edit_hot_point_radius, int32, 2),
    CO_VALUE(edit, real_edit_title_text_size, int32, 2),
    CO_VALUE(edit, real_edit_pour_polygon_clearance, real, 0.4),
    CO_VALUE(edit, real_edit_fill_distance, real, 1.0),
    CO_VALUE(edit, real_edit_minimal_area, real, 1.0),

    CO_VALUE_AS(pp, "real_default_edit_boundary", pp_real_default_edit_boundary, real_quad,
                0.0, 0.0, 600.0, 400.0),
};

#undef CO_ROW
#undef CO_TEXT
#undef CO_VALUE
#undef CO_VALUE_AS
#undef CO_VALUE_BY_NAME

// Raw address of the row's field inside the record; it matches the row's kind because field_offset
// only accepts an offset taken from a member of that kind's type.
char* field_at(co_record& record, const co_key& k)
{
    return reinterpret_cast<char*>(&record) + k.offset;
}

// Converts the double default to the field's type and copies its bytes in, so the write goes
// through a char pointer without casting it to T. Example: 0.2 becomes the float nearest 0.2,
// mode_or 2 becomes the byte 2, and -1 becomes the int16_t -1.
template <class T>
void store_number(char* field, double value)
{
    const T v = static_cast<T>(value);
    std::memcpy(field, &v, sizeof v);
}

co_record make_defaults()
{
    // Value-initialised, so any co_record member without a row starts at zero.
    co_record r{};
    // The record tag is not a row of the table and is set here, outside the table.
    st_copy(r.record_tag, "SYSTEM_CONFIG");
    // Rows are applied in table order; a field with two rows, as real_edit_thick, ends up with the
    // later row's default.
    for (const co_key& k : co_keys) {
        char* field = field_at(r, k);
        switch (k.kind) {
        case co_kind::path:
            // The limits are path_max for paths and co_extension_max for extensions, each one less
            // than the array size given in field_of.
            st_copy(field, k.text, path_max);
            break;
        case co_kind::extension:
            st_copy(field, k.text, co_extension_max);
            break;
        case co_kind::yesno:
        case co_kind::int16:
        case co_kind::key:
        case co_kind::cursor:
        case co_kind::code_page:
        case co_kind::units:
            // All int16_t kinds take only the first default; a yes default of 1 becomes the
            // int16_t 1.
            store_number<int16_t>(field, k.number[0]);
            break;
        case co_kind::colour:
        case co_kind::draw_mode:
            store_number<uint8_t>(field, k.number[0]);
            break;
        case co_kind::int32:
            store_number<int32_t>(field, k.number[0]);
            break;
        case co_kind::real:
            store_number<float>(field, k.number[0]);
            break;
        case co_kind::real_pair:
        case co_kind::real_quad:
            // Two floats for a pair and four for a quad, at successive float offsets: 0, 0, 170,
            // 120 fill the four floats of real_default_schematic_boundary in that order.
            for (int i = 0; i < (k.kind == co_kind::real_pair ? 2 : 4); ++i)
                store_number<float>(field + i * sizeof(float), k.number[i]);
            break;
        case co_kind::real_double:
            store_number<double>(field, k.number[0]);
            break;
        }
    }
    return r;
}

// One key of N values of type T. The value is read into a copy, so that a get that fails
// half-way (a pair or quad may already hold its first elements) leaves the record as it was.
// P is the put's value type: T itself or a pointer to the N values.
template <int N, class T, class P>
void pass_value(const co_key& k, char* field,
                int16_t (*get)(wco_store*, const char*, T*),
                int16_t (*get_in)(wco_store*, const char*, const char*, T*),
                int16_t (*put)(wco_store*, const char*, P),
                int16_t (*put_in)(wco_store*, const char*, const char*, P))
{
    T values[N];
    std::memcpy(values, field, sizeof values);
    // A nonzero result means the store held the key. by_name rows pass their section explicitly;
    // the others rely on the section that co_apply_defaults selected before this row.
    const int16_t read = k.by_name ? get_in(system_config, k.section, k.key, values)
                                   : get(system_config, k.key, values);
    // Only a get that succeeded writes the values into the record.
    if (read) {
        std::memcpy(field, values, sizeof values);
        return;
    }
    // The field is copied again because a failed get may have written into values; the put must
    // carry the record's own value, not a partial read.
    std::memcpy(values, field, sizeof values);
    P value;
    // A pointer P receives the array of N values, a value P receives values[0]; if constexpr keeps
    // the other branch out of each instantiation, where it would not compile.
    if constexpr (std::is_pointer_v<P>)
        value = values;
    else
        value = values[0];
    // The put's result is not checked, and the record keeps its value either way.
    if (k.by_name)
        put_in(system_config, k.section, k.key, value);
    else
        put(system_config, k.key, value);
}

// Text counterpart of pass_value: the get is given the field itself and the limit capacity, with
// no copy made first. When it returns 0 the field's text is written to the store, with the same
// choice between the plain and the _in functions.
void pass_text(const co_key& k, char* field, int capacity)
{
    const int16_t read = k.by_name
                             ? wco_get_text_in(system_config, k.section, k.key, field, capacity)
                             : wco_get_text(system_config, k.key, field, capacity);
    if (read) return;
    if (k.by_name)
        wco_put_text_in(system_config, k.section, k.key, field);
    else
        wco_put_text(system_config, k.key, field);
}

// Chooses the store functions for the row's kind. pass_value deduces T and P from them, and N is 2
// for pairs and 4 for quads, so its memcpy covers the whole array field.
void pass_key(const co_key& k, co_record& record)
{
    char* field = field_at(record, k);
    switch (k.kind) {
    // Paths and extensions take the same text pass, each with its own limit.
    case co_kind::path:
        pass_text(k, field, path_max);
        break;
    case co_kind::extension:
        pass_text(k, field, co_extension_max);
        break;
    case co_kind::yesno:
        // yesno rows are int16_t fields but go through the yes/no get and put rather than the
        // short ones.
        pass_value<1>(k, field, wco_get_yesno, wco_get_yesno_in, wco_put_yesno, wco_put_yesno_in);
        break;
    case co_kind::int16:
        pass_value<1>(k, field, wco_get_short, wco_get_short_in, wco_put_short, wco_put_short_in);
        break;
    case co_kind::int32:
        pass_value<1>(k, field, wco_get_int, wco_get_int_in, wco_put_int, wco_put_int_in);
        break;
    case co_kind::key:
        pass_value<1>(k, field, wco_get_key, wco_get_key_in, wco_put_key, wco_put_key_in);
        break;
    case co_kind::cursor:
        pass_value<1>(k, field, wco_get_cursor, wco_get_cursor_in, wco_put_cursor,
                      wco_put_cursor_in);
        break;
    case co_kind::code_page:
        pass_value<1>(k, field, wco_get_code_page, wco_get_code_page_in, wco_put_code_page,
                      wco_put_code_page_in);
        break;
    case co_kind::units:
        pass_value<1>(k, field, wco_get_units, wco_get_units_in, wco_put_units, wco_put_units_in);
        break;
    // colour and draw_mode go through their own functions onto single-byte fields.
    case co_kind::colour:
        pass_value<1>(k, field, wco_get_colour, wco_get_colour_in, wco_put_colour,
                      wco_put_colour_in);
        break;
    case co_kind::draw_mode:
        pass_value<1>(k, field, wco_get_draw_mode, wco_get_draw_mode_in, wco_put_draw_mode,
                      wco_put_draw_mode_in);
        break;
    case co_kind::real:
        pass_value<1>(k, field, wco_get_real, wco_get_real_in, wco_put_real, wco_put_real_in);
        break;
    // A pair or quad is one key in the store holding two or four numbers, not two or four keys.
    case co_kind::real_pair:
        pass_value<2>(k, field, wco_get_real_pair, wco_get_real_pair_in, wco_put_real_pair,
                      wco_put_real_pair_in);
        break;
    case co_kind::real_quad:
        pass_value<4>(k, field, wco_get_real_quad, wco_get_real_quad_in, wco_put_real_quad,
                      wco_put_real_quad_in);
        break;
    // double fields, such as the bitmap millimetre sizes, use the double functions, not the float
    // ones.
    case co_kind::real_double:
        pass_value<1>(k, field, wco_get_double, wco_get_double_in, wco_put_double,
                      wco_put_double_in);
        break;
    }
}

}  // namespace

// Built during static initialisation from the table. system_config_record is defined after it in
// the same file, so its copy sees the finished defaults.
const co_record co_defaults = make_defaults();
co_record system_config_record = co_defaults;

// Requires system_config to point at a store; without one it reports a fault, leaves the record
// untouched and returns 0. Otherwise it returns 1 whatever the single gets and puts did. On an
// empty store every key is missing, so every record value is written into the store; on a full
// store every key is read into the record.
int16_t co_apply_defaults(co_record& record)
{
    if (!system_config) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* current = nullptr;
    for (const co_key& k : co_keys) {
        // A select is issued on the first row and on each change of section text, so CO_common is
        // selected three times in one pass, once for each of its parts.
        if (!current || std::strcmp(current, k.section) != 0) {
            wco_select(system_config, k.section);
            current = k.section;
        }
        // by_name rows still run under the selected section, which for the third part of CO_common
        // is the same one they name.
        pass_key(k, record);
    }
    wco_select(system_config, nullptr);
    return 1;
}
