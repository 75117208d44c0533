/*
 * Shows modal message dialogs built from a few fixed kinds, and turns each dialog's result into
 * the small integers the queries return. A kind pairs a dialog template, a title, button captions
 * and a command table that ends the dialog with a result id. message_dialog sets its title, text
 * and captions when it opens, and run_message and run_query choose the placement and refuse a null
 * text. ask_yes_no, show_notice and show_status go through the current user channel, which is the
 * window channel unless user_set_channel installs another. The cancel, all and owned queries and
 * the error dialogs open their dialogs directly.
 */
#include "win/dw_wm.h"
#include "win/user_channel.h"

#include <cstdarg>
#include <cstdio>

#include "common/report.h"
#include "swin/dialog.h"
#include "swin/wrun.h"
#include "swin/wrc.h"

namespace {

// Module name given with every fault this file reports.
constexpr char kModule[] = "..\\win\\dw_wm";

constexpr char title_query[] = "Dotaz";
constexpr char title_notice[] = "Oznámení";

struct button_text {
    int id;
    const char* text;
};

// Ends the dialog with its template argument as the result, so one table row ties a command to one
// result id.
template <int result>
int16_t end_with(dialog_box& dialog, WPARAM, LPARAM)
{
    dialog.end(result);
    return 1;
}

constexpr uint8_t on = command_active;

// Each table ends with an all-zero row. The three-answer kind shares this table with the
// two-answer kind; in the two-answer kind a cancel command gives WRC_ID_CANCEL, which
// yes_no_answer turns into 0.
const command_row yes_no_commands[] = {
    {on, WM_COMMAND, WRC_ID_YES, end_with<WRC_ID_YES>},
    {on, WM_COMMAND, WRC_ID_NO, end_with<WRC_ID_NO>},
    {on, WM_COMMAND, WRC_ID_CANCEL, end_with<WRC_ID_CANCEL>},
    {0, 0, 0, nullptr},
};
// The notice reacts to its one button alone.
const command_row notice_commands[] = {
    {on, WM_COMMAND, WRC_ID_YES, end_with<WRC_ID_YES>},
    {0, 0, 0, nullptr},
};
const command_row yes_no_all_commands[] = {
    {on, WM_COMMAND, WRC_ID_YES, end_with<WRC_ID_YES>},
    {on, WM_COMMAND, WRC_ID_NO, end_with<WRC_ID_NO>},
    {on, WM_COMMAND, WRC_ID_CANCEL, end_with<WRC_ID_CANCEL>},
    {on, WM_COMMAND, WRC_ID_ALL, end_with<WRC_ID_ALL>},
    {0, 0, 0, nullptr},
};
// The error dialog has nothing to cancel: Esc confirms it.
const command_row error_commands[] = {
    {on, WM_COMMAND, WRC_ID_YES, end_with<WRC_ID_YES>},
    {on, WM_COMMAND, WRC_ID_CANCEL, end_with<WRC_ID_YES>},
    {0, 0, 0, nullptr},
};

// Captions are listed in button order; "&" marks the access key.
const button_text yes_no_buttons[] = {{WRC_ID_YES, "&Ano"}, {WRC_ID_NO, "&Ne"}};
const button_text ok_button[] = {{WRC_ID_YES, "&O.K."}};
const button_text yes_no_cancel_buttons[] = {{WRC_ID_YES, "&Ano"}, {WRC_ID_NO, "&Ne"}, {WRC_ID_CANCEL, "&Storno"}};
const button_text yes_no_all_buttons[] = {
    {WRC_ID_YES, "&Ano"}, {WRC_ID_NO, "&Ne"}, {WRC_ID_ALL, "&Vše"}, {WRC_ID_CANCEL, "&Storno"}};

// What one kind of message dialog is made of.
struct message_kind {
    int template_id;
    const char* title;
    const button_text* buttons;
    int button_count;
    const command_row* commands;
};

// n is taken from the array itself, so button_count always matches the captions listed.
template <int n>
constexpr message_kind kind(int template_id, const char* title, const button_text (&buttons)[n],
                            const command_row* commands)
{
    return {template_id, title, buttons, n, commands};
}

const message_kind yes_no_kind = kind(WRC_DLG_YES_NO, title_query, yes_no_buttons, yes_no_commands);
const message_kind notice_kind = kind(WRC_DLG_NOTICE, title_notice, ok_button, notice_commands);
const message_kind yes_no_cancel_kind =
    kind(WRC_DLG_YES_NO_CANCEL, title_query, yes_no_cancel_buttons, yes_no_commands);
const message_kind yes_no_all_kind = kind(WRC_DLG_YES_NO_ALL, title_query, yes_no_all_buttons, yes_no_all_commands);

// A dialog that shows one text with a title and a row of buttons; the texts replace the
// template's placeholders when it opens.
class message_dialog : public dialog_box {
public:
    message_dialog(const message_kind& kind, HWND owner, const char* title, const char* text)
        : dialog_box(kind.template_id, owner), kind_(kind), title_(title), text_(text)
    {
        set_command_table(kind.commands);
    }

protected:
    int16_t on_init() override
    {
        dialog_control* label = add_control(WRC_ID_TEXT);
        // Room for four buttons, the most that any kind here has.
        dialog_control* buttons[4] = {};
        for (int i = 0; i < kind_.button_count; ++i) {
            buttons[i] = add_control(kind_.buttons[i].id);
            if (!buttons[i]) return 0;
        }
        // Every control is looked up before any text is set, so a missing control makes the dialog
        // fail with nothing changed.
        if (!label) return 0;
        set_title(title_);
        for (int i = 0; i < kind_.button_count; ++i) buttons[i]->set_text(kind_.buttons[i].text);
        label->set_text(text_);
        return 1;
    }

private:
    // Held by reference; every kind passed here is a namespace-scope constant.
    const message_kind& kind_;
    const char* title_;
    const char* text_;
};

// Runs one message dialog and gives its result; with centring over the owner when asked.
int run_message(const message_kind& kind, HWND owner, bool over_owner, const char* text, const char* title = nullptr)
{
    // A caller's title replaces the kind's; only the error dialogs pass one.
    message_dialog dialog(kind, owner, title ? title : kind.title, text);
    if (over_owner) dialog.set_placement(dialog_placement::owner_centre);
    return dialog.run_modal();
}

int run_query(const message_kind& kind, HWND owner, const char* text)
{
    // A null text is reported as a fault, and 0 then reads as a non-start. yes_no_answer(0) gives
    // 0, yes_no_cancel_answer(0) gives -1 and yes_no_all_answer(0) gives 0.
    if (!text) {
        REPORT_FAULT(kModule);
        return 0;  // as a dialog that could not start
    }
    return run_message(kind, owner, owner != nullptr, text);
}

// Results 0 and 3 mean the dialog never appeared; any other result, including a cancel, counts as
// shown.
bool shown(int result) { return result != 0 && result != 3; }

const message_kind error_kind = kind(WRC_DLG_ERROR, report_title_error, ok_button, error_commands);

int16_t run_error(HWND owner, const char* title, const char* text)
{
    return shown(run_message(error_kind, owner, owner != nullptr, text, title)) ? 1 : 0;
}

int16_t run_fault(HWND owner, const char* title, const char* module, int line)
{
    // One extra byte for the terminator.
    char text[report_fault_limit + 1];
    report_fault_text(text, module, line);
    return run_error(owner, title, text);
}

}  // namespace

