// velinfo: prints the system configuration that the installer starts from, and WCO files,
// byte for byte as the configuration store writes them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "common/co.h"
#include "swin/wco.h"

namespace {

const char usage[] =
    "usage: velinfo defaults                  the default system configuration (SYSTEM.WCO)\n"
    "       velinfo wco FILE                  FILE as the configuration store writes it\n"
    "       velinfo wco FILE SECTION KEY      one value as stored, and a line break\n";

int fail(const char* what, const char* name)
{
    std::fprintf(stderr, "velinfo: %s%s\n", what, name);
    return 1;
}

// Owns the one store the library works on.
class store_owner {
public:
    store_owner() { system_config = wco_create(); }
    ~store_owner() { wco_destroy(&system_config); }
    store_owner(const store_owner&) = delete;
    store_owner& operator=(const store_owner&) = delete;
};

// A file name in the temporary folder that no other run uses; the file is removed at the end.
class temp_file {
public:
    temp_file()
    {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        if (ec) dir = ".";
        std::random_device rd;
        path_ = (dir / ("velinfo-" + std::to_string(rd()) + ".wco")).string();
    }
    ~temp_file() { std::remove(path_.c_str()); }
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

int copy_to_stdout(const char* path)
{
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return fail("cannot read back ", path);
    char buffer[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = ok && std::fwrite(buffer, 1, n, stdout) == n;
    std::fclose(in);
    if (!ok || std::fflush(stdout) != 0) return fail("cannot write ", "standard output");
    return 0;
}

// The store writes only files, so it writes one that is then copied out.
int print_store()
{
    temp_file file;
    if (!wco_save_forced(system_config, file.path())) return fail("cannot write ", file.path());
    return copy_to_stdout(file.path());
}

int print_defaults()
{
    store_owner store;
    if (!co_apply_defaults(system_config_record)) return 1;
    return print_store();
}

int print_wco(const char* path, const char* section, const char* key)
{
    store_owner store;
    if (!wco_load(system_config, path)) return fail("cannot read ", path);
    if (!section) return print_store();
    const char* text = nullptr;
    if (!wco_get_text_ref_in(system_config, section, key, &text))
        return fail("no such key: ", (std::string(section) + " " + key).c_str());
    const size_t n = std::strlen(text);
    if (std::fwrite(text, 1, n, stdout) != n || std::fwrite("\r\n", 1, 2, stdout) != 2 ||
        std::fflush(stdout) != 0)
        return fail("cannot write ", "standard output");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The output is Windows-1250 with CR LF already; text mode would double the CRs.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc == 2 && std::strcmp(argv[1], "defaults") == 0) return print_defaults();
    if (argc == 3 && std::strcmp(argv[1], "wco") == 0) return print_wco(argv[2], nullptr, nullptr);
    if (argc == 5 && std::strcmp(argv[1], "wco") == 0) return print_wco(argv[2], argv[3], argv[4]);
    if (argc > 1 && std::strcmp(argv[1], "defaults") != 0 && std::strcmp(argv[1], "wco") != 0)
        std::fprintf(stderr, "velinfo: unknown command: %s\n", argv[1]);
    std::fputs(usage, stderr);
    return 2;
}
