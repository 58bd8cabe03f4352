#include "Libraries/SgSDK/core/SgEngineStartup.h"

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"

void SgEngineStartup() {
    SgMathStartup();
    SgImageConverter::Startup();
}

void SgEngineShutdown() {
    SgImageConverter::Shutdown();
    SgSystemShutdown();
}
