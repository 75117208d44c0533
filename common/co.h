// The suite's compiled-in configuration defaults and the pass that puts them into the store.
#pragma once
#include <cstdint>

#include "common/path.h"

// Each extension field is co_extension_max + 1 chars wide, so an extension of up to four
// characters fits with its terminating null. Changing this value changes the size and layout of
// co_record, and so of both co_defaults and system_config_record.
constexpr int co_extension_max = 4;    // text fields of file extensions

// Field names are the key names; the one key that two sections share carries the
// second section's prefix (pp_).
struct co_record {
    // Sits first in the record, so a dump of the record starts with this tag.
    char record_tag[20];   // marks the record in a memory dump; nothing reads it
    // Section CO_common
    char initial_directory[path_max + 1];
    char default_design_name[path_max + 1];
    char default_design_extension[co_extension_max + 1];
    char default_design_V3_extension[co_extension_max + 1];
    char default_text_extension[co_extension_max + 1];
    // Most integer settings are int16_t, which holds -32768 to 32767. The few int32_t fields, such
    // as the timeouts further down, have the wider range.
    int16_t small_check_design_integrity;
    int16_t check_design_file_integrity;
    int16_t check_file_overwrite;
    char default_macro_extension[co_extension_max + 1];
    int16_t macro_end_character;
    char system_path[path_max + 1];
    char system_default_design_name[path_max + 1];
    // This is a separate key from check_file_overwrite above and has its own value. Since field
    // names are key names, renaming either field changes which store key it is paired with.
    int16_t check_file_owerwrite;
    // Has a namesake in the printer section, printer_dash_multiple. The two are separate keys with
    // separate values, as are bg_dash_dot_multiple and printer_dash_dot_multiple.
    int16_t bg_dash_multiple;
    int16_t bg_dash_dot_multiple;
    char default_pp_output_directory[path_max + 1];
    char autosave_subpath[path_max + 1];
    char autosave_subname[path_max + 1];
    int16_t save_timeout;
    int16_t autopanning;
    int16_t cursor_type;
    int16_t trace_cursor_type;
    int16_t move_trace_cursor;
    int16_t percent_msg_window_size;
    int16_t percent_tbar_divider_position;
    int16_t scroll_with_redraw;
    int16_t scroll_with_pour_polygon;
    int16_t no_bak_version;
    int16_t grid_dots_distance;
    int16_t sound_on;
    int16_t output_code;
    int16_t cursor_delta;
    int16_t draw_close_polygon_segment;
    int16_t show_temporary_character;
    int16_t show_distance_character;
    int16_t enable_context_menu;
    // int32_t, so this timeout can go past the 32767 limit of the int16_t fields around it. The
    // same holds for dynamic_info_first_timeout and dynamic_info_next_timeout.
    int32_t context_menu_timeout;
    int16_t dynamic_info_enable;
    int16_t dynamic_info_enable_ldoubleclick;
    int16_t dynamic_info_only_idle;
    int32_t dynamic_info_first_timeout;
    int32_t dynamic_info_next_timeout;
    int16_t rename_noname_at_close_window;
    int16_t rename_noname_at_save_design;
    // Section CO_printer_output
    char default_prn_output_file[path_max + 1];
    char default_pcf_file_name[path_max + 1];
    char default_pcf_extension[co_extension_max + 1];
    // Colour and priority fields here and in the colors section are uint8_t, so each holds 0 to
    // 255.
    uint8_t default_pcf_black_color;
    uint8_t default_pcf_first_color;
    // float, as are the real_ fields of the schematic and layout sections.
    float real_printer_minimal_width;
    int16_t printer_disable_dot_line;
    int16_t printer_disable_dash_line;
    int16_t printer_dash_multiple;
    int16_t printer_disable_dash_dot_line;
    int16_t printer_dash_dot_multiple;
    // Section CO_simulator
    char default_model_library_path[path_max + 1];
    char default_model_library_extension[co_extension_max + 1];
    // Section CO_colors
    uint8_t draw_priority;
    uint8_t bad_atom_color;
    uint8_t bad_atom_priority;
    uint8_t flexi_color;
    uint8_t flexi_priority;
    uint8_t select_color;
    uint8_t select_priority;
    uint8_t erase_color;
    uint8_t erase_priority;
    uint8_t schematic_hilight_color;
    uint8_t schematic_hilight_priority;
    uint8_t layout_hilight_color;
    uint8_t layout_hilight_priority;
    uint8_t trace_color;
    uint8_t trace_priority;
    uint8_t dot_grid_color;
    uint8_t dot_grid_priority;
    uint8_t line_grid_color;
    uint8_t line_grid_priority;
    // Section CO_schematic
    int16_t schematic_units;
    int16_t schematic_resolution_mantisa;
    int16_t schematic_resolution_exponent;
    // Each boundary holds four floats, and each grid factor and offset holds two. The same shapes
    // repeat in the layout and edit sections, so a change to one array's length should be matched
    // there.
    float real_default_schematic_boundary[4];
    float real_default_symbolic_boundary[4];
    int16_t schematic_primary_grid_on;
    float real_schematic_primary_grid_factor[2];
    float real_schematic_primary_grid_offset[2];
    int16_t schematic_secondary_grid_on;
    float real_schematic_secondary_grid_factor[2];
    float real_schematic_secondary_grid_offset[2];
    char schema_default_library_path[path_max + 1];
    char schema_default_library_extension[co_extension_max + 1];
    char schema_default_library_V3_extension[co_extension_max + 1];
    int16_t schema_junction_square;
    float real_schema_junction_radius;
    float real_schema_join_radius;
    float real_schema_port_name_size;
    float real_schema_port_width;
    float real_schema_add_x_port_name;
    float real_schema_add_y_port_name;
    float real_schema_add_non_port_name;
    float real_schema_port_power_radius;
    float real_symbol_default_port_size;
    float real_symbol_default_port_thick;
    float real_schema_size;
    float real_schema_thick;
    float real_schema_netname_cross;
    float real_schema_hot_point_radius;
    float real_schema_bus_width;
    float real_schema_busbit_text_size;
    float real_schema_reference_text_size;
    float real_schema_name_text_size;
    float real_schema_socle_text_size;
    float real_schema_value_text_size;
    float real_schema_model_text_size;
    float real_schema_pin_text_size;
    float real_schema_short_circuit_width;
    float real_schema_short_circuit_hight;
    float real_schema_mark_width;
    float real_schema_mark_hight;
    float real_schema_dot_step_size;
    float real_schema_pour_polygon_clearance;
    float real_schema_fill_distance;
    float real_schema_minimal_area;
    // The obmp_ sizes come as an int32_t pixel pair followed by a double mm pair. These and their
    // layout copies are the only double fields in the record.
    int32_t schema_obmp_pixel_size_x;
    int32_t schema_obmp_pixel_size_y;
    double schema_obmp_mm_size_x;
    double schema_obmp_mm_size_y;
    int32_t schema_obmp_dpi_resolution;
    int16_t schema_obmp_color;
    uint8_t schema_obmp_background;
    float real_schema_obmp_minimal_width;
    int16_t schema_oemf_color_metafile;
    int16_t schema_oemf_transparent;
    uint8_t schema_oemf_background;
    uint8_t schema_oemf_foreground;
    float real_schema_oemf_minimal_width;
    int16_t schema_update_block_by_reference;
    int16_t schema_autochange_reference;
    // Section CO_layout
    int16_t layout_units;
    int16_t layout_resolution_mantisa;
    int16_t layout_resolution_exponent;
    float real_default_layout_boundary[4];
    float real_default_socle_boundary[4];
    int16_t layout_primary_grid_on;
    float real_layout_primary_grid_factor[2];
    float real_layout_primary_grid_offset[2];
    int16_t layout_secondary_grid_on;
    float real_layout_secondary_grid_factor[2];
    float real_layout_secondary_grid_offset[2];
    char layout_default_library_path[path_max + 1];
    char layout_default_library_extension[co_extension_max + 1];
    char layout_default_library_V3_extension[co_extension_max + 1];
    float real_layout_join_radius;
    float real_layout_size;
    float real_layout_thick;
    float real_layout_netname_cross;
    float real_layout_hot_point_radius;
    float real_layout_pin_text_size;
    float real_layout_reference_text_size;
    float real_layout_name_text_size;
    float real_layout_socle_text_size;
    float real_layout_value_text_size;
    float real_layout_model_text_size;
    float real_layout_mark_width;
    float real_layout_mark_hight;
    float real_layout_short_circuit_width;
    float real_layout_dot_step_size;
    float real_layout_maximal_clearance;
    float real_layout_clearance;
    float real_layout_pour_polygon_clearance;
    float real_layout_fill_distance;
    float real_layout_minimal_area;
    float real_thermopoint_left;
    float real_thermopoint_right;
    float real_thermopoint_up;
    float real_thermopoint_down;
    float real_thermopoint_radius;
    float real_place_point_radius;
    float real_drsm_point_radius;
    int16_t independent_layout_socle;
    int32_t layout_obmp_pixel_size_x;
    int32_t layout_obmp_pixel_size_y;
    double layout_obmp_mm_size_x;
    double layout_obmp_mm_size_y;
    int32_t layout_obmp_dpi_resolution;
    int16_t layout_obmp_color;
    uint8_t layout_obmp_background;
    float real_layout_obmp_minimal_width;
    int16_t layout_oemf_color_metafile;
    int16_t layout_oemf_transparent;
    uint8_t layout_oemf_background;
    uint8_t layout_oemf_foreground;
    float real_layout_oemf_minimal_width;
    int16_t layout_autochange_reference;
    // Section CO_edit
    int16_t edit_units;
    int16_t edit_resolution_mantisa;
    int16_t edit_resolution_exponent;
    float real_default_edit_boundary[4];
    int16_t edit_primary_grid_on;
    float real_edit_primary_grid_factor[2];
    float real_edit_primary_grid_offset[2];
    int16_t edit_secondary_grid_on;
    float real_edit_secondary_grid_factor[2];
    float real_edit_secondary_grid_offset[2];
    char edit_default_library_path[path_max + 1];
    char edit_default_library_extension[co_extension_max + 1];
    int32_t real_edit_thick;
    int32_t real_edit_hot_point_radius;
    int32_t real_edit_title_text_size;
    float real_edit_pour_polygon_clearance;
    float real_edit_fill_distance;
    float real_edit_minimal_area;
    // Section CO_pp
    float pp_real_default_edit_boundary[4];

    // Not a key: the installed programs' folder, set by the install step that writes
    // the configuration and read by the shortcut and registry steps after it.
    char program_directory[path_max + 1];
};

// The compiled-in defaults, and the process's record that starts as a copy of them.
extern const co_record co_defaults;
// Non-const, so this is the copy the program changes and can pass to co_apply_defaults, which
// takes a non-const record. co_defaults stays as compiled and can serve as the reference for the
// original values.
extern co_record system_config_record;

// Section by section: reads every key of the store into the record and puts the record's
// value where the key is missing or cannot be read as its kind; then selects no section.
// Works on the store system_config, which must exist (else an internal fault and 0).
int16_t co_apply_defaults(co_record& record);
