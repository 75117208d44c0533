// Push button of a form, drawn by the library; buttons marked default answer the Enter key.
#pragma once
#include "swin2/wt_item.h"

class push_button : public control_item {
public:
    push_button(basic_window* form, int id);

    bool is_default() const { return default_; }
    void set_default(bool on);

    LRESULT draw(const DRAWITEMSTRUCT* draw) override;

private:
    bool default_ = false;
};
