#include <gtest/gtest.h>

#include "game/app/PelvorGameStartup.h"

TEST(PelvorGameStartup, CanBeRepeatedAfterShutdown) {
    // The runner has started the game side; a shutdown and a second start must be harmless.
    PelvorGameShutdown();
    PelvorGameStartup();
    SUCCEED();
}
