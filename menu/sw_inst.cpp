/*
 * The installer form: a fixed table of item rows declares the items in Tab order, and the layout
 * re-places them from the same table on every size change. A binding table maps each item command
 * to a member handler, and on_control_command dispatches through it. open_installer creates the
 * install request, attaches the window as the install sequence's text-line target, then builds the
 * form and checks the system. run_installation copies the check boxes into the request, disables
 * the inputs while inst_run works, then closes the uninstall list and the request's files whatever
 * the outcome. A close asked for during a run becomes an abort request and is carried out after
 * the run.
 */
#include "menu/sw_inst.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/path.h"
#include "common/report.h"
#include "common/st.h"
#include "inst/ulist.h"
#include "swin/sound.h"
#include "swin/wrun.h"
#include "swin2/umain.h"
#include "win/dw_wm.h"
#include "win/reg.h"

namespace {
// Module name carried by this file's fault reports.
constexpr char kModule[] = "..\\menu\\sw_inst";

// Shown as the parent's title while the form exists; build saves the parent's own title and
// on_destroy puts it back.
constexpr char kMainTitle[] = "Instalace návrhového systému pro elektroniku VELKAD";
constexpr int kFormBackground = 6;
constexpr int kTitleText = 0;
constexpr int kTitleBackground = 6;
// content_bounds converts this to pixels separately for x and y and grows the items' box by it on
// every side.
constexpr int kContentMargin = 50;  // form units around the items' box

struct item_row {
    int kind;
    int id;
    const char* text;
    int x, y, cx, cy;  // form units; the title's cx 0 spans the client width less 100
};

// In creation order, which is also the Tab order.
const item_row rows[] = {
    {kind_title, installer_title, "Instalace systému VELKAD", 50, 50, 0, 600},
    {kind_static_text, installer_source_label, "&Zdrojová cesta :", 250, 1320, 1300, 210},
    {kind_edit, installer_source, nullptr, 1600, 1320, 2600, 210},
    {kind_push_button, installer_source_browse, "P&rocházet ...", 4250, 1320, 1300, 210},
    {kind_static_text, installer_target_label, "&Cílová cesta :", 250, 1580, 1300, 210},
    {kind_edit, installer_target, nullptr, 1600, 1580, 2600, 210},
    {kind_push_button, installer_target_browse, "Pr&ocházet ...", 4250, 1580, 1300, 210},
    {kind_check_box, installer_desktop, "&Umístit ikonu aplikace na pracovní plochu", 1600, 1940, 2600, 210},
    {kind_check_box, installer_quick_launch, "Umístit ikonu aplikace do systémové &lišty", 1600, 2200, 2600, 210},
    {kind_push_button, installer_start, "&Start instalace", 900, 2560, 1300, 300},
    {kind_push_button, installer_abort, "&Přerušit instalaci", 2300, 2560, 1300, 300},
    {kind_push_button, installer_end, "&Konec", 3700, 2560, 1300, 300},
    {kind_static_text, installer_first_line + 0, "1", 900, 3010, 4550, 210},
    {kind_static_text, installer_first_line + 1, "2", 900, 3220, 4550, 210},
    {kind_static_text, installer_first_line + 2, "3", 900, 3430, 4550, 210},
    {kind_static_text, installer_first_line + 3, "4", 900, 3640, 4550, 210},
};

// One entry of build's local binding list; command_bindings::add copies each entry into its own
// table.
struct binding_row {
    int id;
    int code;
    installer_handler handler;
};

// Shell allocator of the folder browser's item lists, released on every way out.
class shell_allocator {
public:
    // When SHGetMalloc fails, get() returns null, and choose_folder then frees the item list with
    // CoTaskMemFree instead.
    shell_allocator()
    {
        if (FAILED(SHGetMalloc(&malloc_))) malloc_ = nullptr;
    }
    ~shell_allocator()
    {
        if (malloc_) malloc_->Release();
    }
    // Copying is deleted because each copy would Release the same interface once more.
    shell_allocator(const shell_allocator&) = delete;
    shell_allocator& operator=(const shell_allocator&) = delete;
    IMalloc* get() const { return malloc_; }

private:
    IMalloc* malloc_ = nullptr;
};

// Adds the backslash only when the text is empty or ends with another character, so "C:\" stays as
// it is and "" becomes "\".
void end_with_backslash(char (&path)[path_max + 1])
{
    int length = st_len(path);
    if (length == 0 || path[length - 1] != '\\') st_append(path, "\\");
}
}  // namespace

