/*
 * Runs helper programs for tests. ChildProcess forks and execs a program with its stdin and stdout
 * on pipes. readLine and readAll collect what it writes. wait closes its input, drains its output
 * and reaps it, and runCapture chains these steps for one run. goneProcessId yields the id of an
 * already reaped child, and siblingProgram finds a program beside the running executable.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/paths/paths.h"

namespace tarvo::test {

// Forks a child that exits at once, then reaps it. Returns that child's id, or 0 when fork or
// waitpid fails.
long goneProcessId() {
    const pid_t child = ::fork();
    if (child < 0) return 0;
    if (child == 0) ::_exit(0);
    if (::waitpid(child, nullptr, 0) != child) return 0;
    return static_cast<long>(child);
}

std::string siblingProgram(const std::string& name) {
    char buf[PATH_MAX];
    // readlink writes no terminator, so n is the length. If the link cannot be read, the bare name
    // is returned.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return name;
    return (paths::Path(std::string(buf, static_cast<std::size_t>(n))).parent() / name).native();
}

std::string helperPath(const std::string& name) { return siblingProgram(name); }

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int toChild[2], fromChild[2];
    // Both pipes are close-on-exec, so none of their ends leaks into the program. The dup2 copies
    // on 0 and 1 lose that flag and stay open.
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    const pid_t pid = ::fork();
    // execv takes argv[0] as a path with no PATH search. Exit code 127 reports a failed exec, and
    // stderr is inherited.
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // On a failed fork, pid_, in_ and out_ keep their prior values.
    if (pid < 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return;
    }
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
}

ChildProcess::~ChildProcess() { wait(); }

// Returns the text before the next newline, without the newline. At end of file or on a read
// error, it returns whatever is buffered, possibly empty.
std::string ChildProcess::readLine() {
    for (;;) {
        const auto nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        if (out_ < 0) break;
        char buf[256];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) break;
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
    std::string rest;
    rest.swap(buffered_);
    return rest;
}

void ChildProcess::closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

// Input is closed first so that a child reading stdin sees end of file. Returns -1 when the child
// was never started, was killed by a signal, or was already waited for, since pid_ is reset. That
// includes the destructor's call after an explicit wait.
int ChildProcess::wait() {
    closeInput();
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (out_ >= 0) {
        // Drain what is left so that the child never blocks on a full pipe.
        char buf[256];
        while (::read(out_, buf, sizeof buf) > 0) {
        }
        ::close(out_);
        out_ = -1;
    }
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ChildProcess::readAll() {
    std::string all;
    all.swap(buffered_);
    if (out_ < 0) return all;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out_, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
    return all;
}

std::string runCapture(const std::vector<std::string>& argv, int* code) {
    ChildProcess child(argv);
    if (!child.started()) {
        if (code) *code = -1;
        return {};
    }
    // Closing input first keeps a child that reads stdin from blocking runCapture's read.
    child.closeInput();
    std::string out = child.readAll();
    const int rc = child.wait();
    if (code) *code = rc;
    return out;
}

}  // namespace tarvo::test
