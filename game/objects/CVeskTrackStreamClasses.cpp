/*
 * Registers the stream loaders for the shadow skin, chunk list and waypoints streamable classes
 * under their RTTI names, so stream loading can create objects of these classes from their names.
 */
#include "game/objects/CVeskTrackStreamClasses.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "game/objects/SgVeskChunkListStreamable.h"
#include "game/objects/SgVeskWaypointsStreamable.h"
#include "shell/SgVeskShadowSkinStreamable.h"

void CVeskTrackStreamClasses::Register() {
    SgStream::RegisterLoader(SgVeskShadowSkinStreamable::ms_RTTI.GetName(), &SgVeskShadowSkinStreamable::CreateObject);
    SgStream::RegisterLoader(SgVeskChunkListStreamable::ms_RTTI.GetName(), &SgVeskChunkListStreamable::CreateObject);
    SgStream::RegisterLoader(SgVeskWaypointsStreamable::ms_RTTI.GetName(), &SgVeskWaypointsStreamable::CreateObject);
}
