/*
 * Hands out and takes back heap blocks; when mm_debug_start has switched the debug mode on, it
 * also wraps each new block in guard words, numbers it and writes one fixed-size record per event
 * to the event log. Every public entry goes through allocate or release, and these share the
 * guarded map, the sequence counter and the watch slots. A block's guards are checked when it is
 * released or named by mm_check_object, and a watched block's guards are checked at every later
 * allocation, release and check. Blocks in the guarded map are freed from their guard base even
 * after mm_debug_end.
 */
#include "common/mm.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "common/report.h"

namespace {

constexpr char kModule[] = "..\\common\\mm";
// 400 bytes on each side of the caller's bytes, so a guarded block takes 800 bytes more than
// asked.
constexpr size_t guard_bytes = mm_guard_words * 4;
constexpr int watch_slots = 100;

struct block_info {
    uint32_t size;
    int32_t sequence;
};

bool debug_on = false;
FILE* event_log = nullptr;
// The sequence number the next debug allocation gets; mm_debug_start sets it to 1, and normal mode
// never moves it.
int32_t counter = 0;
// The sequence number from the "$m" switch; 0 watches nothing, since numbering starts at 1.
int32_t watch_number = 0;
void* watched[watch_slots];
char command_line[mm_event_context_size];

// Every block laid out with guards, with its size and number. A block allocated before the debug
// mode began is not here and is freed plainly; a guarded block freed after it ended is found here.
std::unordered_map<void*, block_info>& guarded()
{
    // Created once and never destroyed, so releases during static destruction still find their
    // blocks.
    static auto* blocks = new std::unordered_map<void*, block_info>;
    return *blocks;
}

// Writes little-endian whatever the host order, as the log format requires.
void put_u16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put_u32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Reads a guard word in host order, the order allocate stored it in with memcpy.
uint32_t word_at(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Copies at most n bytes and terminates; the memory manager sits below the string module.
void copy_cut(char* dst, const char* src, size_t n)
{
    // dst needs room for n + 1 bytes; a longer src is cut at n characters.
    const size_t len = std::strlen(src);
    const size_t k = len < n ? len : n;
    std::memcpy(dst, src, k);
    dst[k] = 0;
}

// Appends within n characters; a cut result ends in the append's cut mark, as st_append does.
void append_cut(char* dst, const char* src, size_t n)
{
    const size_t have = std::strlen(dst);
    const size_t add = std::strlen(src);
    // Example with n 5: "abc" plus "xyz" is 6 characters, so "xy" is copied, then the fifth
    // character becomes the mark, leaving "abcx" and the mark.
    if (have + add > n) {
        if (have < n) std::memcpy(dst + have, src, n - have);
        dst[n - 1] = static_cast<char>(0xAF);
        dst[n] = 0;
        return;
    }
    std::memcpy(dst + have, src, add + 1);
}

const char* base_name(const char* path)
{
    // A null module, as from mm_free_object and the start and end events, logs an empty name.
    if (!path) return "";
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

void log_event(uint16_t type, const void* block, long size, int32_t sequence, const char* module, int line,
               const char* context)
{
    // Zeroed first so unused module and context bytes are padding; type at 0, address at 2, size
    // at 6, sequence at 10, module at 14 to 35, line at 36, context from 38.
    unsigned char record[mm_event_record_size + mm_event_context_size] = {};
    put_u16(record, type);
    put_u32(record + 2, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)));
    put_u32(record + 6, static_cast<uint32_t>(size));
    put_u32(record + 10, static_cast<uint32_t>(sequence));
    // At most 21 characters, so byte 35 stays zero and the name is always terminated.
    copy_cut(reinterpret_cast<char*>(record + 14), base_name(module), mm_event_module_size - 1);
    put_u16(record + 36, static_cast<uint16_t>(line));
    if (context)
        copy_cut(reinterpret_cast<char*>(record + mm_event_record_size), context, mm_event_context_size - 1);
    // Flushed per record, so the file holds every event logged before the program stops.
    std::fwrite(record, 1, sizeof record, event_log);
    std::fflush(event_log);
}

void log_message(const char* text, const void* block, const block_info& info, const char* module, int line)
{
    log_event(mm_event_message, block, info.size, info.sequence, module, line, text);
}

struct guard_state {
    bool start_ok;
    bool end_ok;
};

guard_state check_guards(const void* block, const block_info& info)
{
    const auto* user = static_cast<const unsigned char*>(block);
    guard_state state{true, true};
    // Every word on both sides must equal the recorded size; one differing word marks that side
    // damaged.
    for (size_t i = 0; i < guard_bytes; i += 4) {
        if (word_at(user - guard_bytes + i) != info.size) state.start_ok = false;
        if (word_at(user + info.size + i) != info.size) state.end_ok = false;
    }
    return state;
}

void check_watched(const char* module, int line)
{
    auto& blocks = guarded();
    // A slot whose block is no longer in the guarded map is skipped.
    for (void* block : watched) {
        if (!block) continue;
        auto it = blocks.find(block);
        if (it == blocks.end()) continue;
        const guard_state state = check_guards(block, it->second);
        if (state.start_ok && state.end_ok) continue;
        char text[mm_event_context_size];
        std::snprintf(text, sizeof text, "      Chyba! Pamet kontrolovaneho ukazatele %p byla prepsana!", block);
        log_message(text, block, it->second, module, line);
    }
}

void watch(void* block)
{
    for (void*& slot : watched) {
        if (!slot) {
            slot = block;
            return;
        }
    }
    REPORT_FAULT(kModule);
}

void unwatch(void* block)
{
    for (void*& slot : watched)
        if (slot == block) slot = nullptr;
}

// Plain heap in normal mode; in debug mode a guarded block, logged and counted.
void* allocate(uint16_t type, long size, bool zeroed, const char* module, int line)
{
    // Asked in both modes, so a replacement mm_heap_allows sees every request.
    const bool allowed = mm_heap_allows(size, module, line);
    if (!debug_on) {
        if (!allowed) return nullptr;
        return zeroed ? std::calloc(1, static_cast<size_t>(size)) : std::malloc(static_cast<size_t>(size));
    }

    // Taken before the request, so a failed allocation also uses up a number and logs an event
    // with a null block.
    const int32_t sequence = counter;
    const auto bytes = static_cast<size_t>(size);
    unsigned char* user = nullptr;
    // The guard words hold the size; the guards themselves must fit too.
    if (allowed && static_cast<uint64_t>(bytes) <= UINT32_MAX - 2 * guard_bytes) {
        // Example: 100 bytes gives a total of 900, and the caller's part starts 400 bytes into the
        // base.
        const size_t total = bytes + 2 * guard_bytes;
        auto* base = static_cast<unsigned char*>(zeroed ? std::calloc(1, total) : std::malloc(total));
        if (base) {
            for (size_t i = 0; i < guard_bytes; i += 4) {
                const auto guard = static_cast<uint32_t>(bytes);
                std::memcpy(base + i, &guard, 4);
                std::memcpy(base + guard_bytes + bytes + i, &guard, 4);
            }
            user = base + guard_bytes;
            try {
                // When the map cannot record the block, the block is given back and the caller
                // sees an allocation failure.
                guarded()[user] = block_info{static_cast<uint32_t>(bytes), sequence};
            } catch (const std::bad_alloc&) {
                std::free(base);
                user = nullptr;
            }
        }
    }
    log_event(type, user, size, sequence, module, line, nullptr);
    if (user && sequence == watch_number) watch(user);
    check_watched(module, line);
    ++counter;
    return user;
}

void release(void* block, const char* module, int line)
{
    // Null is ignored in both modes and logs nothing.
    if (!block) return;
    auto& blocks = guarded();
    const auto it = blocks.find(block);
    const bool is_guarded = it != blocks.end();
    // A block the debug mode did not allocate logs size 0 and sequence 0.
    const block_info info = is_guarded ? it->second : block_info{0, 0};
    if (debug_on) {
        // Dropped from the watch slots before it is freed, so later checks never read its memory.
        unwatch(block);
        log_event(mm_event_free, block, info.size, info.sequence, module, line, nullptr);
        if (is_guarded) {
            const guard_state state = check_guards(block, info);
            if (!state.start_ok || !state.end_ok)
                log_message("      Chyba! Uvolnovana pamet byla na zacatku nebo konci bloku prepsana", block, info,
                            module, line);
        }
        check_watched(module, line);
    }
    // Also outside the debug mode: a guarded block is freed from its base, 400 bytes before the
    // caller's pointer.
    if (is_guarded) {
        blocks.erase(it);
        std::free(static_cast<unsigned char*>(block) - guard_bytes);
    } else {
        std::free(block);
    }
}

}  // namespace

