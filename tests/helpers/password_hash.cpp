// Test helper: prints the stored form of its argument as the program makes
// it, at the cost a fresh program hashes with (the test mains lower theirs).
#include <cstdio>

#include "foundation/users.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string hash = tarvo::hashPassword(argv[1]);
    if (hash.empty()) return 1;
    std::printf("%s\n", hash.c_str());
    return 0;
}
