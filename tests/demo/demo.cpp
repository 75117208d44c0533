// Demonstration of the window library: a main window whose form holds every control kind and a
// status line, with buttons that raise each query and report and show the answer in the status line.
#include <windows.h>

#include "common/report.h"
#include "common/st.h"
#include "swin/sound.h"
#include "swin/wrun.h"
#include "swin2/scr1.h"
#include "swin2/umain.h"
#include "tests/demo/demo_ids.h"
#include "win/dw_wm.h"
#include "win/startup.h"

namespace {

// One row of the form: the item kind, its id, its text with '&' marking the Alt letter, and its
// place.
struct item_row {
    int kind;
    int id;
    const char* text;
    int x, y, cx, cy;  // form units; a title's cx 0 spans the client width less 100
};

// Four columns and three rows of push buttons. The ten buttons fill them row by row, which leaves
// two cells of the last row empty.
constexpr int button_x[4] = {250, 1650, 3050, 4450};
constexpr int button_y[3] = {2000, 2360, 2720};

// Items are added in this order, and the tests find Tab moving the focus in the same order.
const item_row rows[] = {
    {kind_title, id_title, "Ukázka knihovny oken", 50, 50, 0, 600},
    {kind_static_text, id_name_label, "&Jméno :", 250, 800, 1300, 210},
    {kind_edit, id_name, "Nový návrh", 1600, 800, 2600, 210},
    {kind_static_text, id_note_label, "&Poznámka :", 250, 1060, 1300, 210},
    {kind_edit, id_note, "", 1600, 1060, 2600, 210},
    {kind_check_box, id_refuse, "&Odmítnout zavření okna", 1600, 1380, 2600, 210},
    {kind_check_box, id_sound, "&Zvuková znamení", 1600, 1640, 2600, 210},
    {kind_push_button, id_percent, "&Stav s procenty", button_x[0], button_y[0], 1300, 300},
    {kind_push_button, id_clear, "&Vymazat stav", button_x[1], button_y[0], 1300, 300},
    {kind_push_button, id_query, "&Dotaz", button_x[2], button_y[0], 1300, 300},
    {kind_push_button, id_three, "&Tři odpovědi", button_x[3], button_y[0], 1300, 300},
    {kind_push_button, id_four, "Čtyř&i odpovědi", button_x[0], button_y[1], 1300, 300},
    {kind_push_button, id_notice, "Oz&námení", button_x[1], button_y[1], 1300, 300},
    {kind_push_button, id_error, "&Chyba", button_x[2], button_y[1], 1300, 300},
    {kind_push_button, id_save, "&Uložit", button_x[3], button_y[1], 1300, 300},
    {kind_push_button, id_close, "&Konec", button_x[0], button_y[2], 1300, 300},
    {kind_push_button, id_unavailable, "Nedostupné", button_x[1], button_y[2], 1300, 300},
};

class demo_form : public form_window {
public:
    void build()
    {
        // The properties below are set on the declared items before create_items makes their
        // windows. The focus goes in last, once the windows exist.
        for (const item_row& row : rows) add_item(row.kind, row.id, row.x, row.y, row.cx, row.cy, row.text);
        set_title_face(id_title, "Times New Roman");
        set_title_colours(id_title, 1, 15);
        set_default_button(id_save);
        disable_item(id_unavailable);
        // The sound check box starts from the program's current sound switch.
        set_check(id_sound, sound_switch());
        create_items();
        focus_item(id_name);
    }

    void on_size(int width, int height, int size_type) override
    {
        // The window is sized once before its items are declared.
        for (const item_row& row : rows)
            if (find_item(row.id)) place_item(row.id, row.x, row.y, row.cx ? row.cx : x_to_units(width) - 100, row.cy);
        apply_placements();
        form_window::on_size(width, height, size_type);
    }

    void on_control_command(int id, int code) override
    {
        // Only clicks matter; other button notifications are ignored.
        if (code != BN_CLICKED) return;
        switch (id) {
        // The check boxes are not automatic, so each click flips the state here.
        case id_refuse: set_check(id, get_check(id) ? 0 : 1); break;
        case id_sound:
            set_check(id, get_check(id) ? 0 : 1);
            set_sound_switch(static_cast<int16_t>(get_check(id)));
            break;
        // show_status takes the text as it is, so '%' and '%d' appear literally.
        case id_percent: show_status("Zpracováno 100 % souboru C:\\VKD5\\A%dB.D32"); break;
        case id_clear: show_status(""); break;
        // The answer number goes into the status line, where the tests read it.
        case id_query: show_status_f("Dotaz: %d", ask_yes_no("Pokračovat v ukázce?")); break;
        case id_three: show_status_f("Tři odpovědi: %d", ask_yes_no_cancel("Uložit změny?")); break;
        case id_four: show_status_f("Čtyři odpovědi: %d", ask_yes_no_all("Přepsat soubor?")); break;
        case id_notice: show_status_f("Oznámení: %d", show_notice("Ukázkové oznámení")); break;
        case id_error:
            report_error("Ukázkové chybové hlášení");
            show_status("Chyba ohlášena");
            break;
        case id_save: show_status("Uloženo"); break;
        // The request is posted to the main window, so the click returns before any closing
        // starts.
        case id_close: app_main_window()->post_close_request(); break;
        }
    }

    int may_close() override
    {
        // While the refusal box is checked, the form stays open and says so in the status line.
        if (!get_check(id_refuse)) return 1;
        show_status("Zavření odmítnuto");
        return 0;
    }

    int on_escape() override
    {
        show_status("Klávesa Esc");
        return 1;
    }
};

class demo_main : public main_window {
public:
    demo_main()
    {
        st_copy(title_, demo_title, 200);
        x_ = 40;
        y_ = 40;
        width_ = 640;
        height_ = 480;
    }

    void on_startup() override
    {
        // The form is requested by posting, so it is made after start-up returns; the status
        // fields are filled now.
        open_child(demo_form_id);
        status_text(1, "Ukázka");
        status_text(2, "Připraveno");
    }

    form_window* create_child(int id) override
    {
        if (id != demo_form_id) return nullptr;
        auto* form = new demo_form;
        if (!form) return nullptr;
        // The form's window must exist under the main window before build creates its items. On
        // failure it is destroyed and no child is made.
        if (!form->open(handle())) {
            form->destroy();
            return nullptr;
        }
        form->build();
        return form;
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    app_startup startup(__argc, __argv);
    // The library makes the main window through this factory, so run_app gets the demo_main
    // subclass.
    app_set_main_window_factory([]() -> main_window* { return new demo_main; });
    return run_app(instance);
}
