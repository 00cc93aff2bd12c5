// cli/main.cpp — entry point of kestrow-cli, the headless front end.
#include "engine/version.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintUsage(FILE* out)
{
    std::fprintf(out,
        "Usage: kestrow-cli COMMAND [OPTIONS]\n"
        "\n"
        "Kestrow %s, the headless offline browser: copies websites to the local disk.\n"
        "\n"
        "Commands:\n"
        "  --help       show this help\n"
        "  --version    show the program's version\n",
        ks::ProductVersion().c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", ks::NameAndVersion().c_str());
        return 0;
    }
    std::fprintf(stderr, "kestrow-cli: unknown command \"%s\" (try --help)\n", argv[1]);
    return 2;
}
