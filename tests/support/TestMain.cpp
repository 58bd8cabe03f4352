// Shared main of the test executables: each executable defines TestStartup and TestShutdown with
// the start-up functions of the libraries it tests; TestStartup may register the reset and the
// leak counts that run around every test (TestIsolation.h).
#include <gtest/gtest.h>

#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TestStartup();
    TestInstallIsolation();
    const int result = RUN_ALL_TESTS();
    TestShutdown();
    return result;
}
