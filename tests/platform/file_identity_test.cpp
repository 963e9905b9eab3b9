// A file's identity is its bytes: the same bytes written again are the same
// version, and one byte changed in place is another, even when its size and
// its time say nothing (a share keeps times to a second or two).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files/atomic_write.h"
#include "platform/files/file_identity.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

TEST(FileIdentity, TheBytesTellTheVersionNotTheTimesOrTheInode) {
    test::TempFolders tmp;
    const paths::Path file = tmp.path("HAFTA6.VQD");
    ASSERT_TRUE(test::writeFile(file, "CORN     9.75|WHEAT   25.00"));
    const auto read = files::fileIdentity(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size, 27u);
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    // Written again with the very same bytes, under a new inode.
    ASSERT_TRUE(files::writeAtomically(file, "CORN     9.75|WHEAT   25.00"));
    EXPECT_EQ(files::fileIdentity(file), read);

    // One byte changed in place, its size and its times put back as they
    // were.
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "1", 1, 22), 1);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    ASSERT_EQ(test::readFile(file), "CORN     9.75|WHEAT   15.00");
    const auto changed = files::fileIdentity(file);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size, read->size);
    EXPECT_NE(changed, read);
}

TEST(FileIdentity, WhatCannotBeReadHasNone) {
    test::TempFolders tmp;
    errno = 0;
    EXPECT_FALSE(files::fileIdentity(tmp.path("GONE.VQD")));
    EXPECT_EQ(errno, ENOENT);
    // A folder in the file's place has no bytes a save could write over.
    fs::create_directories(tmp.path("HAFTA6.VQD").fs());
    EXPECT_FALSE(files::fileIdentity(tmp.path("HAFTA6.VQD")));
}

}  // namespace
