// Sound cues of the library, played only while the switch is on (it starts on).
#pragma once
#include <cstdint>

int16_t sound_switch();
void set_sound_switch(int16_t on);
void sound_low_beep();
void sound_rising_triple();
void sound_bounce();
void sound_high_beep();
void sound_click();
