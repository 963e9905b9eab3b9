#pragma once
// A helper program started by a test, with its stdin and stdout on pipes.
#include <string>
#include <vector>

namespace tarvo::test {

// Path of a program built into the same folder as the running test.
std::string siblingProgram(const std::string& name);
// The same, under the name the instance-lock tests use.
std::string helperPath(const std::string& name);

// The number of a process that has run and is gone (a child that ended at
// once and was waited for): what a crashed program leaves in file names.
// 0 when no child could be made.
long goneProcessId();

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // One line of the child's output without its newline; empty at the end.
    std::string readLine();
    // Everything the child writes until it closes its output.
    std::string readAll();
    // Closes the child's stdin (a signal to finish).
    void closeInput();
    // Waits for the child; its exit code, or -1.
    int wait();

private:
    int pid_ = -1;
    int in_ = -1;   // our end of the child's stdin
    int out_ = -1;  // our end of the child's stdout
    std::string buffered_;
};

// Runs a command line without a shell, capturing stdout; the exit code in *code.
std::string runCapture(const std::vector<std::string>& argv, int* code);

}  // namespace tarvo::test
