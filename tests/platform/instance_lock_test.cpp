#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "platform/lock/instance_lock.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/without_write_access.h"
#include "support/temp_folders.h"

using namespace tarvo;

TEST(InstanceLock, SecondTakeInThisProcessAndInAnotherIsRefused) {
    test::TempFolders tmp;
    const paths::Path folder = paths::lockFolder();
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::Acquired);
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::HeldElsewhere);

    test::ChildProcess other({test::helperPath("lock_holder"), folder.native(), "TARVO_Lun27E"});
    ASSERT_TRUE(other.started());
    EXPECT_EQ(other.readLine(), "held");
    EXPECT_EQ(other.wait(), 1);

    // Another name is free.
    test::ChildProcess free({test::helperPath("lock_holder"), folder.native(), "Other name"});
    EXPECT_EQ(free.readLine(), "acquired");
    EXPECT_EQ(free.wait(), 0);
}

TEST(InstanceLock, LockOfAnotherProcessEndsWithIt) {
    test::TempFolders tmp;
    const paths::Path folder = paths::lockFolder();
    test::ChildProcess holder({test::helperPath("lock_holder"), folder.native(), "TARVO_Lun27E", "hold"});
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.readLine(), "acquired");
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::HeldElsewhere);
    holder.closeInput();
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_EQ(lock::acquire("TARVO_Lun27E"), lock::Outcome::Acquired);
}

TEST(InstanceLock, NamesBecomePlainFileNames) {
    test::TempFolders tmp;
    EXPECT_EQ(lock::lockFile("Global\\a/b c"), paths::join(paths::lockFolder(), "Global_a_b_c.lock"));
    EXPECT_EQ(lock::lockFile(".."), paths::join(paths::lockFolder(), "_...lock"));
}

namespace {

// Sets an environment variable for the life of the object (unset when
// `value` is empty) and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = std::string(old);
        set(value);
    }
    ~ScopedEnv() { old_ ? set(*old_) : set({}); }
    void set(const std::string& value) {
        if (value.empty()) ::unsetenv(name_);
        else ::setenv(name_, value.c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// The lock belongs to the home: a second start of the same home is refused
// whatever runtime or configuration folder its environment names.
TEST(InstanceLock, OneHomeHoldsOneLockWhateverTheEnvironment) {
    test::TempFolders tmp;
    paths::folders().lockFolder = paths::Path();  // found as the program finds it
    const paths::Path home = tmp.path("home");
    std::filesystem::create_directories(tmp.path("run-a").fs());
    std::filesystem::create_directories(tmp.path("run-b").fs());
    ScopedEnv homeVar("HOME", home.native());
    ScopedEnv runtimeVar("XDG_RUNTIME_DIR", tmp.path("run-a").native());
    ScopedEnv configVar("XDG_CONFIG_HOME", "");
    ASSERT_EQ(lock::acquire("Home lock"), lock::Outcome::Acquired);
    EXPECT_EQ(lock::lockFile("Home lock").native(), home.native() + "/.config/tarvo/Home_lock.lock");

    struct Case {
        const char* runtime;
        const char* config;
    };
    const Case cases[] = {
        {"run-b", ""},       // another session runtime folder
        {"", ""},            // none at all
        {"run-a", "xdg-c"},  // another configuration folder
    };
    for (const Case& c : cases) {
        runtimeVar.set(*c.runtime ? tmp.path(c.runtime).native() : "");
        configVar.set(*c.config ? tmp.path(c.config).native() : "");
        test::ChildProcess second({test::helperPath("lock_holder"), "-", "Home lock"});
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.readLine(), "held") << c.runtime << " " << c.config;
        EXPECT_EQ(second.wait(), 1);
    }

    // Another home is another lock.
    homeVar.set(tmp.path("home2").native());
    test::ChildProcess other({test::helperPath("lock_holder"), "-", "Home lock"});
    EXPECT_EQ(other.readLine(), "acquired");
    EXPECT_EQ(other.wait(), 0);
}

// A lock folder that takes no new file (made read-only) still keeps a
// second start out: the lock is then held on the folder itself.
TEST(InstanceLock, AFolderThatTakesNoNewFileStillHoldsTheLock) {
    test::TempFolders tmp;
    const paths::Path folder = paths::lockFolder();
    const std::string text = test::runWithoutWriteAccess(tmp.root(), folder, [] {
        const lock::Outcome first = lock::acquire("Read-only home");
        const lock::Outcome second = lock::acquire("Read-only home");
        return std::to_string(static_cast<int>(first)) + "," + std::to_string(static_cast<int>(second));
    });
    EXPECT_EQ(text, std::to_string(static_cast<int>(lock::Outcome::Acquired)) + "," +
                        std::to_string(static_cast<int>(lock::Outcome::HeldElsewhere)));
}
