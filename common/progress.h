// What a long transfer tells between its rounds: how many bytes of the file are done.
#pragma once
#include <cstdint>

// The listener must be quick: it may paint, but dispatches no messages (so nothing else runs
// in the middle of a file).
struct byte_progress {
    void (*told)(void* context, uint64_t done) = nullptr;
    void* context = nullptr;
    void tell(uint64_t done) const
    {
        if (told) told(context, done);
    }
};
