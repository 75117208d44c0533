/*
 * Implements the main window, which holds a stack of form windows in numbered slots above a status
 * line. The highest filled slot is the top child: it alone gets the keyboard messages and is the
 * one closed or replaced. Requests to open, replace or close children are posted as messages and
 * carried out later in route. A one-second timer keeps the status line's clock current.
 */
#include "swin2/umain.h"

#include "common/report.h"
#include "common/st.h"
#include "swin/owner.h"
#include "swin/sbar.h"
#include "swin/wrc.h"
#include "swin2/scr1.h"

namespace {
constexpr char kModule[] = "..\\swin2\\umain";
}  // namespace

main_window::main_window()
{
    st_copy(class_name_, "UNI_MAIN_WINDOW", 200);
    st_copy(title_, "Titulek", 200);
    large_icon_ = WRC_ICON_PROGRAM;
    small_icon_ = WRC_ICON_PROGRAM_SMALL;
}

main_window::~main_window()
{
    // Clears the application's main window record only when it still names this window.
    if (handle() && owner_main_window() == handle()) owner_set_main_window(nullptr);
    for (form_window*& child : children_) {
        if (child) child->destroy();
        child = nullptr;
    }
    if (status_) status_->destroy();
    status_ = nullptr;
}

int16_t main_window::open()
{
    // Order matters: the status line needs the window as its parent, and relayout needs the status
    // line to measure.
    if (!create_window()) return 0;
    SetMenu(handle(), nullptr);
    owner_set_main_window(handle());
    status_ = new status_line;
    if (!status_ || !status_->open(handle())) return 0;
    relayout();
    // Startup work is posted, so it runs only after open has returned and the message loop is
    // running.
    PostMessageA(handle(), wm_startup, 0, 0);
    SetTimer(handle(), main_clock_timer, 1000, nullptr);
    return 1;
}

void main_window::post_close_request() { PostMessageA(handle(), wm_close_request, 0, 0); }
// Posted rather than called, so the change happens when the message is taken from the queue and
// not inside the caller's own handler.
void main_window::open_child(int id) { PostMessageA(handle(), wm_open_child, static_cast<WPARAM>(id), 0); }
void main_window::replace_child(int id) { PostMessageA(handle(), wm_replace_child, static_cast<WPARAM>(id), 0); }
void main_window::close_child() { PostMessageA(handle(), wm_close_child, 0, 0); }

form_window* main_window::child(int slot) const
{
    // Out-of-range slots, including the -1 from an empty stack, give null.
    return slot >= 0 && slot < main_child_slots ? children_[slot] : nullptr;
}

int main_window::top_slot() const
{
    for (int slot = main_child_slots - 1; slot >= 0; --slot)
        if (children_[slot]) return slot;
    return -1;
}

form_window* main_window::top_child() const { return child(top_slot()); }

int16_t main_window::status_text(int field, const char* text)
{
    if (!status_ || !status_->handle() || !text) return 0;
    if (field < 0 || field >= sbar_fields) {
        REPORT_FAULT(kModule);
        return 0;
    }
    status_->set_text(field, text);
    on_status_message(field, text);
    return 1;
}

int16_t main_window::status_share(int field, int percent)
{
    if (!status_ || !status_->handle()) return 0;
    if (field < 0 || field >= sbar_fields) {
        REPORT_FAULT(kModule);
        return 0;
    }
    status_->set_share(field, percent);
    return 1;
}

int main_window::pre_translate_key(MSG* msg)
{
    form_window* top = top_child();
    return top && top->handle() ? top->pre_translate_key(msg) : 0;
}

// The base creates nothing, so open requests do nothing until a derived window supplies forms.
form_window* main_window::create_child(int) { return nullptr; }
void main_window::on_status_message(int, const char*) {}

void main_window::open_child_now(int id)
{
    // A new child always goes one slot above the current top; a full stack is an internal fault.
    int slot = top_slot() + 1;
    if (slot >= main_child_slots) {
        REPORT_FAULT(kModule);
        return;
    }
    form_window* made = create_child(id);
    if (!made) return;
    children_[slot] = made;
    relayout();
}

int16_t main_window::close_top_child()
{
    int slot = top_slot();
    // An empty stack counts as closed, so a replace request then simply opens the new child.
    if (slot < 0) return 1;
    form_window* top = children_[slot];
    if (!top->may_close()) return 0;
    // A query inside may_close runs a message loop: a request taken there may have closed this
    // child already, and that request finishes the job.
    if (children_[slot] != top) return 0;
    children_[slot] = nullptr;
    top->destroy();
    relayout();
    return 1;
}

LRESULT main_window::route(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_TIMER:
        if (wparam == main_clock_timer && status_) status_->refresh_clock();
        return 0;
    case wm_open_child: open_child_now(static_cast<int>(wparam)); return 0;
    case wm_replace_child:
        // A veto from the top child's may_close leaves it in place, and the new child is not
        // opened.
        if (close_top_child()) open_child_now(static_cast<int>(wparam));
        return 0;
    case wm_close_child: close_top_child(); return 0;
    }
    return basic_window::route(message, wparam, lparam);
}

void main_window::on_size(int width, int height, int size_type)
{
    if (size_type == SIZE_MINIMIZED) return;  // keep the children's layout for the restore
    int status_height = 0;
    if (status_ && status_->handle()) {
        status_->show_grip(size_type != SIZE_MAXIMIZED);
        status_height = status_->height();
        MoveWindow(status_->handle(), 0, height - status_height, width, status_height, TRUE);
    }
    // Children fill the space above the status line: a 600-pixel client with a 22-pixel status
    // line gives 578. A status line taller than the client leaves 0.
    int child_height = height > status_height ? height - status_height : 0;
    for (form_window* child : children_)
        if (child && child->handle()) MoveWindow(child->handle(), 0, 0, width, child_height, TRUE);
}

void main_window::on_set_focus(HWND)
{
    // Focus goes back to the control remembered at deactivation if it still exists inside this
    // window; otherwise the top child gets it.
    if (focus_ && IsWindow(focus_) && IsChild(handle(), focus_)) {
        SetFocus(focus_);
        return;
    }
    form_window* top = top_child();
    if (top && top->handle()) SetFocus(top->handle());
}

void main_window::on_deactivate()
{
    HWND focus = GetFocus();
    if (focus && IsChild(handle(), focus)) focus_ = focus;
}

void main_window::on_close_request()
{
    // Children close from the top down, and the first veto stops the loop, leaving the window
    // open.
    while (top_slot() >= 0)
        if (!close_top_child()) return;
    PostMessageA(handle(), WM_CLOSE, 0, 0);
}

// The system close goes through the same request, so each child can still veto it.
void main_window::on_system_close() { post_close_request(); }

void main_window::on_destroy()
{
    KillTimer(handle(), main_clock_timer);
    owner_set_main_window(nullptr);
    // Ends the application's message loop.
    PostQuitMessage(0);
}
