/*
 * Starts a test server script as a child Python process with pipes on its standard input and
 * output, reads the port it prints as its first line, and on destruction closes its input, sends
 * SIGTERM and waits for it. The pid and both pipe ends are kept in the object so the destructor
 * can undo whatever the constructor got done; port_ stays 0 on every early return.
 */
#include "test_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "temp_folders.h"

namespace tarvo::test {

TestServer::TestServer(const std::string& script, const paths::Path& root, const paths::Path& log,
                       const std::vector<std::string>& extra)
    : log_(log) {
    std::vector<std::string> argv = {TARVO_PYTHON, std::string(TARVO_SOURCE_DIR) + "/tests/servers/" + script,
                                     "--root", root.native(), "--log", log.native()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    int toChild[2], fromChild[2];
    // Both pipes are close-on-exec; the dup2 copies onto 0 and 1 do not carry that flag, so only
    // the child's standard input and output survive execv.
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    if (pid < 0) return;
    pid_ = pid;
    // The first line is the port; bounded wait.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        // The 200 ms poll timeout keeps the deadline checked; a read of 0 or less means the child
        // exited, for example with 127 after a failed execv, and ends the wait.
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[64];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    // atoi takes the leading digits, so "8123\n" gives 8123 and an empty or non-numeric line gives
    // 0.
    port_ = std::atoi(line.c_str());
}

TestServer::~TestServer() {
    if (in_ >= 0) ::close(in_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
}

std::string TestServer::log() const { return readFile(log_); }

}  // namespace tarvo::test
