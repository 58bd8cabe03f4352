#include <gtest/gtest.h>

#include "shell/PelvorGameStartup.h"

TEST(PelvorGameStartup, CanBeRepeatedAfterShutdown) {
    // The runner has started the game side; a shutdown and a second start must be harmless.
    PelvorGameShutdown();
    PelvorGameStartup();
    SUCCEED();
}
