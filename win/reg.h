// Registry reads, each key held by an owner that closes it.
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
    // Closes the key held, then gives the place for a new one.
    HKEY* place()
    {
        reset();
        return &key_;
    }
    void reset();

private:
    HKEY key_ = nullptr;
};

// Reads the text value of root\key into buffer (capacity characters plus the terminator). A value
// that does not fit is not read. The buffer holds the empty text when the key or the value is
// missing; key_opened (when given) tells which. 1 when the value was read.
int16_t reg_read_text(HKEY root, const char* key, const char* value, char* buffer, int capacity,
                      bool* key_opened = nullptr);
