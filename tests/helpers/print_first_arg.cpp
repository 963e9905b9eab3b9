// Test helper standing in for a query program: prints its first argument
// and a line feed.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc > 1) std::printf("%s\n", argv[1]);
    return 0;
}
