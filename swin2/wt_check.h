// Check box of a form. It is not automatic: the form decides what a click does.
#pragma once
#include "swin2/wt_item.h"

class check_box : public control_item {
public:
    check_box(basic_window* form, int id);

    // 1 checked, 0 unchecked, -1 indeterminate; kept before the window exists.
    void set_check(int state);
    int check() const { return state_; }

    void initialise() override;

private:
    int state_ = 0;
};
