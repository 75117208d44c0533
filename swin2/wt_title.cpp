/*
 * Describes a title control whose face and colours are stored first and then sent to the window as
 * messages. initialise replays the stored values once create has made the window.
 */
#include "swin2/wt_title.h"

#include "common/st.h"
#include "swin/wgd.h"
#include "swin2/ucc_titl.h"

static_assert(item_base_style == 0x54000000, "title style");

title_item::title_item(basic_window* form, int id)
    : control_item(form, id, kind_title, title_class_name, item_base_style, 0)
{
}

void title_item::set_face(const char* face)
{
    // A null face is treated as empty, and an empty face sends nothing.
    st_copy(face_, face ? face : "", LF_FACESIZE - 1);
    if (handle_ && face_[0]) SendMessageA(handle_, title_set_face, 0, reinterpret_cast<LPARAM>(face_));
}

void title_item::set_colours(int text_index, int background_index)
{
    text_index_ = text_index;
    background_index_ = background_index;
    if (!handle_) return;
    if (text_index_ >= 0) SendMessageA(handle_, title_set_text_colour, app_colour(text_index_), 0);
    if (background_index_ >= 0) SendMessageA(handle_, title_set_background, app_colour(background_index_), 0);
}

void title_item::initialise()
{
    set_face(face_);
    set_colours(text_index_, background_index_);
}
