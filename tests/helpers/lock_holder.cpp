// Test helper: takes the named instance lock in the given lock folder ("-":
// the folder the environment gives, as the program finds it) and prints "acquired", "held" or "failed". With a third argument "hold" it then
// waits until its standard input closes, keeping the lock.
#include <cstdio>
#include <string>

#include "platform/lock/instance_lock.h"
#include "platform/paths/paths.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    if (std::string(argv[1]) != "-") tarvo::paths::folders().lockFolder = tarvo::paths::Path(argv[1]);
    const auto outcome = tarvo::lock::acquire(argv[2]);
    const char* word = outcome == tarvo::lock::Outcome::Acquired       ? "acquired"
                       : outcome == tarvo::lock::Outcome::HeldElsewhere ? "held"
                                                                        : "failed";
    std::printf("%s\n", word);
    std::fflush(stdout);
    if (argc > 3 && std::string(argv[3]) == "hold") {
        char buf[64];
        while (std::fgets(buf, sizeof buf, stdin)) {
        }
    }
    return outcome == tarvo::lock::Outcome::Acquired ? 0 : 1;
}
