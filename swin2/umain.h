// Main window of a program: the status line along the bottom and up to 20 child windows above it,
// of which the highest filled slot is the top child.
#pragma once
#include <windows.h>

#include <cstdint>

#include "swin2/bw.h"

class form_window;
class status_line;

constexpr UINT wm_replace_child = WM_USER + 200;
constexpr UINT wm_open_child = WM_USER + 201;
constexpr UINT wm_close_child = WM_USER + 202;
constexpr int main_child_slots = 20;
constexpr UINT_PTR main_clock_timer = 100;

class main_window : public basic_window {
public:
    main_window();
    ~main_window() override;

    // Creates the window without a menu bar, its status line, lays out, posts itself the start-up
    // message and starts the clock; 0 after a report.
    int16_t open();

    // Requests, posted to the window.
    void post_close_request();
    void open_child(int id);
    void replace_child(int id);
    void close_child();

    form_window* child(int slot) const;
    form_window* top_child() const;
    status_line* status() const { return status_; }
    // Shows the text in the status line field as it is, then hands it to on_status_message;
    // 0 when there is no status line or the field is not 0..3.
    int16_t status_text(int field, const char* text);
    // The share of a field drawn as a bar behind its text (status_line::set_share).
    int16_t status_share(int field, int percent);
    // The top child's keyboard pre-translation; non-zero when it consumed the message.
    int pre_translate_key(MSG* msg);

    // Additional virtual operations, in order.
    // Makes and opens the child window for the id (null: none for this id).
    virtual form_window* create_child(int id);
    virtual void on_status_message(int field, const char* text);

protected:
    LRESULT route(UINT message, WPARAM wparam, LPARAM lparam) override;
    void on_size(int width, int height, int size_type) override;
    void on_set_focus(HWND previous) override;
    void on_close_request() override;
    void on_destroy() override;
    void on_system_close() override;
    void on_deactivate() override;

private:
    int top_slot() const;  // -1 when there is no child
    void open_child_now(int id);
    // Asks the top child whether it may close and destroys it; 0 when it refused.
    int16_t close_top_child();

    status_line* status_ = nullptr;
    form_window* children_[main_child_slots] = {};
    HWND focus_ = nullptr;  // focused control when the window was last deactivated
};
