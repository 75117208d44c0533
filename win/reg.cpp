/*
 * Reads registry values as text and writes them as REG_SZ or REG_DWORD; every opened key sits in a
 * key_owner, so it is closed whatever the outcome.
 */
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
    // A negative capacity leaves room for the terminator only.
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
    // size now counts the bytes stored. For example, with capacity 4 and a stored "abcd" plus
    // terminator, size is 5, which is not below 5, so the terminator goes at index 4.
    buffer[size < static_cast<DWORD>(capacity) + 1 ? size : capacity] = '\0';
    return 1;
}

namespace {

int16_t set_data(HKEY root, const char* key, const char* value, DWORD type, const BYTE* data, DWORD size)
{
    key_owner opened;
    // Creates the key when missing, otherwise opens it; either way the value is written to it.
    if (RegCreateKeyExA(root, key, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        opened.place(), nullptr) != ERROR_SUCCESS)
        return 0;
    return RegSetValueExA(opened.get(), value, 0, type, data, size) == ERROR_SUCCESS;
}

}  // namespace

int16_t reg_set_default(HKEY root, const char* key, const char* text)
{
    return reg_set_value(root, key, nullptr, text);
}

int16_t reg_set_value(HKEY root, const char* key, const char* value, const char* text)
{
    return set_data(root, key, value, REG_SZ, reinterpret_cast<const BYTE*>(text),
                    static_cast<DWORD>(strlen(text) + 1));
}

int16_t reg_set_number(HKEY root, const char* key, const char* value, DWORD number)
{
    return set_data(root, key, value, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}
