// Start-up of a program of the window library. The program's entry creates it first, before
// anything else runs, and it ends after the entry's work is done. It starts, in this order, the
// debug mode (memory manager and file statistics, as the command line asks), the message-box
// reports, the empty configuration store `system_config` and the empty function-table set
// `function_tables`, and ends them in reverse order.
#pragma once

#include "swin/wco.h"

class app_startup {
public:
    app_startup(int argc, char** argv);
    ~app_startup();
    app_startup(const app_startup&) = delete;
    app_startup& operator=(const app_startup&) = delete;

private:
    // What must run before the store exists and end after it is gone.
    class process_base {
    public:
        process_base(int argc, char** argv);
        ~process_base();
        process_base(const process_base&) = delete;
        process_base& operator=(const process_base&) = delete;
    };

    process_base base_;
    wco_owner config_;
};