void* mm_alloc(long size, const char* module, int line)
{
    if (size <= 0) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return allocate(mm_event_alloc, size, false, module, line);
}

void* mm_calloc(long count, long size, const char* module, int line)
{
    if (count <= 0 || size <= 0) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    // An overflowing product is a request no heap can meet.
    if (static_cast<unsigned long>(count) > static_cast<unsigned long>(LONG_MAX) / static_cast<unsigned long>(size))
        return nullptr;
    // Example: count 3 and size 4 ask for 12 zero-filled bytes; an overflowing product returns
    // null without a fault report.
    return allocate(mm_event_calloc, count * size, true, module, line);
}

void* mm_alloc_object(long size, const char* module, int line)
{
    if (size <= 0) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return allocate(mm_event_alloc_object, size, true, module, line);
}

void mm_free(void* block, const char* module, int line)
{
    release(block, module, line);
}

void mm_free_object(void* block)
{
    release(block, nullptr, 0);
}

void mm_check_object(void* block, const char* module, int line)
{
    // Does nothing at all outside the debug mode.
    if (!debug_on || !block) return;
    auto& blocks = guarded();
    const auto it = blocks.find(block);
    const block_info info = it != blocks.end() ? it->second : block_info{0, 0};
    log_event(mm_event_check_object, block, info.size, info.sequence, module, line, nullptr);
    if (it != blocks.end()) {
        const guard_state state = check_guards(block, info);
        // Unlike a release, a check logs damage at the start and at the end as separate messages.
        if (!state.start_ok)
            log_message("      Chyba! Uvolnovana pamet byla na zacatku bloku prepsana", block, info, module, line);
        if (!state.end_ok)
            log_message("      Chyba! Uvolnovana pamet byla na konci bloku prepsana", block, info, module, line);
    }
    check_watched(module, line);
}

