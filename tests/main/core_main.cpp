#include <gtest/gtest.h>

#include "foundation/users.h"
#include "support/config_home.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A password hash at the program's cost takes a good part of a second
    // and 64 MiB; the tests make hundreds. UsersTest holds the program to
    // its own cost.
    tarvo::passwordHashCost() = tarvo::lightestPasswordHashCost();
    const tarvo::test::PrivateConfigHome configHome;
    return RUN_ALL_TESTS();
}
