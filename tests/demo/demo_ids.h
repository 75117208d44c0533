// Names the demonstration program and its test share: window title and control ids.
#pragma once

constexpr char demo_title[] = "Ukázka knihovny oken VELKAD";
constexpr int demo_form_id = 100;

enum demo_item : int {
    id_title = 1,
    id_name_label = 2,
    id_name = 3,
    id_note_label = 4,
    id_note = 5,
    id_refuse = 6,
    id_sound = 7,
    id_percent = 10,
    id_clear = 11,
    id_query = 12,
    id_three = 13,
    id_four = 14,
    id_notice = 15,
    id_error = 16,
    id_save = 17,
    id_close = 18,
    id_unavailable = 19,
};
