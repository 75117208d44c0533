/*
 * Gives a single-line edit control a border, a sunken edge and a tab stop.
 */
#include "swin2/wt_edit.h"

namespace {
constexpr DWORD edit_style = item_base_style | WS_BORDER | WS_TABSTOP;
static_assert(edit_style == 0x54810000, "edit style");
}  // namespace

edit_field::edit_field(basic_window* form, int id)
    : control_item(form, id, kind_edit, "EDIT", edit_style, WS_EX_CLIENTEDGE)
{
}