// The typed text gets its trailing backslash first, then only the second character is tested. "C:"
// becomes "C:\" and is stored; "ABC" becomes "ABC\" and is refused; an empty text becomes "\",
// whose second character is the terminator, so it is refused as well.
int16_t installer_drive_path(const char* typed, char* stored)
{
    char text[path_max + 1];
    st_copy(text, typed);
    end_with_backslash(text);
    if (text[1] != ':') return 0;
    st_copy(stored, text, path_max);
    return 1;
}

// Reads the AppData folder from the current user's Shell Folders key. A key that cannot be opened
// means no such profile entry and gives 0 without a report; an opened key without a readable value
// is reported and gives -1.
int16_t installer_quick_launch_available()
{
    char app_data[1024];
    bool key_opened = false;
    if (!reg_read_text(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                       "AppData", app_data, sizeof app_data - 1, &key_opened)) {
        if (!key_opened) return 0;
        report_error("Nelze zjistit adresář složky Data aplikací");
        return -1;
    }
    char folder[path_max + 1];
    st_copy(folder, app_data);
    end_with_backslash(folder);
    st_append(folder, "Microsoft\\Internet Explorer\\Quick Launch");
    // The folder itself: the file layer's directory test would accept its parent.
    const DWORD attributes = GetFileAttributesA(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

// Takes the first row whose three fields are all zero and does not look for an existing binding.
// When duplicates exist, find returns the earlier one.
int16_t command_bindings::add(int id, int code, installer_handler handler)
{
    for (row& r : rows_) {
        if (r.id || r.code || r.handler) continue;
        r = {id, code, handler};
        return 1;
    }
    return 0;
}

// Rows without a handler are skipped, so a cleared row never matches, even when the id and code
// are both zero.
installer_handler command_bindings::find(int id, int code) const
{
    for (const row& r : rows_)
        if (r.handler && r.id == id && r.code == code) return r.handler;
    return nullptr;
}

// Clears every row of the item, whatever its code, so add can reuse those rows.
void command_bindings::forget(int id)
{
    for (row& r : rows_)
        if (r.id == id) r = {};
}

// Destroys the request that open_installer created; the window also detaches here, not only in
// on_destroy.
installer_window::~installer_window()
{
    inst_detach_window(this);
    ifl_destroy(&request_);
}

// The request is made before build because build puts its source and target into the path fields.
// When a later step fails, 0 is returned and the request stays for the destructor to release.
int16_t installer_window::open_installer(HWND parent)
{
    // The program's own path: argument 0 is whatever the caller typed, a bare name from a
    // command prompt, and would leave the source to the current directory of the moment.
    char program[path_max + 1] = "";
    // A result equal to the buffer size means the path was cut; the program path is then passed to
    // ifl_create as an empty text.
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program) program[0] = '\0';
    if (!ifl_create(&request_, program)) return 0;
    inst_attach_window(this);
    quick_launch_available_ = 0;
    if (!open(parent)) return 0;
    build();
    relayout();
    check_windows_version();
    disable_item(installer_abort);
    inst_show_welcome();
    focus_item(installer_source);
    set_check(installer_desktop, 1);
    check_quick_launch();
    return 1;
}

void installer_window::build()
{
    // Saved into parent_title_ (201 bytes) so that on_destroy can restore it.
    GetWindowTextA(parent_, parent_title_, sizeof parent_title_);
    SetWindowTextA(parent_, kMainTitle);
    set_background(kFormBackground);
    // Declared without a size: the layout places them on every size change.
    for (const item_row& row : rows) add_item(row.kind, row.id, 0, 0, 0, 0, row.text);
    set_item_text(installer_source, request_->source);
    set_item_text(installer_target, request_->target);
    set_title_face(installer_title, "Times New Roman");
    set_title_colours(installer_title, kTitleText, kTitleBackground);

    // The path edits normalise their text when they lose focus; every other binding runs on a
    // click.
    const binding_row bindings[] = {
        {installer_source, EN_KILLFOCUS, &installer_window::normalise_source},
        {installer_source_browse, BN_CLICKED, &installer_window::choose_source},
        {installer_target, EN_KILLFOCUS, &installer_window::normalise_target},
        {installer_target_browse, BN_CLICKED, &installer_window::choose_target},
        {installer_desktop, BN_CLICKED, &installer_window::toggle_desktop},
        {installer_quick_launch, BN_CLICKED, &installer_window::toggle_quick_launch},
        {installer_start, BN_CLICKED, &installer_window::run_installation},
        {installer_abort, BN_CLICKED, &installer_window::request_abort},
        {installer_end, BN_CLICKED, &installer_window::request_close},
    };
    for (const binding_row& b : bindings) commands_.add(b.id, b.code, b.handler);

    // Start is the default button until a successful run moves the default to the end button.
    set_default_button(installer_start);
    create_items();
}

// Only the Win32s platform is refused. A failed version query is reported as a fault and the
// installer goes on. request_close only posts a close request, so open_installer still finishes
// its steps.
void installer_window::check_windows_version()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) {
        REPORT_FAULT(kModule);
        return;
    }
    if (version.dwPlatformId != VER_PLATFORM_WIN32s) return;
    report_error("Nesprávná verze operačního systému Windows.\nSystém VELKAD vyžaduje minimálně Windows 95.");
    request_close();
}

