#include "swin2/wt_stat.h"

static_text::static_text(form_window* form, int id)
    : control_item(form, id, kind_static_text, "STATIC", 0x54000000, 0)
{
}
