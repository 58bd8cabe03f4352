#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgEngineStartup.h"

TEST(SgEngineStartup, CanBeRepeatedAfterShutdown) {
    // The runner has started the engine; a shutdown and a second start must be harmless.
    SgEngineShutdown();
    SgEngineStartup();
    SUCCEED();
}
