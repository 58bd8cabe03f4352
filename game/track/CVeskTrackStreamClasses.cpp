/*
 * Registers the three track streamable classes' factories with SgStream under their RTTI names.
 * The scene loader can then create these objects, provided registration happens before such files
 * are read.
 */
#include "game/track/CVeskTrackStreamClasses.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "shell/SgVeskShadowSkinStreamable.h"

void CVeskTrackStreamClasses::Register() {
    SgStream::RegisterLoader(SgVeskShadowSkinStreamable::ms_RTTI.GetName(), &SgVeskShadowSkinStreamable::CreateObject);
    SgStream::RegisterLoader(SgVeskChunkListStreamable::ms_RTTI.GetName(), &SgVeskChunkListStreamable::CreateObject);
    SgStream::RegisterLoader(SgVeskWaypointsStreamable::ms_RTTI.GetName(), &SgVeskWaypointsStreamable::CreateObject);
}
