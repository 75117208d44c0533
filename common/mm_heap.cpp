#include "common/mm.h"

// On its own in the library so that a program defining mm_heap_allows itself replaces it at link time.
bool mm_heap_allows(long, const char*, int)
{
    return true;
}