void mm_debug_start(int argc, char** argv)
{
    if (debug_on || !argv) return;
    const char* switch_arg = nullptr;
    // Only the first matching argument counts, and argv[0] is never looked at.
    for (int i = 1; i < argc && !switch_arg; ++i)
        if (argv[i] && argv[i][0] == '$' && (argv[i][1] == 'm' || argv[i][1] == 'M')) switch_arg = argv[i];
    if (!switch_arg) return;

    event_log = std::fopen(mm_event_log_name, "wb");
    // When the log cannot be created, a message is printed and the mode stays off.
    if (!event_log) {
        std::printf("Nelze otevrit soubor %s!", mm_event_log_name);
        std::fflush(stdout);
        return;
    }
    watch_number = 0;
    // Digits stop being read once the number reaches 100000000, keeping it within int32_t:
    // "$m1234" gives 1234, and a non-digit right after "$m" leaves 0.
    for (const char* d = switch_arg + 2; *d >= '0' && *d <= '9' && watch_number < 100000000; ++d)
        watch_number = watch_number * 10 + (*d - '0');
    std::memset(watched, 0, sizeof watched);
    command_line[0] = 0;
    // All arguments, the program name included, joined by single spaces and cut at 209 characters
    // with the cut mark.
    for (int i = 0; i < argc; ++i) {
        if (!argv[i]) continue;
        if (i > 0) append_cut(command_line, " ", mm_event_context_size - 1);
        append_cut(command_line, argv[i], mm_event_context_size - 1);
    }
    // Set before the start event, so that event logs 1, the next number to be given.
    counter = 1;
    debug_on = true;
    log_event(mm_event_start, nullptr, 0, counter, nullptr, 0, command_line);
}

void mm_debug_end()
{
    if (!debug_on) return;
    log_event(mm_event_end, nullptr, 0, counter, nullptr, 0, command_line);
    std::fclose(event_log);
    event_log = nullptr;
    debug_on = false;
    // The guarded map is kept, so release still frees those blocks from their base.
    std::memset(watched, 0, sizeof watched);
    std::printf("\nStatistika alokace pameti aktivni - spust program VEDE32.EXE !!!\n");
    std::fflush(stdout);
}

bool mm_debug_on()
{
    return debug_on;
}
