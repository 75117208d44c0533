// The install sequence: one run of ordered steps from the installer window's choices to an
// installed tree, its configuration and its uninstall list. Each step reports its own problem
// and returns 1 on success, 0 on failure; the first failure ends the run.
#pragma once
#include <cstdint>

#include "common/progress.h"
#include "common/version.h"
#include "inst/ifl.h"

// What the engine writes into the installer window: its four text lines (items 18 to 21).
class inst_text_lines {
public:
    inst_text_lines() = default;
    inst_text_lines(const inst_text_lines&) = delete;
    inst_text_lines& operator=(const inst_text_lines&) = delete;
    virtual ~inst_text_lines() = default;
    // line 0..3; the text as it is (Windows-1250).
    virtual void set_line(int line, const char* text) = 0;
};

// Item ids of the four text lines in the installer window.
constexpr int inst_first_line_item = 18;
constexpr int inst_line_count = 4;

// Remembers the window; null is an internal fault and fails.
int16_t inst_attach_window(inst_text_lines* window);
// Forgets the window (and the request it owned) when it is the attached one: the window is
// going away.
void inst_detach_window(const inst_text_lines* window);
// Sets the abort flag; the next poll point asks whether to stop. Returns 1.
int16_t inst_request_abort();
// The answer to the abort question since the last request: 1 stop, 0 go on, -1 not asked yet.
int16_t inst_abort_answer();
// Runs the whole sequence over the request; 1 when every step succeeded.
int16_t inst_run(install_request* request);
// True while inst_run is under way (the window must not go away under it).
bool inst_running();
// Dispatches waiting messages, then asks "Přerušit instalaci ?" if the abort flag is set;
// 1 when the user confirmed that the installation is to stop.
int16_t inst_poll_abort();
int16_t inst_show_welcome();
int16_t inst_show_success();
int16_t inst_show_entry();
int16_t inst_clear_lines();

// Which step ended the last run: none when it succeeded (or none has run), the removal of the
// previous installation, or another step.
enum class inst_failure : int16_t { none, previous_installation, other };
inst_failure inst_last_failure();

// Set when the user took over the previous installation's configuration; never cleared.
bool inst_config_taken_over();

// The steps, in the order the run calls them; they work on the current request.
int16_t inst_check_source();
int16_t inst_remove_previous();
int16_t inst_check_target();
int16_t inst_copy_base_files();
int16_t inst_make_dirs();
int16_t inst_clear_existing();
int16_t inst_check_space();
int16_t inst_transfer_all();
// Unpacks the packed medium file straight into place (under a temporary name until whole);
// reports a failure with the unpacking's result text.
int16_t inst_unpack_entry(const char* medium, const char* place, const byte_progress& progress = {});
int16_t inst_write_config();
// The shell and registry steps after the configuration; each reports its own problems and none
// changes the outcome of the run.
int16_t inst_start_menu_shortcuts();
int16_t inst_desktop_shortcut();
int16_t inst_quick_launch_shortcut();
int16_t inst_register_app_path();
int16_t inst_register_uninstall();
int16_t inst_register_file_types();
int16_t inst_register_config_path();
int16_t inst_check_html_help();
int16_t inst_make_function_list();
