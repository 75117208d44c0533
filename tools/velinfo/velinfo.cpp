// velinfo: prints the system configuration that the installer starts from, and WCO files,
// byte for byte as the configuration store writes them.
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "common/co.h"
#include "common/lines.h"
#include "swin/wco.h"
#include "swin/wco_text.h"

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

// The program's one store, which the defaults pass works on, for the length of a command.
class program_store {
public:
    program_store() { system_config = owner_.get(); }
    ~program_store() { system_config = nullptr; }
    program_store(const program_store&) = delete;
    program_store& operator=(const program_store&) = delete;

private:
    wco_owner owner_;
};

// The bytes the store would write into a file.
int print_store()
{
    memory_line_sink out;
    if (!wco_write(system_config, out)) return fail("cannot write ", "the configuration");
    const std::string& bytes = out.bytes();
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return fail("cannot write ", "standard output");
    return 0;
}

int print_defaults()
{
    program_store store;
    if (!co_apply_defaults(system_config_record)) return 1;
    return print_store();
}

int print_wco(const char* path, const char* section, const char* key)
{
    program_store store;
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
