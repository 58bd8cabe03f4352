// Shared main of the test executables: each executable defines TestStartup and TestShutdown with
// the start-up functions of the libraries it tests.
#include <gtest/gtest.h>

#include "tests/support/TestStartup.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TestStartup();
    const int result = RUN_ALL_TESTS();
    TestShutdown();
    return result;
}
