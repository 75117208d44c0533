// Start-up of a program of the window library. The program's entry creates it first, before
// anything else runs, and it ends after the entry's work is done:
//   the memory manager (its debug mode from the command line), the message-box reports, the empty
//   configuration store `system_config` and the empty function-table set `function_tables`;
// at the end the store and the function tables go, then the memory manager ends.
#pragma once

class app_startup {
public:
    app_startup(int argc, char** argv);
    ~app_startup();
    app_startup(const app_startup&) = delete;
    app_startup& operator=(const app_startup&) = delete;
};
