#include "Libraries/SgSDK/core/SgEngineStartup.h"

#include "Libraries/SgSDK/core/SgMath.h"

void SgEngineStartup() {
    SgMathStartup();
}

void SgEngineShutdown() {}
