#include <cstdio>
#include <cstring>

namespace {

void PrintUsage()
{
    std::puts("usage: hullbreaker [options]\n"
              "  --help    print these options and exit");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintUsage();
            return 0;
        }
        std::fprintf(stderr, "hullbreaker: unknown option %s\n", argv[i]);
        PrintUsage();
        return 2;
    }
    PrintUsage();
    return 0;
}
