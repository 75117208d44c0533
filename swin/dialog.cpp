/*
 * Runs modal and modeless dialogs from dialog templates and routes each window message to the
 * dialog_box object that owns the window. Up to dialog_modal_slots modal dialogs and one modeless
 * dialog are tracked in file-level slots, which dialog_find, dialog_topmost_modal and the
 * translate helpers search. A run registers the object, prepares it in begin_run and passes it to
 * the system as the creation parameter. dialog_procedure binds it to the window's user data on
 * WM_INITDIALOG, and from then on route dispatches messages to the virtuals and the command table.
 * WM_NCDESTROY and the destructor clear the slots and the user data so that no window routes to a
 * freed object.
 */
#include "swin/dialog.h"

#include "common/report.h"
#include "swin/wgd.h"
#include "swin/owner.h"
#include "swin/pace.h"
#include "swin/sound.h"

namespace {

constexpr char kModule[] = "..\\swin\\dialog";

// Open dialogs; the slots do not own them.
dialog_box* modal_slots[dialog_modal_slots];
dialog_box* modeless_slot;

// Holds a modal dialog's slot for the length of its run, so that every way out leaves the registry.
class modal_registration {
public:
    // Takes the lowest free slot. When all are taken, slot_ stays -1, taken() says so, and
    // run_modal refuses the run.
    explicit modal_registration(dialog_box* dialog)
    {
        for (int i = 0; i < dialog_modal_slots; ++i) {
            if (!modal_slots[i]) {
                modal_slots[i] = dialog;
                slot_ = i;
                return;
            }
        }
    }
    ~modal_registration()
    {
        // Frees only the slot this registration took, on every return from run_modal, including
        // the early failures.
        if (slot_ >= 0) modal_slots[slot_] = nullptr;
    }
    modal_registration(const modal_registration&) = delete;
    modal_registration& operator=(const modal_registration&) = delete;
    bool taken() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

// The desktop work area without the taskbar; when the query fails, the whole primary screen.
RECT work_area()
{
    RECT area;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

// The object a dialog window was created for, kept in its user data from WM_INITDIALOG on.
dialog_box* dialog_of(HWND window) { return reinterpret_cast<dialog_box*>(GetWindowLongPtrA(window, DWLP_USER)); }

// The buffer is emptied first so that the caller sees an empty string when there is no window; the
// answer is 1 whenever a window exists, even if nothing was copied.
int16_t copy_window_text(HWND window, char* buffer, int size)
{
    if (!buffer || size < 1) {
        REPORT_FAULT(kModule);
        return 0;
    }
    buffer[0] = '\0';
    if (!window) return 0;
    GetWindowTextA(window, buffer, size);
    return 1;
}

}  // namespace

const command_row* command_table_find(const command_row* table, UINT message, WPARAM wparam)
{
    if (!table) return nullptr;
    // Scans until a zero flags byte. A row with only one of the two active bits, such as flags
    // 0x01, is skipped but does not end the scan.
    for (const command_row* row = table; row->flags != 0; ++row) {
        if ((row->flags & command_active) != command_active) continue;
        if (row->message == message && row->command == wparam) return row;
    }
    return nullptr;
}

POINT dialog_centre(const RECT& area, SIZE size)
{
    // Example: an area 1024 wide and a box 200 wide give x = 0 + (1024 - 200) / 2 = 412. A box
    // wider than the area gets a corner left of the area, which dialog_clamp then corrects.
    return {area.left + (area.right - area.left - size.cx) / 2, area.top + (area.bottom - area.top - size.cy) / 2};
}

POINT dialog_clamp(POINT corner, SIZE size, const RECT& area)
{
    // Far edges are fixed first and near edges last, so the near edge wins: with area right 800
    // and a box 1000 wide, corner.x 50 becomes -200 and then 0.
    if (corner.x + size.cx > area.right) corner.x = area.right - size.cx;
    if (corner.x < area.left) corner.x = area.left;
    if (corner.y + size.cy > area.bottom) corner.y = area.bottom - size.cy;
    if (corner.y < area.top) corner.y = area.top;
    return corner;
}

int16_t dialog_control::set_text(const char* text)
{
    if (!text) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // A control without a window answers 0 and is not reported.
    return window_ && SetWindowTextA(window_, text) ? 1 : 0;
}

int16_t dialog_control::get_text(char* buffer, int size) const { return copy_window_text(window_, buffer, size); }

void dialog_control::enable(bool on)
{
    if (window_) EnableWindow(window_, on ? TRUE : FALSE);
}

void dialog_control::set_focus()
{
    if (window_) SetFocus(window_);
}

dialog_box::dialog_box(int template_id, HWND owner, const DLGTEMPLATE* template_data)
    : template_id_(template_id), template_data_(template_data), owner_(owner ? owner : owner_window())
{
}

dialog_box::~dialog_box()
{
    // A window that outlives its object must not route to it.
    if (window_ && IsWindow(window_) && dialog_of(window_) == this) SetWindowLongPtrA(window_, DWLP_USER, 0);
    // A modal dialog deleted during its run leaves its slot here, so the slot lookups never reach
    // the deleted object.
    for (auto& slot : modal_slots)
        if (slot == this) slot = nullptr;
    if (modeless_slot == this) {
        // Out of the slot first, so that the window's last messages reach no half-destroyed object.
        modeless_slot = nullptr;
        if (modeless_window_ && IsWindow(modeless_window_)) DestroyWindow(modeless_window_);
    }
}

const DLGTEMPLATE* dialog_box::find_template()
{
    // Template data given to the constructor or to a run takes precedence over the resource.
    if (template_data_) return template_data_;
    HINSTANCE instance = app_instance();
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(template_id_), RT_DIALOG);
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // A missing resource, a failed load and a failed lock are treated alike: the id is reported.
    if (!data) {
        report_error_f("WRC - chybí id : %d", template_id_);
        return nullptr;
    }
    return static_cast<const DLGTEMPLATE*>(data);
}

const DLGTEMPLATE* dialog_box::begin_run(const DLGTEMPLATE* template_data)
{
    if (template_data) template_data_ = template_data;
    const DLGTEMPLATE* dialog_template = find_template();
    if (!dialog_template) return nullptr;
    // An owner closed since this object was made would make the system refuse the dialog.
    if (owner_ && !IsWindow(owner_)) owner_ = owner_window();
    // Clears what an earlier run of the same object left behind: the window, the cancelled flag
    // and the registered controls, whose handles belonged to the old window.
    window_ = nullptr;
    cancelled_ = false;
    control_count_ = 0;
    return dialog_template;
}

int dialog_box::run_modal(const DLGTEMPLATE* template_data)
{
    owner_set_dialog_source(dialog_topmost_modal);
    // The registration lives until the function returns, so the slot is freed on every path,
    // including the early returns below.
    modal_registration registration(this);
    if (!registration.taken()) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const DLGTEMPLATE* dialog_template = begin_run(template_data);
    if (!dialog_template) return 0;
    // The user answers what the window shows now, not what it showed at the last paced paint.
    pace_paint_now();
    // Blocks until end() calls EndDialog. The object travels as the creation parameter that
    // dialog_procedure picks up on WM_INITDIALOG.
    INT_PTR result = DialogBoxIndirectParamA(app_instance(), dialog_template, owner_, dialog_procedure,
                                             reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
    // A negative result means the system could not create the window; it is reported and answered
    // as 3.
    if (result < 0) {
        REPORT_FAULT(kModule);
        return 3;
    }
    return static_cast<int>(result);
}

int16_t dialog_box::run_modeless(const DLGTEMPLATE* template_data)
{
    owner_set_dialog_source(dialog_topmost_modal);
    if (modeless_slot) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const DLGTEMPLATE* dialog_template = begin_run(template_data);
    if (!dialog_template) return 0;
    // The slot is taken before creation because attach, which runs inside creation on
    // WM_INITDIALOG, compares it with this to record modeless_window_.
    modeless_slot = this;
    HWND created = CreateDialogIndirectParamA(app_instance(), dialog_template, owner_, dialog_procedure,
                                              reinterpret_cast<LPARAM>(this));
    if (!created) {
        // The slot is cleared only if it still points here, since WM_NCDESTROY may already have
        // cleared it.
        if (modeless_slot == this) modeless_slot = nullptr;
        window_ = nullptr;
        REPORT_FAULT(kModule);
        return 0;
    }
    return 1;
}

void dialog_box::end(int result)
{
    // IDCANCEL is 2, so end(2) sets the flag even when the window is already gone.
    if (result == IDCANCEL) cancelled_ = true;
    if (!window_) return;
    // A modeless window is destroyed; EndDialog is used only for the window of a modal run.
    if (window_ == modeless_window_)
        DestroyWindow(window_);
    else
        EndDialog(window_, result);
}

int16_t dialog_box::set_title(const char* title)
{
    if (!title || !window_) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return SetWindowTextA(window_, title) ? 1 : 0;
}

int16_t dialog_box::get_title(char* buffer, int size) const { return copy_window_text(window_, buffer, size); }

void dialog_box::set_focus()
{
    if (window_) SetFocus(window_);
}

dialog_control* dialog_box::add_control(int id)
{
    // Adding an id twice returns the wrapper already registered, so each id uses one of the 99
    // places.
    if (dialog_control* known = control(id)) return known;
    // Needs the dialog window. Before WM_INITDIALOG or after the run, there is no window, and the
    // call is reported as a fault.
    HWND item = window_ ? GetDlgItem(window_, id) : nullptr;
    if (!item || control_count_ >= max_controls) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    dialog_control& c = controls_[control_count_++];
    c.id_ = id;
    c.window_ = item;
    return &c;
}

dialog_control* dialog_box::control(int id)
{
    for (int i = 0; i < control_count_; ++i)
        if (controls_[i].id_ == id) return &controls_[i];
    return nullptr;
}

void dialog_box::set_position(POINT corner, bool owner_client)
{
    // The explicit position is used instead of the placement mode until set_placement is called
    // again.
    has_position_ = true;
    explicit_position_ = corner;
    position_owner_client_ = owner_client;
}

// Without a table, a matching row or a handler, the answer is 0, which route treats as not
// handled.
int16_t dialog_box::on_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    const command_row* row = command_table_find(commands_, message, wparam);
    if (!row || !row->handler) return 0;
    return row->handler(*this, wparam, lparam);
}

void dialog_box::attach(HWND window)
{
    window_ = window;
    if (modeless_slot == this) modeless_window_ = window;
    // Stores the object where dialog_of finds it; from here on, messages for this window reach
    // route.
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    // The sizing during creation came before the object was known.
    RECT r;
    if (GetClientRect(window, &r)) client_size_ = {r.right - r.left, r.bottom - r.top};
}

void dialog_box::record_geometry()
{
    RECT r;
    if (GetWindowRect(window_, &r)) position_ = {r.left, r.top};
    if (GetClientRect(window_, &r)) client_size_ = {r.right - r.left, r.bottom - r.top};
}

// Works on the frame rectangle. The order of choice is: an explicit position first; then centring
// in the work area when there is no owner or that mode is set; then centring over the owner;
// otherwise the owner's client origin. The result is always clamped to the work area.
void dialog_box::place()
{
    const RECT area = work_area();
    RECT frame;
    if (!GetWindowRect(window_, &frame)) return;
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const bool child = (GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) != 0;
    HWND owner = child ? GetParent(window_) : GetWindow(window_, GW_OWNER);

    POINT corner;
    if (has_position_) {
        corner = explicit_position_;
        // A position in owner client coordinates is turned into screen coordinates, so that the
        // clamp compares like with like.
        if (position_owner_client_ && owner) ClientToScreen(owner, &corner);
    } else if (!owner || placement_ == dialog_placement::work_area) {
        corner = dialog_centre(area, size);
    } else if (placement_ == dialog_placement::owner_centre) {
        RECT owner_frame;
        GetWindowRect(owner, &owner_frame);
        corner = dialog_centre(owner_frame, size);
    } else {
        corner = {0, 0};
        ClientToScreen(owner, &corner);
    }
    corner = dialog_clamp(corner, size, area);
    // A child window is positioned in its parent's client coordinates, so the clamped screen point
    // is converted back.
    if (child && owner) ScreenToClient(owner, &corner);
    SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Posted, not sent, so record_geometry and after_placement run only after WM_INITDIALOG has
    // returned.
    PostMessageA(window_, dialog_msg_placed, 0, 0);
}

INT_PTR dialog_box::route(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        // A failed on_init closes the dialog through a posted IDCANCEL, the usual cancel path,
        // once initialisation returns. Returning TRUE lets the system set the default focus.
        if (on_init())
            place();
        else
            PostMessageA(window_, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wparam == IDOK || wparam == IDYES) {
            // OK and Yes end the dialog only when no table row handled them and may_end agrees, so
            // either a handler or may_end can keep the dialog open.
            if (!on_message(message, wparam, lparam) && may_end()) end(static_cast<int>(wparam));
            return TRUE;
        }
        if (wparam == IDCANCEL) {
            // Cancel skips may_end: unless a row handles it, it always ends the dialog.
            if (!on_message(message, wparam, lparam)) end(IDCANCEL);
            return TRUE;
        }
        return on_message(message, wparam, lparam);
    case WM_CHAR:
        return on_message(message, wparam, lparam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scroll messages from a registered control are routed with the control's id as wParam and
        // the original wParam, the scroll code and position, as lParam. Scroll bars that are not
        // registered are not routed.
        for (int i = 0; i < control_count_; ++i)
            if (controls_[i].window_ && controls_[i].window_ == reinterpret_cast<HWND>(lparam))
                return on_message(message, static_cast<WPARAM>(controls_[i].id_), static_cast<LPARAM>(wparam));
        return FALSE;
    case WM_MOVE:
        record_geometry();
        return FALSE;
    case WM_SIZE:
        // The low and high words of lParam are the new client width and height.
        client_size_ = {LOWORD(lparam), HIWORD(lparam)};
        on_size(LOWORD(lparam), HIWORD(lparam));
        return FALSE;
    case WM_RBUTTONDOWN:
    case dialog_msg_beep:
        sound_rising_triple();
        return TRUE;
    case dialog_msg_placed:
        record_geometry();
        after_placement();
        return TRUE;
    case WM_NCDESTROY:
        // The window's last message. The slot and the handles are cleared, and the controls are
        // dropped, so that nothing reaches this object through the gone window.
        if (modeless_slot == this) modeless_slot = nullptr;
        modeless_window_ = nullptr;
        window_ = nullptr;
        control_count_ = 0;
        return FALSE;
    default:
        return FALSE;
    }
}

dialog_box* dialog_find(HWND window)
{
    if (!window) return nullptr;
    if (modeless_slot && modeless_slot->window() == window) return modeless_slot;
    for (dialog_box* d : modal_slots)
        if (d && d->window() == window) return d;
    return nullptr;
}

INT_PTR CALLBACK dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    try {
        // The object comes with WM_INITDIALOG as the creation parameter; the few messages of the
        // creation before it go to the system's handling.
        if (message == WM_INITDIALOG && lparam) reinterpret_cast<dialog_box*>(lparam)->attach(window);
        dialog_box* dialog = dialog_of(window);
        if (!dialog) return 0;
        INT_PTR result = dialog->route(message, wparam, lparam);
        // Cleared only after route, so that WM_NCDESTROY itself still reached the object.
        if (message == WM_NCDESTROY) SetWindowLongPtrA(window, DWLP_USER, 0);
        return result;
    } catch (...) {
        REPORT_FAULT(kModule);
        return 0;
    }
}

int dialog_modal_count()
{
    int n = 0;
    for (dialog_box* d : modal_slots)
        if (d) ++n;
    return n;
}

HWND dialog_topmost_modal()
{
    // Scans from the highest slot down. Registration takes the lowest free slot, so while runs
    // nest this finds the latest one whose window still exists.
    for (int i = dialog_modal_slots - 1; i >= 0; --i) {
        dialog_box* d = modal_slots[i];
        if (d && d->window() && IsWindow(d->window())) return d->window();
    }
    return nullptr;
}

bool dialog_translate_modeless(MSG* msg)
{
    // Only the one modeless dialog is offered the message; IsDialogMessageA gives it the dialog
    // keyboard handling.
    if (!msg || !modeless_slot || !modeless_slot->window()) return false;
    return IsDialogMessageA(modeless_slot->window(), msg) != 0;
}

bool dialog_translate_modal(MSG* msg)
{
    if (!msg) return false;
    // Each registered modal dialog is offered the message in slot order; the first that consumes
    // it ends the scan.
    for (dialog_box* d : modal_slots)
        if (d && d->window() && IsDialogMessageA(d->window(), msg)) return true;
    return false;
}
