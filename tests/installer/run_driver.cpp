// Installs the sample for ./run when nobody watches: starts the installer, types the target, clears
// the desktop check box (unless asked for the icons), presses "&Start instalace", answers every question with yes, inserts
// diskettes when asked, and keeps a picture of the window at the end.
// Usage: velsetup_driver [--icons] PROGRAM TARGET SCREENS_DIR PICTURE [MEDIA_DIR DRIVE_DIR]
// --icons keeps the desktop icon and the quick-launch icon as the window offers them checked.
// With MEDIA_DIR (holding DISK1, DISK2, ...) a diskette is "inserted" by putting its files into
// DRIVE_DIR, the folder the installer reads from. Exit status 0 when the installation succeeded.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "swin/sbar.h"
#include "tests/demo/screenshot.h"
#include "tests/support/winfs.h"
#include "tests/uidriver/uidriver.h"

namespace {

using namespace std::chrono_literals;
using uidriver::key;
using uidriver::window;

constexpr char main_title[] = "Instalace návrhového systému pro elektroniku VELKAD";
constexpr int id_source = 7, id_target = 10, id_desktop = 12, id_start = 14, id_end = 15;
constexpr int button_yes = 1;  // also O.K. of notices and message boxes
const std::string succeeded = "Instalace proběhla úspěšně";
const std::string failed = "Instalace nebyla úspěšná";

void say(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

using winfs::names_in;
using winfs::wide;

// Takes the diskette out of the drive folder (all but the running installer) and puts disk n in.
void insert(const std::string& media, const std::string& drive, int n)
{
    const std::string from = media + "\\DISK" + std::to_string(n);
    if (names_in(from, true).empty()) throw uidriver::failure("no diskette DISK" + std::to_string(n) + " in " + media);
    for (const std::string& name : names_in(drive, true))
        if (lstrcmpiW(wide(name).c_str(), L"VELSETUP.EXE") != 0 && !DeleteFileW(wide(drive + "\\" + name).c_str()))
            throw uidriver::failure("cannot take the diskette out of " + drive);
    for (const std::string& name : names_in(from, true))
        if (!CopyFileW(wide(from + "\\" + name).c_str(), wide(drive + "\\" + name).c_str(), FALSE))
            throw uidriver::failure("cannot put DISK" + std::to_string(n) + " into " + drive);
    say("   (vložena disketa DISK" + std::to_string(n) + ")");
}

// The status line, or "" while the installer does not answer: it dispatches no messages while it
// waits for a program it started (the old uninstaller, the main program writing its list).
std::string status_text(uidriver::app& setup, window& main)
{
    try {
        return main.text(sbar_window_id);
    } catch (const uidriver::failure&) {
        if (!setup.running()) throw;
        return "";
    }
}

int drive_installation(int argc, char** argv, bool icons)
{
    const std::string program = argv[1], target = argv[2], screens = argv[3], picture = argv[4];
    const std::string media = argc == 7 ? argv[5] : "", drive = argc == 7 ? argv[6] : "";

    uidriver::app setup(program);
    window main = setup.wait_window(main_title, "UNI_MAIN_WINDOW", 60s);
    main.alt('C');
    uidriver::wait_until([&] { return main.focused_id() == id_target; }, "the focus in the target field");
    main.set_text(id_target, target);
    main.press(key::tab);
    uidriver::wait_until([&] { return main.focused_id() != id_target; }, "the focus out of the target field");
    if (main.checked(id_desktop) != icons) main.click(id_desktop);
    uidriver::wait_until([&] { return main.checked(id_desktop) == icons; }, "the desktop check box set");
    say("Zdrojová cesta: " + main.text(id_source));
    say("Cílová cesta:   " + main.text(id_target));
    main.click(id_start);

    size_t taken = 0;
    std::string shown_status;
    // The installer waits for the programs it starts without a limit; the driver does not.
    const auto give_up = std::chrono::steady_clock::now() + 300s;
    for (;;) {
        if (!setup.running()) throw uidriver::failure("the installer ended during the installation");
        if (std::chrono::steady_clock::now() > give_up) {
            std::string open;
            for (window& w : setup.windows()) open += " '" + w.title() + "'";
            throw uidriver::failure("no outcome after 300 s; windows:" + open);
        }
        const std::string status = status_text(setup, main);
        if (status != shown_status && !status.empty()) say("   " + status);
        shown_status = status;
        if (status == succeeded || status == failed) break;
        if (setup.pending_boxes().empty()) {
            Sleep(20);
            continue;
        }
        window b = setup.next_box();
        const uidriver::box shown = setup.transcript()[taken++];
        say("[" + shown.title + "] " + shown.text);
        if (shown.title == "Dotaz") {
            say("   -> Ano");
        } else if (shown.text.rfind("Vlož DISK", 0) == 0 && !media.empty()) {
            insert(media, drive, std::atoi(shown.text.c_str() + std::string("Vlož DISK").size()));
        }
        b.click(button_yes);
        setup.wait_gone(b);
    }

    main.wait_painted();
    screen_image image = capture_window(main.hwnd());
    if (save_png(image, screens, picture))
        say("Obrázek okna: " + screens + "\\" + picture);
    else
        say("Obrázek okna se nepodařilo uložit do " + screens);
    const bool ok = shown_status == succeeded;
    if (ok)
        main.press(key::enter);  // "&Konec" is the default button now
    else
        main.click(id_end);
    setup.wait_exit(30s);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool icons = argc > 1 && std::string(argv[1]) == "--icons";
    if (icons) {
        --argc;
        ++argv;
    }
    if (argc != 5 && argc != 7) {
        std::fputs("usage: velsetup_driver [--icons] PROGRAM TARGET SCREENS_DIR PICTURE [MEDIA_DIR DRIVE_DIR]\n",
                   stderr);
        return 2;
    }
    try {
        return drive_installation(argc, argv, icons);
    } catch (const std::exception& e) {
        say(std::string("velsetup_driver: ") + e.what());
        return 2;
    }
}
