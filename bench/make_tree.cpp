// Makes the installation tree of install_bench.sh: about MB megabytes of mixed files in FOLDERS
// folders, always the same bytes for the same arguments.
//
//   make_tree DIR [MB [FOLDERS]]      (default 300 MB in 20 folders; DIR is emptied first)
#include <cstdio>
#include <cstdlib>

#include "bench/media_set.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fputs("usage: make_tree DIR [MB [FOLDERS]]\n", stderr);
        return 2;
    }
    const int mb = argc > 2 ? std::atoi(argv[2]) : 300;
    const int folders = argc > 3 ? std::atoi(argv[3]) : 20;
    if (mb <= 0 || folders < 1 || folders > 99) {
        std::fputs("make_tree: MB must be positive and FOLDERS 1 to 99\n", stderr);
        return 2;
    }
    int files = 0;
    long long bytes = 0;
    if (!media_tree_make(argv[1], mb, folders, &files, &bytes)) {
        std::fprintf(stderr, "make_tree: cannot make the tree in %s\n", argv[1]);
        return 1;
    }
    std::printf("%d files, %lld bytes in %d folders\n", files, bytes, folders);
    return 0;
}
