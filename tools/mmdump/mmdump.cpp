// mmdump [log]: prints the events of the memory manager's event log, "MMBIN.MM" by default.
#include <cstdio>
#include <vector>

#include "tools/mmdump/mmread.h"

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: mmdump [MMBIN.MM]\n");
        return 2;
    }
    const char* path = argc == 2 ? argv[1] : "MMBIN.MM";
    std::vector<mm_event> events;
    const bool whole = mmread_file(path, events);
    for (const mm_event& e : events) std::printf("%s\n", mmread_describe(e).c_str());
    if (!whole) {
        std::fprintf(stderr, "mmdump: %s cannot be read whole\n", path);
        return 1;
    }
    return 0;
}
