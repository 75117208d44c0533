// Title of a form: a title control with its face and colours given as colour-table indices.
#pragma once
#include <windows.h>

#include "swin2/wt_item.h"

class title_item : public control_item {
public:
    title_item(basic_window* form, int id);

    // An empty face keeps the control's own (from the configuration).
    void set_face(const char* face);
    // Colour-table indices; -1 keeps the control's default.
    void set_colours(int text_index, int background_index);

    void initialise() override;

private:
    char face_[LF_FACESIZE] = {};
    int text_index_ = -1;
    int background_index_ = -1;
};
