// The install steps that register the installation with Windows: the main program's path, the
// entry in the list of installed programs, the three document types and the configuration's
// place. Every key made is recorded for the uninstaller, deepest first.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>

#include "common/co.h"
#include "common/report.h"
#include "common/st.h"
#include "inst/inst.h"
#include "inst/inst_state.h"
#include "inst/ulist.h"
#include "swin/wco.h"
#include "win/dw_wm.h"
#include "win/reg.h"

namespace {

// Windows looks up this App Paths key to find VKD5.EXE by its bare name. inst_register_app_path
// fills it in and records it for removal.
constexpr char app_path_key[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VKD5.EXE";
constexpr char uninstall_key[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VELKAD";
// These are three nested levels, parent first. Each row is 24 bytes, enough for the longest,
// deepest name and its terminator. inst_register_config_path creates them in this order and
// records them in reverse, so the deepest is removed first.
constexpr char config_keys[3][24] = {"SOFTWARE\\VKD", "SOFTWARE\\VKD\\VELKAD", "SOFTWARE\\VKD\\VELKAD\\5"};
constexpr char save_failed[] = "Chyba při do ukládání registru";
constexpr char flush_failed[] = "Chyba při ukládání registru\n(RegFlushKey)";

// A failed flush is only reported. The steps that call this still return 1.
void flush(HKEY root)
{
    if (RegFlushKey(root) != ERROR_SUCCESS) report_error(flush_failed);
}

// The program in double quotes, so that a blank in its folder never names another program.
void quoted_program(char (&text)[path_max + 3], const char* program)
{
    // The buffer is path_max + 3 so that the two quotes and the terminator fit around a path of up
    // to path_max characters. snprintf cuts anything longer.
    char path[path_max + 1];
    inst_program_path(path, program);
    snprintf(text, sizeof text, "\"%s\"", path);
}

// This is one document type. section and key name where an old configuration may hold a different
// extension. class_name is the class key under HKEY_CLASSES_ROOT that the extension points to.
// icon is written negated, after the program path, in the DefaultIcon value.
struct file_type {
    const char* section;
    const char* key;
    const char* fallback;  // the record's default extension
    const char* class_name;
    const char* description;
    int icon;
};

const file_type types[3] = {
    {"CO_common", "default_design_extension", "D32", "d32_file", "Soubor návrhu VELKAD", 10},
    {"CO_schematic", "schema_default_library_extension", "S32", "s32_file", "Knihovna značek VELKAD", 11},
    {"CO_layout", "layout_default_library_extension", "L32", "l32_file", "Knihovna patic VELKAD", 12},
};

// One to four letters or digits: what the suite's own documents carry.
bool plain_extension(const char* extension)
{
    // A length of 0 or more than 4 is refused before any character is looked at. "D32" passes,
    // "dsgn1" fails on its length, and "d_3" fails on the underscore.
    const int n = st_len(extension);
    if (n < 1 || n > 4) return false;
    for (int i = 0; i < n; ++i) {
        const char c = extension[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The extension's key is free, or it already names the type's class.
bool extension_free(const char* key, const file_type& type)
{
    char current[64];
    bool opened = false;
    // The buffer gives up one byte so the read always leaves room for a terminator. opened reports
    // whether the extension key exists at all.
    reg_read_text(HKEY_CLASSES_ROOT, key, nullptr, current, sizeof current - 1, &opened);
    // A missing key is free. An existing key counts as free only when its default names this
    // type's class, compared without regard to case, so installing again over an earlier install
    // is not refused.
    return !opened || lstrcmpiA(current, type.class_name) == 0;
}

}  // namespace

int16_t inst_register_app_path()
{
    show_status("Aktualizace registru (registrace aplikace) ...");
    char program[path_max + 1];
    inst_program_path(program, "VKD5.EXE");
    // The App Paths key wants the program unquoted.
    if (!reg_set_default(HKEY_LOCAL_MACHINE, app_path_key, program)) report_error(save_failed);
    char path[path_max + 1];
    st_copy(path, system_config_record.program_directory);
    const int length = st_len(path);
    // Strips one trailing backslash: "C:\VKD\" becomes "C:\VKD". The length test keeps an empty
    // directory from indexing before the buffer.
    if (length > 0 && path[length - 1] == '\\') path[length - 1] = '\0';
    if (!reg_set_value(HKEY_LOCAL_MACHINE, app_path_key, "Path", path)) report_error(save_failed);
    flush(HKEY_LOCAL_MACHINE);
    // The key is recorded only after its values are written, so that the uninstaller removes it.
    ulist_machine_key(app_path_key);
    return 1;
}

int16_t inst_register_uninstall()
{
    show_status("Aktualizace registru (odinstalace) ...");
    char text[path_max + 3];
    // For example, major 5, minor 2 and build 7 give "VELKAD V5.002-007". The %03d pads the minor
    // and build numbers to three digits.
    snprintf(text, sizeof text, "VELKAD V%d.%03d-%03d", product_major, product_minor, product_build);
    if (!reg_set_value(HKEY_LOCAL_MACHINE, uninstall_key, "DisplayName", text))
        report_error("Chyba při ukládání do registru");
    // The text buffer is reused. Its path_max + 3 size is what quoted_program requires.
    quoted_program(text, "VELREMOV.EXE");
    if (!reg_set_value(HKEY_LOCAL_MACHINE, uninstall_key, "UninstallString", text))
        report_error("Chyba při ukládání registru");
    // What deployment tools run to remove the suite without anyone at the screen.
    st_append(text, " /S");
    if (!reg_set_value(HKEY_LOCAL_MACHINE, uninstall_key, "QuietUninstallString", text))
        report_error("Chyba při ukládání registru");

    // What the list of installed programs shows beside the name.
    char version[24], icon[path_max + 1], folder[path_max + 1];
    snprintf(version, sizeof version, "%d.%03d-%03d", product_major, product_minor, product_build);
    inst_program_path(icon, "VKD5.EXE");
    inst_target_folder(folder);
    // EstimatedSize is in kilobytes, rounded up: 1500 bytes gives (1500 + 1023) / 1024 = 2.
    // inst.list_bytes is set by inst_transfer_all, so this step shows a real size only after the
    // copy step has run.
    const DWORD kilobytes = static_cast<DWORD>((inst.list_bytes + 1023) / 1024);
    // The && chain stops at the first failed write. The values after it are then not written, and
    // a single error is reported.
    const bool written = reg_set_value(HKEY_LOCAL_MACHINE, uninstall_key, "DisplayVersion", version) &&
                         reg_set_value(HKEY_LOCAL_MACHINE, uninstall_key, "DisplayIcon", icon) &&
                         reg_set_value(HKEY_LOCAL_MACHINE, uninstall_key, "InstallLocation", folder) &&
                         reg_set_value(HKEY_LOCAL_MACHINE, uninstall_key, "Publisher", "VKD") &&
                         reg_set_number(HKEY_LOCAL_MACHINE, uninstall_key, "EstimatedSize", kilobytes) &&
                         reg_set_number(HKEY_LOCAL_MACHINE, uninstall_key, "NoModify", 1) &&
                         reg_set_number(HKEY_LOCAL_MACHINE, uninstall_key, "NoRepair", 1);
    if (!written) report_error("Chyba při ukládání registru");
    flush(HKEY_LOCAL_MACHINE);
    ulist_machine_key(uninstall_key);
    return 1;
}

int16_t inst_register_file_types()
{
    show_status("Aktualizace registru (ikony souborů) ...");
    // An old configuration is read, not obeyed: its extension must not take another program's
    // files over (".exe", say), or the removal would later delete that program's key.
    char refused[3 * (co_extension_max + 4) + 1] = "";
    for (const file_type& type : types) {
        char extension[co_extension_max + 1];
        // The default extension is used unless an old configuration was taken over and it yields a
        // non-empty extension for this type.
        if (!inst.config_taken_over ||
            !wco_get_text_in(system_config, type.section, type.key, extension, co_extension_max) || !extension[0])
            st_copy(extension, type.fallback);
        // The key needs room for the dot, up to co_extension_max letters and the terminator.
        char key[co_extension_max + 2];
        st_copy(key, ".");
        st_append(key, extension);
        // The key is made lower case, so "D32" becomes ".d32".
        st_lower(key);
        // The default extension is never tested. Any other extension must be plain and its key
        // free. Otherwise it joins the refused list and the key falls back to the default. An old
        // "exe", whose key names another class, ends up as ".d32".
        if (lstrcmpiA(extension, type.fallback) != 0 && (!plain_extension(extension) || !extension_free(key, type))) {
            if (refused[0]) st_append(refused, ", ");
            st_append(refused, extension);
            st_copy(key, ".");
            st_append(key, type.fallback);
            st_lower(key);
        }
        if (!reg_set_default(HKEY_CLASSES_ROOT, key, type.class_name))
            report_error_f("Do systémového registru nelze doplnit příponu %s", key);
        // Each extension key is recorded, whether it was just made or already held this class.
        ulist_class_key(key);
    }
    char text[dw_format_limit + 1];
    // All refused extensions are reported together in one message, after the loop.
    if (refused[0])
        report_error_f("Přípony %s z předchozí konfigurace nelze do systémového registru doplnit:\n"
                       "patří jinému programu nebo nejsou platné. Místo nich se použijí standardní přípony.",
                       refused);
    for (const file_type& type : types)
        if (!reg_set_default(HKEY_CLASSES_ROOT, type.class_name, type.description)) {
            snprintf(text, sizeof text, "Do systémového registru nelze doplnit příponu %s", type.fallback);
            report_error(text);
        }

    // Deepest keys first in each group, as the uninstaller removes them in list order.
    const char* const subkeys[4] = {"DefaultIcon", "Shell", "Shell\\Open", "Shell\\Open\\command"};
    char command[path_max + 8];
    for (int level = 0; level < 4; ++level)
        for (const file_type& type : types) {
            char key[48], data[path_max + 16];
            snprintf(key, sizeof key, "%s\\%s", type.class_name, subkeys[level]);
            switch (level) {
            case 0: {
                char program[path_max + 1];
                inst_program_path(program, "VKD5.EXE");
                // The negative number in a DefaultIcon value picks the icon by resource
                // identifier, not by position. The design type gets "...\VKD5.EXE,-10".
                snprintf(data, sizeof data, "%s,-%d", program, type.icon);
                break;
            }
            // Shell gets an empty default value.
            case 1: data[0] = '\0'; break;
            // The & marks the letter that serves as the menu key for the Open command.
            case 2: st_copy(data, "&Otevřít", sizeof data - 1); break;
            default: {
                char program[path_max + 3];
                quoted_program(program, "VKD5.EXE");
                // %% writes a literal %1, which the shell replaces with the opened file. Both the
                // program and the file are quoted, so blanks in their paths do not split them.
                snprintf(command, sizeof command, "%s \"%%1\"", program);
                st_copy(data, command, sizeof data - 1);
                break;
            }
            }
            if (!reg_set_default(HKEY_CLASSES_ROOT, key, data)) {
                snprintf(text, sizeof text, "Do systémového registru nelze doplnit popis přípony %s", type.fallback);
                report_error(text);
            }
        }
    flush(HKEY_CLASSES_ROOT);
    // The shell is told about the new associations only after the keys are flushed, so it rereads
    // them and refreshes file icons.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
    for (int level = 3; level >= 0; --level)
        for (const file_type& type : types) {
            char key[48];
            snprintf(key, sizeof key, "%s\\%s", type.class_name, subkeys[level]);
            ulist_class_key(key);
        }
    // Class keys come last in the list, after all their subkeys.
    for (const file_type& type : types) ulist_class_key(type.class_name);
    return 1;
}

int16_t inst_register_config_path()
{
    show_status("Aktualizace registru (cesta systémové konfigurace) ...");
    // The two parent keys are given empty defaults only so that they exist.
    if (!reg_set_default(HKEY_LOCAL_MACHINE, config_keys[0], "")) report_error(save_failed);
    if (!reg_set_default(HKEY_LOCAL_MACHINE, config_keys[1], "")) report_error(save_failed);
    char path[path_max + 1];
    st_copy(path, inst.request->target);
    // The target is joined here without a separator, as it is in the shortcut steps, so it is
    // expected to end with one.
    st_append(path, "EXE\\SYSTEM.WCO");
    if (!reg_set_value(HKEY_LOCAL_MACHINE, config_keys[2], "system_wco_path", path)) report_error(save_failed);
    // Keys are recorded deepest first: ...\5, then ...\VELKAD, then SOFTWARE\VKD.
    for (int i = 2; i >= 0; --i) ulist_machine_key(config_keys[i]);
    flush(HKEY_LOCAL_MACHINE);
    return 1;
}
