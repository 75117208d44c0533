// Registry reads and writes of the installer, each key held by an owner that closes it.
#pragma once
#include <windows.h>
#include <cstdint>

// Sole owner of an open registry key.
class key_owner {
public:
    key_owner() = default;
    explicit key_owner(HKEY key) : key_(key) {}
    ~key_owner() { reset(); }
    key_owner(const key_owner&) = delete;
    key_owner& operator=(const key_owner&) = delete;
    HKEY get() const { return key_; }
    HKEY* place() { reset(); return &key_; }
    void reset();
private:
    HKEY key_ = nullptr;
};

// Reads a value of root\key as text into buffer (capacity characters plus the terminator; the
// value's type is not checked). The empty text when the key or the value is missing; key_opened
// (when given) tells which. 1 when the value was read.
int16_t reg_read_text(HKEY root, const char* key, const char* value, char* buffer, int capacity,
                      bool* key_opened = nullptr);

// Creates or opens root\key and sets its default value (value null) or the named value to the
// text as REG_SZ, terminator counted. 1 when both calls succeeded.
int16_t reg_set_default(HKEY root, const char* key, const char* text);
int16_t reg_set_value(HKEY root, const char* key, const char* value, const char* text);
// The same with a REG_DWORD.
int16_t reg_set_number(HKEY root, const char* key, const char* value, DWORD number);
