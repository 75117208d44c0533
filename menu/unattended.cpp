/*
 * Reads the installer's command line and either answers it alone or prepares the window run.
 * unattended_scan turns switches into unattended_options and keeps only the first problem found.
 * unattended_start opens the log and shows a command-line error or the usage text. It then runs a
 * silent installation, or returns -1 so the caller goes on with the window, whose questions and
 * reports are then logged as well. A silent run swaps in log_channel for the user's answers and
 * log_lines for the window's text lines. the_log is shared by all of them, and finish or
 * unattended_end writes the exit code and closes it.
 */
#include "menu/unattended.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/report.h"
#include "common/runlog.h"
#include "common/st.h"
#include "common/version.h"
#include "inst/ifl.h"
#include "inst/inst.h"
#include "inst/ulist.h"
#include "menu/sw_inst.h"
#include "swin/wrun.h"
#include "win/dw_wm.h"
#include "win/user_channel.h"

namespace {

// Caption of the message boxes shown outside a silent run.
const char program_title[] = "Instalace VELKAD";

// Shown in a message box, or written to the log in a silent run, for /?; the run then ends with
// the installed code.
const char usage_text[] =
    "Použití: VELSETUP.EXE [/S] [/D=cíl] [/SOURCE=zdroj] [/DESKTOP] [/QUICKLAUNCH] [/NEWCONFIG] [/LOG=soubor]\n"
    "  /S              tichá instalace: bez okna a bez dotazů, vše do záznamu\n"
    "  /D=cíl          cílový adresář (jinak C:\\VKD5\\)\n"
    "  /SOURCE=zdroj   zdrojový adresář (jinak adresář instalačního programu)\n"
    "  /DESKTOP        ikona na ploše, /QUICKLAUNCH ikona na panelu Snadné spuštění\n"
    "  /NEWCONFIG      nepřebírat systémovou konfiguraci předchozí instalace\n"
    "  /LOG=soubor     záznam průběhu (při /S jinak velsetup.log v dočasném adresáři)\n"
    "  /?              tento text\n"
    "Návratové kódy: 0 nainstalováno, 1 instalace se nezdařila, 2 chybný příkazový řádek,\n"
    "3 předchozí instalaci nelze odstranit.";

// Case-insensitive: the switch, or the switch's name followed by its value.
bool is_switch(const char* argument, const char* name)
{
    // The lengths must be equal before the case-insensitive compare, so "/s" matches "/S" but
    // "/SX" does not.
    const int n = static_cast<int>(std::strlen(name));
    return static_cast<int>(std::strlen(argument)) == n &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, argument, n, name, n) == CSTR_EQUAL;
}

// Prefix match: "/d=C:\X" gives "C:\X", and "/D=" gives an empty value, which the callers refuse.
const char* value_of(const char* argument, const char* name)
{
    const int n = static_cast<int>(std::strlen(name));
    if (static_cast<int>(std::strlen(argument)) < n ||
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, argument, n, name, n) != CSTR_EQUAL)
        return nullptr;
    return argument + n;
}

// The one log of the program; unattended_end tests its file to know whether it is open.
runlog the_log;

// Each line is stamped with the current time text.
void log_event(const char* text) { runlog_line(&the_log, runlog_now().text, text); }

// Formats one or two strings into a buffer of four paths; snprintf cuts a longer text.
void log_event_f(const char* format, const char* a, const char* b = "")
{
    char text[4 * path_max];
    snprintf(text, sizeof text, format, a, b);
    log_event(text);
}

// The sink in place before log_report, saved by unattended_start for a logged window run. It stays
// null in a silent run, so reports then go only to the log.
report_sink window_sink = nullptr;

// A report: into the log, then, for a window, where it went before.
void log_report(const char* title, const char* text, report_icon icon)
{
    log_event_f("%s: %s", title, text);
    if (window_sink) window_sink(title, text, icon);
}

// The answers of an unattended run: what a user who wants the installation would say, except
// where only a person can help (a diskette, a file missing from the medium), where the run fails.
class log_channel final : public user_channel {
public:
    explicit log_channel(bool new_config) : new_config_(new_config) {}

