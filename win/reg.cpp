#include "win/reg.h"

#include <cstring>

void key_owner::reset()
{
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
}

int16_t reg_read_text(HKEY root, const char* key, const char* value, char* buffer, int capacity,
                      bool* key_opened)
{
    if (capacity < 0) capacity = 0;
    buffer[0] = '\0';
    key_owner opened;
    const bool opens = RegOpenKeyExA(root, key, 0, KEY_READ, opened.place()) == ERROR_SUCCESS;
    if (key_opened) *key_opened = opens;
    if (!opens) return 0;
    // One byte more than the text may hold: a value stored without its terminator still ends.
    DWORD size = static_cast<DWORD>(capacity) + 1;
    DWORD type = 0;
    if (RegQueryValueExA(opened.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS) {
        buffer[0] = '\0';
        return 0;
    }
    buffer[size < static_cast<DWORD>(capacity) + 1 ? size : capacity] = '\0';
    return 1;
}
