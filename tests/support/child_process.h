#pragma once
// Starts a helper program of tests/helpers as a child process with pipes to
// its standard input and output.
#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvo::test {

// The path of a helper executable: it is built beside the test programs.
std::string helperPath(const std::string& name);

class ChildProcess {
public:
    // Starts argv[0] with the arguments; started() tells whether it ran.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();  // closes the pipes and waits for the child
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // One line of the child's output without its line feed ("" at the end).
    std::string readLine();
    // Closes the child's standard input.
    void closeInput();
    // Waits for the child to end; its exit code, or -1.
    int wait();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = -1;
};

}  // namespace tarvo::test
