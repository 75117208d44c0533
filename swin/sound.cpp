/*
 * Plays fixed tone sequences through Beep, which blocks until each tone ends, so every cue delays
 * its caller by its total duration.
 */
#include "swin/sound.h"

#include <windows.h>

namespace {

int16_t sound_on = 1;

struct tone {
    DWORD frequency;
    DWORD duration;
};

template <int n>
void play(const tone (&tones)[n])
{
    // The switch is read once per cue, so it silences whole sequences; any nonzero value counts as
    // on.
    if (!sound_on) return;
    for (const tone& t : tones) Beep(t.frequency, t.duration);
}

}  // namespace

int16_t sound_switch() { return sound_on; }

void set_sound_switch(int16_t value) { sound_on = value; }

void sound_low_beep() { play({tone{150, 200}}); }

void sound_rising_triple() { play({tone{500, 20}, tone{750, 20}, tone{1000, 20}}); }

void sound_bounce() { play({tone{400, 20}, tone{1000, 20}, tone{400, 20}}); }

void sound_high_beep() { play({tone{1000, 200}}); }

void sound_click() { play({tone{2000, 25}}); }
