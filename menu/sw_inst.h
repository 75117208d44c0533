// The installer window: the form in which the user chooses the source and target paths and the
// icons, starts the install sequence and reads its text lines.
#pragma once
#include <cstdint>

#include "inst/inst.h"
#include "swin/pace.h"
#include "swin2/scr1.h"

// Child id of the installer window in the main window, and the ids of its items.
constexpr int installer_child_id = 100;
enum installer_item : int {
    installer_title = 1,
    installer_source_label = 6,
    installer_source = 7,
    installer_source_browse = 8,
    installer_target_label = 9,
    installer_target = 10,
    installer_target_browse = 11,
    installer_desktop = 12,
    installer_quick_launch = 13,
    installer_start = 14,
    installer_end = 15,
    installer_abort = 16,
    installer_first_line = inst_first_line_item,  // 18..21
};

// A typed path as the path fields keep it: ending with a backslash; 1 when it is a drive path and
// went into stored (capacity path_max), 0 when it is not one and stored is left as it was.
int16_t installer_drive_path(const char* typed, char* stored);
// Whether the quick-launch folder is there: 1 yes, 0 no, -1 the profile cannot say (reported).
int16_t installer_quick_launch_available();

class installer_window;
using installer_handler = void (installer_window::*)();

// Which handler a command from an item runs: the first row whose item id and notification code
// both match. A row is free when all its fields are zero.
class command_bindings {
public:
    static constexpr int rows = 200;
    // 0 without a free row; a full table is not reported.
    int16_t add(int id, int code, installer_handler handler);
    installer_handler find(int id, int code) const;
    void forget(int id);

private:
    struct row {
        int id;
        int code;
        installer_handler handler;
    };
    row rows_[rows] = {};
};

class installer_window : public form_window, public inst_text_lines, public paced_view {
public:
    ~installer_window() override;

    // Creates the request and the form in the parent, builds the items and checks the system;
    // 0 when the form could not be made (the caller destroys the object).
    int16_t open_installer(HWND parent);

    // A close request taken while the install sequence runs: it becomes an abort request, and
    // the program closes after the run when the run fails. 0 when no run is under way.
    int16_t defer_close();

    void set_line(int line, const char* text) override;

    void on_size(int width, int height, int size_type) override;
    void on_control_command(int id, int code) override;
    int16_t content_bounds(RECT* box) override;
    int may_close() override;
    void forget_bindings(int id) override;

protected:
    void on_destroy() override;

private:
    void build();
    void check_windows_version();
    void check_quick_launch();
    void normalise_path(int id, char* stored);
    void choose_folder(int id, char* stored, const char* prompt, bool target);
    void set_inputs_enabled(bool enabled);
    void paint_pending() override;

    // Handlers of the bindings.
    void normalise_source();
    void normalise_target();
    void choose_source();
    void choose_target();
    void toggle_desktop();
    void toggle_quick_launch();
    void run_installation();
    void request_abort();
    void request_close();

    install_request* request_ = nullptr;
    int16_t quick_launch_available_ = 0;
    bool close_after_run_ = false;
    char parent_title_[201] = {};
    command_bindings commands_;
    // The text lines as last set, and which of them wait for a paced paint.
    char lines_[inst_line_count][item_text_max + 1] = {};
    bool unpainted_[inst_line_count] = {};
};