    // A null question is logged and answered as an empty text, which gets 0.
    int16_t ask(const char* text) override
    {
        const int16_t answer = answer_to(text ? text : "");
        log_event_f("Dotaz: %s", text ? text : "");
        log_event_f("Odpověď: %s", answer ? "Ano" : "Ne");
        return answer;
    }
    // A notice is only logged and counts as acknowledged.
    int16_t notice(const char* text) override
    {
        log_event_f("Oznámení: %s", text ? text : "");
        return 1;
    }
    void status(const char* text) override
    {
        if (text && *text) log_event(text);
    }

private:
    static bool begins(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

    // One question is matched by its whole text and two by their first line. The configuration
    // question is answered 1, keep it, unless /NEWCONFIG was given.
    int16_t answer_to(const char* text) const
    {
        if (std::strcmp(text, "Existující soubory budou přepsány, pokračovat") == 0) return 1;
        if (begins(text, "Na cílové cestě byla nalezena předchozí instalace VELKAD.\n")) return 1;
        if (begins(text, "Pro novou instalaci může být převzata systémová konfigurace\n")) return new_config_ ? 0 : 1;
        // The diskette to retry, the missing file to skip, the help package to run, the abort:
        // no one is there to do it.
        return 0;
    }
    bool new_config_;
};

// The window's channel with every question, answer and notice logged.
class logged_window_channel final : public user_channel {
public:
    // Logs the question, lets the window's own channel ask the user, then logs the answer it gave.
    int16_t ask(const char* text) override
    {
        log_event_f("Dotaz: %s", text ? text : "");
        const int16_t answer = user_window_channel().ask(text);
        log_event_f("Odpověď: %s", answer ? "Ano" : "Ne");
        return answer;
    }
    int16_t notice(const char* text) override
    {
        log_event_f("Oznámení: %s", text ? text : "");
        return user_window_channel().notice(text);
    }
    void status(const char* text) override
    {
        if (text && *text) log_event(text);
        user_window_channel().status(text);
    }
};
// A static object, so the pointer handed to user_set_channel stays valid after unattended_start
// returns.
logged_window_channel logged_window;

// The text lines of the window, as log lines: the copy step names each file here.
class log_lines final : public inst_text_lines {
public:
    // The line number is dropped and empty texts are skipped, so cleared lines leave nothing in
    // the log.
    void set_line(int, const char* text) override
    {
        if (text && *text) log_event(text);
    }
};

// An explicit /LOG is used in every run; without it only a silent run gets a log, in the temporary
// directory, so a plain window run is not logged. GetTempPathA returns the needed size when the
// buffer is too small, which fails the size test. The sizeof of the name counts its terminator.
// The first line records the version and the whole command line.
bool open_log(const unattended_options& o)
{
    char path[path_max + 1];
    if (o.has_log) {
        st_copy(path, o.log);
    } else {
        if (!o.silent) return false;
        const DWORD n = GetTempPathA(sizeof path, path);
        if (n == 0 || n + sizeof "velsetup.log" > sizeof path) return false;
        st_append(path, "velsetup.log");
    }
    if (!runlog_open(&the_log, path, runlog_now().text)) return false;
    char line[4 * path_max];
    snprintf(line, sizeof line, "velsetup %d.%03d-%03d: %s", product_major, product_minor, product_build,
             GetCommandLineA());
    log_event(line);
    return true;
}

// Returns the code so that callers can end with return finish(...).
int finish(int code)
{
    char line[64];
    snprintf(line, sizeof line, "Návratový kód %d", code);
    log_event(line);
    runlog_close(&the_log);
    return code;
}

// The channel and the report sink are set before anything can report. The previous sink is not
// kept, so every report goes only to the log. The paths from the command line replace the defaults
// that ifl_create put into the request. Quick launch is requested only when its folder is found; a
// -1 from the check is reported, and the same log line follows.
int run_silent(const unattended_options& o)
{
    log_channel channel(o.new_config);
    user_set_channel(&channel);
    report_set_sink(log_report);
    app_store_defaults();

    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32s) {
        report_error("Nesprávná verze operačního systému Windows.\nSystém VELKAD vyžaduje minimálně Windows 95.");
        return finish(unattended_failed);
    }
    char program[path_max + 1] = "";
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program) program[0] = '\0';
    install_request* request = nullptr;
    if (!ifl_create(&request, program)) return finish(unattended_failed);
    if (o.has_source) st_copy(request->source, o.source, path_max);
    if (o.has_target) st_copy(request->target, o.target, path_max);
    request->desktop = o.desktop ? 1 : 0;
    request->quick_launch = 0;
    if (o.quick_launch) {
        if (installer_quick_launch_available() > 0)
            request->quick_launch = 1;
        else
            log_event("Složka Snadné spuštění neexistuje: ikona se nevytvoří");
    }
    log_event_f("Zdroj: %s, cíl: %s", request->source, request->target);

    log_lines lines;
    inst_attach_window(&lines);
    const int16_t installed = inst_run(request);
    // The uninstall list and the request's files are closed before the text lines detach and the
    // request is destroyed.
    ulist_close();
    ifl_close(request);
    inst_detach_window(&lines);
    ifl_destroy(&request);
    log_event(installed ? "Instalace proběhla úspěšně" : "Instalace nebyla úspěšná");
    if (installed) return finish(unattended_installed);
    // A failure to remove the previous installation has its own exit code; every other failure
    // gives the general one.
    return finish(inst_last_failure() == inst_failure::previous_installation ? unattended_previous_not_removed
                                                                            : unattended_failed);
}

}  // namespace

