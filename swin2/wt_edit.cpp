#include "swin2/wt_edit.h"

edit_field::edit_field(form_window* form, int id)
    : control_item(form, id, kind_edit, "EDIT", 0x54810000, WS_EX_CLIENTEDGE)
{
}
