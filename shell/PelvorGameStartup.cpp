#include "shell/PelvorGameStartup.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "game/objects/SgVeskChunkListStreamable.h"
#include "game/objects/SgVeskWaypointsStreamable.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "shell/SgVeskShadowSkinStreamable.h"

namespace {

// The framework's classes that track scene files carry.
void RegisterStreamClasses() {
    SgStream::RegisterLoader(SgVeskShadowSkinStreamable::ms_RTTI.GetName(), &SgVeskShadowSkinStreamable::CreateObject);
    SgStream::RegisterLoader(SgVeskChunkListStreamable::ms_RTTI.GetName(), &SgVeskChunkListStreamable::CreateObject);
    SgStream::RegisterLoader(SgVeskWaypointsStreamable::ms_RTTI.GetName(), &SgVeskWaypointsStreamable::CreateObject);
}

}  // namespace

void PelvorGameStartup() { RegisterStreamClasses(); }

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
}