// On -1 the item keeps its created state, but quick_launch_available_ stays 0, so
// set_inputs_enabled(true) after a failed run disables it.
void installer_window::check_quick_launch()
{
    const int16_t available = installer_quick_launch_available();
    if (available < 0) return;
    if (available) {
        set_check(installer_quick_launch, 1);
        quick_launch_available_ = 1;
    } else {
        disable_item(installer_quick_launch);
        quick_launch_available_ = 0;
    }
}

// close_after_run_ is read by run_installation once inst_run returns; the abort request lets the
// running sequence ask the user and stop.
int16_t installer_window::defer_close()
{
    if (!inst_running()) return 0;
    close_after_run_ = true;
    inst_request_abort();
    return 1;
}

// Without pacing, or when the item is not found, the text goes straight to the item, which paints
// it. With pacing, the text is stored without painting, the line is marked, and this view is
// queued for paint_pending. lines_ keeps at most item_text_max characters and is compared only
// while pacing is on.
void installer_window::set_line(int line, const char* text)
{
    if (line < 0 || line >= inst_line_count) {
        REPORT_FAULT(kModule);
        return;
    }
    if (!text) text = "";
    // While paced, the same text again (the disk number of most entries) costs no paint.
    if (pace_on() && std::strcmp(lines_[line], text) == 0) return;
    st_copy(lines_[line], text, item_text_max);
    const int id = installer_first_line + line;
    control_item* item = pace_on() ? find_item(id) : nullptr;
    if (!item) {
        set_item_text(id, text);
        return;
    }
    item->set_text_unpainted(text);
    unpainted_[line] = true;
    pace_pending(this);
}

// The mark is cleared before the redraw, so a line set again afterwards is queued anew.
void installer_window::paint_pending()
{
    for (int line = 0; line < inst_line_count; ++line) {
        if (!unpainted_[line]) continue;
        unpainted_[line] = false;
        if (control_item* item = find_item(installer_first_line + line)) item->redraw();
    }
}

// Only the title (cx 0) follows the width: a client 6000 units wide gives it 5900, and a very
// narrow one gives 0 rather than a negative size. All placements are applied together before the
// base class handles the size.
void installer_window::on_size(int width, int height, int size_type)
{
    // The form is sized once by its parent before its items are declared.
    for (const item_row& row : rows) {
        if (!find_item(row.id)) continue;
        int cx = row.cx ? row.cx : std::max(0, x_to_units(width) - 100);
        place_item(row.id, row.x, row.y, cx, row.cy);
    }
    apply_placements();
    form_window::on_size(width, height, size_type);
}

// A command without a binding, including any code other than the bound one, goes to the base form.
void installer_window::on_control_command(int id, int code)
{
    installer_handler handler = commands_.find(id, code);
    if (handler)
        (this->*handler)();
    else
        form_window::on_control_command(id, code);
}

// When the base form has no bounds, 0 is returned and the box is not grown.
int16_t installer_window::content_bounds(RECT* box)
{
    if (!form_window::content_bounds(box)) return 0;
    InflateRect(box, units_to_x(kContentMargin), units_to_y(kContentMargin));
    return 1;
}

// Closing is always allowed here; a close request during a run never gets this far (defer_close).
int installer_window::may_close() { return 1; }

// Drops every binding of the item id, leaving those rows free.
void installer_window::forget_bindings(int id) { commands_.forget(id); }

// pace_forget keeps a queued paced paint from reaching this window after it is gone. The parent's
// title is restored only when the parent is still a window.
void installer_window::on_destroy()
{
    inst_detach_window(this);
    pace_forget(this);
    if (parent_ && IsWindow(parent_)) SetWindowTextA(parent_, parent_title_);
    form_window::on_destroy();
}

