// What a drive reports about its free space.
#pragma once
#include <cstdint>

struct drive_space {
    uint64_t free_clusters;
    uint64_t cluster_size;   // bytes per sector times sectors per cluster
};

// Asks the root of the drive with this letter; 0 when the system cannot say.
int16_t drive_free_space(char letter, drive_space* space);
