#pragma once
// A test server script of tests/servers run under /usr/bin/python3 on
// 127.0.0.1: started with its folder and log, its port read from its first
// line (waiting 20 seconds at most), stopped by its pid when the object
// dies, whatever the test did.
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::test {

class TestServer {
public:
    // `script` is a file name in tests/servers; `root` the folder it serves.
    TestServer(const std::string& script, const paths::Path& root, const paths::Path& log,
               const std::vector<std::string>& extra = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // 0 when the server did not start.
    int port() const { return port_; }
    // What the server logged so far.
    std::string log() const;

private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int port_ = 0;
    paths::Path log_;
};

}  // namespace tarvo::test
