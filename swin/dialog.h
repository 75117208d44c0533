// Dialog manager: modal and modeless dialogs from resource templates, each message routed to typed virtuals.
#pragma once
#include <windows.h>

#include <cstdint>

#include "swin2/bw.h"

class dialog_box;

// One row of a dialog's command table. A row is active when the two low bits of its flags are both
// set; a row whose flags byte is 0 ends the table. The command value is compared with the whole
// wParam. The handler returns non-zero when it handled the message.
struct command_row {
    uint8_t flags;
    uint32_t message;
    uint32_t command;
    int16_t (*handler)(dialog_box& dialog, WPARAM wparam, LPARAM lparam);
};

constexpr uint8_t command_active = 0x03;

// The first active row for the message and wParam, or null. A null table has no rows.
const command_row* command_table_find(const command_row* table, UINT message, WPARAM wparam);

// Where a dialog goes once it has been initialised.
enum class dialog_placement : uint8_t {
    work_area,     // centred in the desktop work area (the default)
    owner_centre,  // centred over the owner's window rectangle
    owner_origin,  // at the owner's client origin
};

// Placement maths, kept apart from the window calls.
// Top-left corner that centres a box of the given size in the area.
POINT dialog_centre(const RECT& area, SIZE size);
// Moves the corner so that the whole box lies inside the area; a box larger than the area keeps
// its top-left corner at the area's top-left corner.
POINT dialog_clamp(POINT corner, SIZE size, const RECT& area);

// A registered control of a dialog: the dialog routes its scroll messages by the control's id.
class dialog_control {
public:
    int id() const { return id_; }
    HWND window() const { return window_; }
    int16_t set_text(const char* text);
    // Copies at most size - 1 characters and the terminator; 0 when there is no window.
    int16_t get_text(char* buffer, int size) const;
    void enable(bool on);
    void set_focus();

private:
    friend class dialog_box;
    int id_ = 0;
    HWND window_ = nullptr;
};

class dialog_box : public library_object {
public:
    static constexpr int max_controls = 99;

    // Without an owner the dialog takes the current owner window (the topmost open modal dialog,
    // else the main window). Template data, when given, is used instead of the resource.
    explicit dialog_box(int template_id, HWND owner = nullptr, const DLGTEMPLATE* template_data = nullptr);
    // Destroys a modeless window that still exists and leaves the registry.
    virtual ~dialog_box();
    dialog_box(const dialog_box&) = delete;
    dialog_box& operator=(const dialog_box&) = delete;

    // Runs the dialog modally: the result passed to end(), 0 when it could not start, 3 when the
    // system could not create the window. Template data given here replaces the dialog's own.
    int run_modal(const DLGTEMPLATE* template_data = nullptr);
    // Creates the one modeless dialog; 1 when created.
    int16_t run_modeless(const DLGTEMPLATE* template_data = nullptr);

    // Ends the dialog with the result; result 2 also sets the cancelled flag.
    void end(int result);

    int16_t set_title(const char* title);
    // Copies at most size - 1 characters and the terminator; 0 when there is no window.
    int16_t get_title(char* buffer, int size) const;
    void set_focus();

    // Wraps the dialog's control with the id and registers the wrapper; null when the control does
    // not exist or all places are taken (an internal fault).
    dialog_control* add_control(int id);
    dialog_control* control(int id);

    void set_placement(dialog_placement placement) { placement_ = placement; has_position_ = false; }
    // An explicit position, in screen coordinates or in the owner's client coordinates.
    void set_position(POINT corner, bool owner_client);

    int template_id() const { return template_id_; }
    HWND window() const { return window_; }
    HWND owner() const { return owner_; }
    bool cancelled() const { return cancelled_; }
    POINT last_position() const { return position_; }
    SIZE last_client_size() const { return client_size_; }

    // Virtual operations in the library's fixed order.
    // Frees an object made with new; the destructor destroys a modeless window that still exists.
    virtual void destroy() { delete this; }

protected:
    // Initialisation when the window opens; 0 closes the dialog as cancelled.
    virtual int16_t on_init() { return 1; }
    // Called once the dialog has been placed.
    virtual void after_placement() {}
    // Whether the dialog may end with result 1 or 6.
    virtual int16_t may_end() { return 1; }
    virtual void on_size(int /*width*/, int /*height*/) {}
    // Message hook: the command table lookup; non-zero when a row handled the message.
    virtual int16_t on_message(UINT message, WPARAM wparam, LPARAM lparam);

    void set_command_table(const command_row* table) { commands_ = table; }

private:
    friend INT_PTR CALLBACK dialog_procedure(HWND, UINT, WPARAM, LPARAM);

    INT_PTR route(UINT message, WPARAM wparam, LPARAM lparam);
    // Binds the new window to this object (its user data) and records its client size.
    void attach(HWND window);
    void place();
    void record_geometry();
    const DLGTEMPLATE* find_template();
    // Takes the template (reported when missing: null) and makes the object ready for a new window.
    const DLGTEMPLATE* begin_run(const DLGTEMPLATE* template_data);

    int template_id_;
    const DLGTEMPLATE* template_data_;
    HWND owner_;
    HWND window_ = nullptr;
    HWND modeless_window_ = nullptr;
    bool cancelled_ = false;
    dialog_placement placement_ = dialog_placement::work_area;
    bool has_position_ = false;
    bool position_owner_client_ = false;
    POINT explicit_position_{0, 0};
    POINT position_{0, 0};
    SIZE client_size_{0, 0};
    const command_row* commands_ = nullptr;
    dialog_control controls_[max_controls];
    int control_count_ = 0;
};

// The library's dialog procedure: finds the dialog object of the window and routes the message.
INT_PTR CALLBACK dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The dialog object of a window (the modeless slot first, then the modal slots), or null.
dialog_box* dialog_find(HWND window);

// Number of modal dialogs registered now (0..30).
int dialog_modal_count();
constexpr int dialog_modal_slots = 30;
// The window of the most recently registered modal dialog that is still open, or null.
HWND dialog_topmost_modal();

// For the message loop and the pump: offers the message to the modeless dialog, or to each
// registered modal dialog; true when the dialog consumed it.
bool dialog_translate_modeless(MSG* msg);
bool dialog_translate_modal(MSG* msg);

// The library's own messages towards a dialog.
constexpr UINT dialog_msg_placed = WM_USER + 120;  // posted by the placement step
constexpr UINT dialog_msg_beep = WM_USER + 204;    // plays the rising-triple cue