// When the field's text cannot be read, both the field and the stored path stay as they were.
void installer_window::normalise_path(int id, char* stored)
{
    char text[path_max + 1];
    if (!get_item_text(id, text, path_max)) return;
    // Only a drive path replaces the stored one: anything else returns the field to it.
    installer_drive_path(text, stored);
    set_item_text(id, stored);
}

void installer_window::normalise_source() { normalise_path(installer_source, request_->source); }
void installer_window::normalise_target() { normalise_path(installer_target, request_->target); }

// Unlike a typed path, a chosen folder is stored without the drive-path test. The returned item
// list is freed before the result is used, whether or not a path came from it.
void installer_window::choose_folder(int id, char* stored, const char* prompt, bool target)
{
    BROWSEINFOA browse{};
    browse.hwndOwner = handle();
    browse.lpszTitle = prompt;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    if (!chosen) return;
    shell_allocator allocator;
    char found[MAX_PATH] = {};
    // No path is taken from the list without the shell allocator, so that case ends like a cancel
    // once the list is freed.
    const bool is_folder = allocator.get() && SHGetPathFromIDListA(chosen, found) != FALSE;
    // The list is the caller's on every way out; without the shell's allocator COM's task
    // allocator, which hands out the same memory, takes it back.
    if (allocator.get())
        allocator.get()->Free(chosen);
    else
        CoTaskMemFree(chosen);
    if (!is_folder) return;

    char path[path_max + 1];
    st_copy(path, found);
    end_with_backslash(path);
    // The folder name is searched for anywhere in the upper-cased copy. When it is absent it is
    // appended with a backslash, so choosing "D:\APPS" gives "D:\APPS\" followed by the folder
    // name and a backslash.
    if (target) {
        char upper[path_max + 1];
        st_copy(upper, path);
        st_upper(upper);
        if (!st_find_text(upper, "VKD5")) st_append(path, "VKD5\\");
    }
    set_item_text(id, path);
    st_copy(stored, path, path_max);
}

void installer_window::choose_source()
{
    choose_folder(installer_source, request_->source, "Vyberte složku, odkud se bude instalovat", false);
}

void installer_window::choose_target()
{
    choose_folder(installer_target, request_->target, "Vyberte složku, kam se bude instalovat", true);
}

// The handler flips the check itself, setting the opposite of what get_check reads.
void installer_window::toggle_desktop() { set_check(installer_desktop, get_check(installer_desktop) ? 0 : 1); }

void installer_window::toggle_quick_launch()
{
    set_check(installer_quick_launch, get_check(installer_quick_launch) ? 0 : 1);
}

// Abort is enabled exactly when the other inputs are disabled. Quick launch is enabled only when
// the check found its folder.
void installer_window::set_inputs_enabled(bool enabled)
{
    auto enable = [this](int id, bool on) { on ? enable_item(id) : disable_item(id); };
    const int inputs[] = {installer_source, installer_target, installer_source_browse, installer_target_browse,
                          installer_desktop};
    for (int id : inputs) enable(id, enabled);
    enable(installer_quick_launch, enabled && quick_launch_available_);
    enable(installer_start, enabled);
    enable(installer_end, enabled);
    enable(installer_abort, !enabled);
}

// inst_run returns only when the sequence ends, and the inputs stay disabled until then. The flag
// is reset first so that a close left over from an earlier run is not acted on. After success only
// the end button is usable, so no second run can be started from the form.
void installer_window::run_installation()
{
    request_->desktop = get_check(installer_desktop) ? 1 : 0;
    request_->quick_launch = get_check(installer_quick_launch) ? 1 : 0;
    inst_clear_lines();
    set_inputs_enabled(false);
    close_after_run_ = false;

    if (inst_run(request_)) {
        show_status("Instalace proběhla úspěšně");
        inst_clear_lines();
        inst_show_success();
        enable_item(installer_end);
        disable_item(installer_abort);
        focus_item(installer_end);
        set_default_button(installer_end);
    } else {
        show_status("Instalace nebyla úspěšná");
        set_inputs_enabled(true);
    }
    // Both the uninstall list and the request's files are closed on either outcome.
    ulist_close();
    ifl_close(request_);
    sound_low_beep();
    // A close asked for during the run stands unless the user chose to go on when asked.
    if (close_after_run_ && inst_abort_answer() != 0) request_close();
}

// Only asks the running sequence to abort; the sequence decides when it stops.
void installer_window::request_abort() { inst_request_abort(); }

// The close is posted to the main window rather than done here, so the current handler finishes
// first. Without a main window nothing happens.
void installer_window::request_close()
{
    if (main_window* main = app_main_window()) main->post_close_request();
}
