// Opens tables from a separate process for the table layer's tests.
//   table_helper hold <path> shared|exclusive   open, print OPEN (or FAIL), wait for stdin to close
//   table_helper append <path> <count> <who>    shared appends of records WHO=who, N=1..count
//   table_helper seek <path> <cdx> <tag> <key>  attach the index, seek, print the record number
//   table_helper writelock <path>               take the write-lock byte as a hung writer would,
//                                               print HELD, keep it until stdin closes
//   table_helper savelock <path>                take the table's save lock as another program's save
//                                               under way does, print HELD, keep it until stdin closes
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/dbf/file_io.h"
#include "platform/dbf/table.h"
#include "platform/files/file_io.h"
#include "platform/files/save_lock.h"
#include "platform/paths/paths.h"

using tarvo::dbf::Access;
using tarvo::dbf::Share;
using tarvo::dbf::Table;

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string cmd = argv[1];
    const tarvo::paths::Path path(argv[2]);
    Table t;
    if (cmd == "writelock" && argc == 3) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 || !tarvo::files::tryLock(fd, tarvo::dbf::io::kWriteLockByte, tarvo::files::LockKind::Write)) {
            std::cout << "FAIL" << std::endl;
            return 1;
        }
        std::cout << "HELD" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        ::close(fd);
        return 0;
    }
    if (cmd == "savelock" && argc == 3) {
        tarvo::files::SaveLock lock = tarvo::files::SaveLock::take(path, 0);
        if (lock.state() != tarvo::files::SaveLock::State::Held) {
            std::cout << "FAIL" << std::endl;
            return 1;
        }
        std::cout << "HELD" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    if (cmd == "hold" && argc == 4) {
        const Share share = std::string(argv[3]) == "exclusive" ? Share::Exclusive : Share::Shared;
        if (!t.open(path, share)) {
            std::cout << "FAIL " << t.status().description << std::endl;
            return 1;
        }
        std::cout << "OPEN" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        t.close();
        return 0;
    }
    if (cmd == "append" && argc == 5) {
        const int count = std::atoi(argv[3]);
        if (!t.open(path, Share::Shared)) {
            std::cout << "FAIL " << t.status().description << std::endl;
            return 1;
        }
        for (int i = 1; i <= count; ++i) {
            if (!t.append() || !t.put("WHO", argv[4]) || !t.putNumber("N", i)) {
                std::cout << "FAIL " << t.status().description << std::endl;
                return 1;
            }
        }
        if (!t.commit()) return 1;
        std::cout << "DONE" << std::endl;
        return 0;
    }
    if (cmd == "seek" && argc == 6) {
        if (!t.open(path, Share::Shared, Access::ReadOnly) || !t.setIndex(tarvo::paths::Path(argv[3])) || !t.setOrder(std::string(argv[4]))) {
            std::cout << "FAIL " << t.status().description << std::endl;
            return 1;
        }
        const bool hit = t.seek(argv[5], true);
        std::cout << (hit ? t.recNo() : 0) << std::endl;
        return 0;
    }
    return 2;
}
