// Start-up of a program of the window library. The program's entry creates it first, before
// anything else runs, and it ends after the entry's work is done:
//   the debug mode (memory manager and file statistics, as the command line asks), the message-box
//   reports, the empty configuration store `system_config` and the empty function-table set
//   `function_tables`;
// at the end the store and the function tables go, then the debug mode ends.
#pragma once

class app_startup {
public:
    app_startup(int argc, char** argv);
    ~app_startup();
    app_startup(const app_startup&) = delete;
    app_startup& operator=(const app_startup&) = delete;
};
