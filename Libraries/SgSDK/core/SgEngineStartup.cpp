#include "Libraries/SgSDK/core/SgEngineStartup.h"

#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"
#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/core/SgVertWeightsExtraData.h"

namespace {

// The classes that scene files may name; abstract classes are not entered.
void RegisterLoaders() {
    SgStream::RegisterLoader(SgExtraData::ms_RTTI.GetName(), &SgExtraData::CreateObject);
    SgStream::RegisterLoader(SgStringExtraData::ms_RTTI.GetName(), &SgStringExtraData::CreateObject);
    SgStream::RegisterLoader(SgVertWeightsExtraData::ms_RTTI.GetName(), &SgVertWeightsExtraData::CreateObject);
}

// The key kinds that the records of the classes above and of the application rely on. The results
// only say whether this call was the first.
void RegisterKeyTypes() {
    RegisterPosKeyType();
    RegisterFloatKeyType();
    RegisterColorKeyType();
    RegisterRotKeyType();
}

}  // namespace

void SgEngineStartup() {
    SgMathStartup();
    RegisterLoaders();
    RegisterKeyTypes();
}

void SgEngineShutdown() {
    SgStream::FreeTables();
    SgSystemShutdown();
}