int16_t yes_no_answer(int result) { return result == WRC_ID_YES ? 1 : 0; }

int16_t yes_no_cancel_answer(int result)
{
    if (result == WRC_ID_YES) return 1;
    if (result == WRC_ID_NO) return 0;
    return -1;
}

// Any other result, WRC_ID_NO or a failure, gives 0.
int16_t yes_no_all_answer(int result)
{
    switch (result) {
    case WRC_ID_YES: return 1;
    case WRC_ID_ALL: return 2;
    case WRC_ID_CANCEL: return -1;
    default: return 0;
    }
}

namespace {

class window_channel final : public user_channel {
public:
    int16_t ask(const char* text) override { return yes_no_answer(run_query(yes_no_kind, nullptr, text)); }
    int16_t notice(const char* text) override
    {
        if (!text) {
            REPORT_FAULT(kModule);
            return 0;
        }
        // The notice has no owner but still asks to be centred over it.
        return shown(run_message(notice_kind, nullptr, true, text)) ? 1 : 0;
    }
    void status(const char* text) override
    {
        // A null text is ignored without a fault report.
        if (text) app_status_text(0, text);
    }
};

// current_channel starts at this object, so the free functions work before any channel is set.
window_channel the_window_channel;
user_channel* current_channel = &the_window_channel;

}  // namespace

user_channel& user_window_channel() { return the_window_channel; }

user_channel* user_set_channel(user_channel* channel)
{
    user_channel* old = current_channel;
    // A null argument restores the window channel, so current_channel is never null; the previous
    // channel is returned so that a caller can put it back.
    current_channel = channel ? channel : &the_window_channel;
    return old;
}

user_channel& user_current_channel() { return *current_channel; }

int16_t ask_yes_no(const char* text) { return current_channel->ask(text); }

int16_t ask_yes_no_f(const char* format, ...)
{
    if (!format) {
        REPORT_FAULT(kModule);
        return 0;
    }
    char text[dw_format_limit + 1];
    va_list args;
    va_start(args, format);
    // Text longer than dw_format_limit characters is cut off.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return ask_yes_no(text);
}

int16_t show_notice(const char* text) { return current_channel->notice(text); }

void show_status(const char* text) { current_channel->status(text); }

void show_status_f(const char* format, ...)
{
    // A null format is ignored quietly here, while ask_yes_no_f reports it as a fault.
    if (!format) return;
    char text[dw_format_limit + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    show_status(text);
}

int16_t ask_yes_no_cancel(const char* text)
{
    return yes_no_cancel_answer(run_query(yes_no_cancel_kind, nullptr, text));
}

int16_t ask_yes_no_all(const char* text) { return yes_no_all_answer(run_query(yes_no_all_kind, nullptr, text)); }

int16_t ask_yes_no_owned(HWND owner, const char* text)
{
    return yes_no_answer(run_query(yes_no_kind, owner, text));
}

int16_t ask_yes_no_cancel_owned(HWND owner, const char* text)
{
    return yes_no_cancel_answer(run_query(yes_no_cancel_kind, owner, text));
}

int16_t ask_yes_no_all_owned(HWND owner, const char* text)
{
    return yes_no_all_answer(run_query(yes_no_all_kind, owner, text));
}

int16_t error_dialog(HWND owner, const char* text)
{
    if (!text) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return run_error(owner, report_title_error, text);
}

int16_t error_dialog_fault(HWND owner, const char* module, int line)
{
    // Only the title differs from error_dialog_switch.
    return run_fault(owner, report_title_internal, module, line);
}

int16_t error_dialog_switch(HWND owner, const char* module, int line)
{
    return run_fault(owner, report_title_switch, module, line);
}
