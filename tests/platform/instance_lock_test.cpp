#include <gtest/gtest.h>

#include "platform/lock/instance_lock.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/temp_folders.h"

using namespace tarvo;

TEST(InstanceLock, SecondTakeInThisProcessAndInAnotherIsRefused) {
    test::TempFolders tmp;
    const std::string runtime = paths::runtimeFolder();
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::Acquired);
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::HeldElsewhere);

    test::ChildProcess other({test::helperPath("lock_holder"), runtime, "TARVO_Lun27E"});
    ASSERT_TRUE(other.started());
    EXPECT_EQ(other.readLine(), "held");
    EXPECT_EQ(other.wait(), 1);

    // Another name is free.
    test::ChildProcess free({test::helperPath("lock_holder"), runtime, "Other name"});
    EXPECT_EQ(free.readLine(), "acquired");
    EXPECT_EQ(free.wait(), 0);
}

TEST(InstanceLock, LockOfAnotherProcessEndsWithIt) {
    test::TempFolders tmp;
    const std::string runtime = paths::runtimeFolder();
    test::ChildProcess holder({test::helperPath("lock_holder"), runtime, "TARVO_Lun27E", "hold"});
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.readLine(), "acquired");
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::HeldElsewhere);
    holder.closeInput();
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::Acquired);
}

TEST(InstanceLock, NamesBecomePlainFileNames) {
    test::TempFolders tmp;
    EXPECT_EQ(lock::lockFile("Global\\a/b c"), paths::join(paths::runtimeFolder(), "Global_a_b_c.lock"));
    EXPECT_EQ(lock::lockFile(".."), paths::join(paths::runtimeFolder(), "_...lock"));
}
