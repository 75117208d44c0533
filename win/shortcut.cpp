#include "win/shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "common/path.h"
#include "common/report.h"

namespace {

// COM for the time of one shortcut.
class com_scope {
public:
    com_scope() : ok_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~com_scope()
    {
        if (ok_) CoUninitialize();
    }
    com_scope(const com_scope&) = delete;
    com_scope& operator=(const com_scope&) = delete;
private:
    bool ok_;
};

// Sole owner of one COM interface pointer.
template <typename T>
class com_ptr {
public:
    com_ptr() = default;
    ~com_ptr()
    {
        if (p_) p_->Release();
    }
    com_ptr(const com_ptr&) = delete;
    com_ptr& operator=(const com_ptr&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    void** place() { return reinterpret_cast<void**>(&p_); }
private:
    T* p_ = nullptr;
};

}  // namespace

int16_t make_shortcut(const char* name, const char* target, const char* description,
                      const char* working_directory)
{
    com_scope com;
    // Declared after the scope: the interfaces are released before COM goes.
    com_ptr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.place()))) {
        report_error("Nelze vytvořit zástupce");
        return 1;
    }
    com_ptr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.place()))) return 1;
    wchar_t wide_name[path_max + 1];
    const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, wide_name, path_max + 1);
    if (length == 0) wide_name[0] = L'\0';
    // An existing link is loaded so that it is updated in place; a new one starts empty.
    file->Load(wide_name, 0);
    // SetPath answers S_FALSE while the target does not exist yet: only a failure counts.
    if (FAILED(link->SetPath(target))) report_error_f("Chyba při nastavování cesty zástupce %s", description);
    if (FAILED(link->SetDescription(description)))
        report_error_f("Chyba při nastavování popisu zástupce %s", description);
    if (FAILED(link->SetWorkingDirectory(working_directory)))
        report_error_f("Chyba při nastavování pracovního adresáře %s", description);
    if (FAILED(file->Save(wide_name, TRUE))) report_error_f("Chyba při ukládání zástupce %s", description);
    return 1;
}
