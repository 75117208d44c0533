// Static text of a form: a left-aligned label whose marked letter hands the focus to the next item.
#pragma once
#include "swin2/wt_item.h"

class static_text : public control_item {
public:
    static_text(basic_window* form, int id);
};
