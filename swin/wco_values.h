// The value kinds of the configuration store: their text forms, the colour names and the
// key-name table, whose codes other modules store by name.
#pragma once
#include <cstdint>

#include "swin/wco.h"

// Codes of the key-name table (wco_key_name): the first code of each run of names. Within a run
// of four forms a key K has K, Shift+K, Alt+K, Control+K in this order; digits and capital letters
// have K, Alt+K, Control+K.
enum wco_key_code : int16_t {
    wco_key_null = 0,
    wco_key_control_break = 1,
    wco_key_specials = 2,           // Enter, Esc, Mezera, ... Delete: four forms each
    wco_key_tilde = 62,             // four forms
    wco_key_f1 = 66,                // F1..F12: four forms each
    wco_key_digits = 114,           // 0..9: three forms each
    wco_key_capitals = 144,         // A..Z: three forms each
    wco_key_small_a = 222,          // a..z
    wco_key_acute = 248,            // a_s_čárkou, ..., Y_s_čárkou
    wco_key_caron = 260,            // c_s_háčkem, ..., Z_s_háčkem
    wco_key_punctuation = 278,      // ! @ # ... ~
    wco_key_paragraph = 310,
    wco_key_break = 311,
    wco_key_shift_break = 312,
    wco_key_alt_break = 313,
    wco_key_application = 314,      // four forms
    wco_key_control_alt_marks = 318,  // Control_ and Alt_ with \ = - [ ] ; ' , . /
    wco_key_numpad = 338,           // Control_numpad_ and Alt_numpad_ with 0..9 * + / - .
    wco_key_end = wco_key_name_count,
};

// The code of a lower-case letter 'a'..'z'.
constexpr int16_t wco_key_small(char letter)
{
    return static_cast<int16_t>(wco_key_small_a + (letter - 'a'));
}
