#include "Libraries/SgSDK/core/SgEngineStartup.h"

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgSystem.h"

void SgEngineStartup() {
    SgMathStartup();
}

void SgEngineShutdown() { SgSystemShutdown(); }
