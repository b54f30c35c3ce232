// orv-cli: the processor and its preset files from the command line.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("orv-cli %s\n", ORV_VERSION);
        return 0;
    }
    std::fprintf(stderr, "usage: orv-cli --version\n");
    return 64;
}
