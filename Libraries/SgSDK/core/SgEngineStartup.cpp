#include "Libraries/SgSDK/core/SgEngineStartup.h"

void SgEngineStartup() {}

void SgEngineShutdown() {}
