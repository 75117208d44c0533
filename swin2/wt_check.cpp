/*
 * Wraps a check box and keeps its three-way state in state_, so a state set before creation is
 * applied by initialise once create has made the window.
 */
#include "swin2/wt_check.h"

namespace {
// Not automatic: the form decides what a click does.
constexpr DWORD check_box_style = item_base_style | WS_TABSTOP | BS_VCENTER | BS_CHECKBOX;
static_assert(check_box_style == 0x54010C02, "check box style");
}  // namespace

check_box::check_box(basic_window* form, int id)
    : control_item(form, id, kind_check_box, "BUTTON", check_box_style, 0)
{
}

void check_box::set_check(int state)
{
    // Any negative value folds to -1 and any positive one to 1: 5 becomes 1, and -3 becomes -1.
    state_ = state < 0 ? -1 : state > 0 ? 1 : 0;
    if (handle_)
        SendMessageA(handle_, BM_SETCHECK, state_ < 0 ? BST_INDETERMINATE : state_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void check_box::initialise() { set_check(state_); }
