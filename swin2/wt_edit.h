// Single-line edit of a form.
#pragma once
#include "swin2/wt_item.h"

class edit_field : public control_item {
public:
    edit_field(basic_window* form, int id);
};
