/*
 * Reports a drive's free clusters and its bytes per cluster from its root.
 */
#include "win/drive.h"

#include <windows.h>

int16_t drive_free_space(char letter, drive_space* space)
{
    const char root[] = {letter, ':', '\\', '\0'};
    DWORD sectors = 0, bytes = 0, free_clusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectors, &bytes, &free_clusters, &clusters)) return 0;
    space->free_clusters = free_clusters;
    // With 8 sectors of 512 bytes, the cluster size is 4096.
    space->cluster_size = static_cast<uint64_t>(sectors) * bytes;
    return 1;
}