// refuse keeps only the first message, which unattended_start shows. A path value must be
// non-empty, shorter than path_max, which leaves room for the backslash installer_drive_path may
// add, and a drive path; "/D=C:" is stored as "C:\". The exact switches are tried before the
// prefixed ones, and "/DESKTOP" cannot match "/D=" because it has no '='.
unattended_options unattended_scan(int argc, char** argv)
{
    unattended_options o;
    auto refuse = [&](const char* why, const char* argument) {
        if (!o.bad[0]) snprintf(o.bad, sizeof o.bad, "%s: %s", why, argument);
    };
    auto path_value = [&](const char* argument, const char* value, char* stored, bool* has) {
        if (!*value || std::strlen(value) >= path_max || !installer_drive_path(value, stored))
            refuse("Chybná hodnota přepínače", argument);
        else
            *has = true;
    };
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v;
        // "$" switches are the window library's; "-" arguments and words the window ignores.
        if (a[0] != '/') continue;
        if (is_switch(a, "/S")) o.silent = true;
        else if (is_switch(a, "/?")) o.usage = true;
        else if (is_switch(a, "/DESKTOP")) o.desktop = true;
        else if (is_switch(a, "/QUICKLAUNCH")) o.quick_launch = true;
        else if (is_switch(a, "/NEWCONFIG")) o.new_config = true;
        else if ((v = value_of(a, "/D="))) path_value(a, v, o.target, &o.has_target);
        else if ((v = value_of(a, "/SOURCE="))) path_value(a, v, o.source, &o.has_source);
        else if ((v = value_of(a, "/LOG="))) {
            // The log path is not tested as a drive path, so it may be relative, and it may be up
            // to path_max characters.
            if (!*v || std::strlen(v) > path_max) refuse("Chybná hodnota přepínače", a);
            else {
                st_copy(o.log, v, path_max);
                o.has_log = true;
            }
        } else refuse("Neznámý přepínač", a);
    }
    // A word left over in a silent run is most likely a path cut at a blank: refused, not ignored.
    if (o.silent)
        for (int i = 1; i < argc; ++i)
            if (argv[i][0] != '/' && argv[i][0] != '$') refuse("Neznámý argument", argv[i]);
    return o;
}

// The log is opened first so that a bad command line or the usage text is logged too. The checks
// run in order: a bad command line, then /?, then a silent run. -1 tells the caller to open the
// window; the logging wrappers are installed only when a log was opened.
int unattended_start(const unattended_options& o)
{
    const bool logged = open_log(o);
    if (o.bad[0]) {
        if (o.silent)
            log_event(o.bad);
        else
            MessageBoxA(nullptr, o.bad, program_title, MB_OK | MB_ICONERROR);
        return finish(unattended_bad_command_line);
    }
    if (o.usage) {
        if (o.silent)
            log_event(usage_text);
        else
            MessageBoxA(nullptr, usage_text, program_title, MB_OK | MB_ICONINFORMATION);
        return finish(unattended_installed);
    }
    if (o.silent) return run_silent(o);
    if (logged) {
        user_set_channel(&logged_window);
        window_sink = report_set_sink(log_report);
    }
    return -1;
}

// Writes the exit code of a window run and closes the log, only when the log is open.
void unattended_end(int exit_code)
{
    if (!the_log.file) return;
    finish(exit_code);
}
