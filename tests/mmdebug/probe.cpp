// Makes the two mistakes the debug mode is there to find: a block written one byte past its end
// and a file left open. Exit code 0 when every step ran.
#include <cstring>

#include "common/debug_mode.h"
#include "common/file.h"
#include "common/mm.h"

int main(int argc, char** argv)
{
    debug_mode_start(argc, argv);
    if (!mm_debug_on()) return 1;
    auto* block = static_cast<char*>(MM_ALLOC(24));
    if (!block) return 2;
    std::memset(block, 'v', 24);
    block[24] = 0;
    MM_FREE(block);

    file_handle* left_open = nullptr;
    if (!file_create(&left_open, "OTEVRENY.TXT") || !file_open(left_open, 2)) return 3;
    if (!file_write_line(left_open, "zustava otevreny")) return 4;
    debug_mode_end();
    return 0;
}
