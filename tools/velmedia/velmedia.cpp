// velmedia: makes installation media from a directory tree; see media_maker.h.
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "tools/velmedia/media_maker.h"

int main(int argc, char** argv)
{
#ifdef _WIN32
    const bool terminal = _isatty(_fileno(stderr));
#else
    const bool terminal = isatty(fileno(stderr));
#endif
    return velmedia_main(argc - 1, argv + 1, std::cout, std::cerr, terminal);
}
