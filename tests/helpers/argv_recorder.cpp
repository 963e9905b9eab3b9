// Test helper standing in for an external program: writes its arguments,
// one per line, to the file named by the environment variable
// TARVO_ARGV_FILE (through a temporary name, so a reader never sees half a
// file). When TARVO_ARGV_FIFO names a FIFO, it then opens it for reading and
// waits until the test has written and closed it. Exits with the code in
// TARVO_ARGV_EXIT (default 0).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* file = std::getenv("TARVO_ARGV_FILE");
    if (file && *file) {
        const std::string tmp = std::string(file) + ".part";
        if (FILE* f = std::fopen(tmp.c_str(), "wb")) {
            for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
            std::fclose(f);
            std::rename(tmp.c_str(), file);
        }
    }
    if (const char* fifo = std::getenv("TARVO_ARGV_FIFO"); fifo && *fifo) {
        if (FILE* f = std::fopen(fifo, "rb")) {
            while (std::fgetc(f) != EOF) {
            }
            std::fclose(f);
        }
    }
    const char* code = std::getenv("TARVO_ARGV_EXIT");
    return code ? std::atoi(code) : 0;
}
