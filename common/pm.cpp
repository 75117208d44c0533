/*
 * Thin wrappers over the C heap that turn non-positive or overflowing requests into null, and that
 * report a failed string allocation through the log installed by pm_set_log.
 */
#include "common/pm.h"

#include <climits>
#include <cstdlib>

namespace {

pm_log low_memory_log = nullptr;

}  // namespace

void pm_set_log(pm_log log)
{
    low_memory_log = log;
}

void* pm_alloc(long size)
{
    return size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
}

void* pm_calloc(long count, long size)
{
    if (count <= 0 || size <= 0) return nullptr;
    // An overflowing product is a request no heap can meet.
    if (count > LONG_MAX / size) return nullptr;
    return std::calloc(static_cast<size_t>(count), static_cast<size_t>(size));
}

void pm_free(void* block)
{
    std::free(block);
}

void pm_free_clear(void** block)
{
    if (!block) return;
    std::free(*block);
    *block = nullptr;
}

char* pm_alloc_string(long length)
{
    if (length < 0) return nullptr;
    // Checked below LONG_MAX so length + 1 cannot overflow; length 5 asks for 6 zeroed bytes.
    auto* s = length < LONG_MAX ? static_cast<char*>(pm_calloc(length + 1, 1)) : nullptr;
    if (!s && low_memory_log) low_memory_log("Málo paměti");
    return s;
}
