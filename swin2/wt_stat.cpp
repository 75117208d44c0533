/*
 * Sets up a left-aligned static label with the shared base style and no tab stop.
 */
#include "swin2/wt_stat.h"

namespace {
constexpr DWORD static_text_style = item_base_style | SS_LEFT;
static_assert(static_text_style == 0x54000000, "static text style");
}  // namespace

static_text::static_text(basic_window* form, int id)
    : control_item(form, id, kind_static_text, "STATIC", static_text_style, 0)
{
}
