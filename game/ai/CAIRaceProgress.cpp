/*
 * Turns a racing car's waypoint progress into chunk progress by scaling it by the ratio of chunks
 * to waypoints. The result is compared against the chunks of all laps.
 */
#include "game/ai/CAIRaceProgress.h"

#include "game/objects/CVeskGameLevel.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppPlayerVehicle.h"

CAIRaceProgress GetAIRaceProgress(const CVehicle* pkVehicle) {
    CAIRaceProgress kProgress;
    // Only a player vehicle carries a level and a race record; for any other car the zero result
    // is returned.
    const auto* pkRacer = dynamic_cast<const CAppPlayerVehicle*>(pkVehicle);
    const CVeskGameLevel* pkLevel = pkRacer ? pkRacer->GetLevel() : nullptr;
    if (!pkLevel) return kProgress;
    const auto* pkManager = dynamic_cast<const CVeskRaceChunkVizMgr*>(pkLevel->GetVizMgr());
    const CVeskRaceChunkSystem* pkChunks = pkManager ? pkManager->GetChunkSystem() : nullptr;
    const CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
    const int iChunks = pkChunks ? pkChunks->GetChunkCount() : 0;
    const int iWaypoints = pkWaypoints ? pkWaypoints->GetWaypointCount() : 0;
    if (iChunks <= 0 || iWaypoints <= 0) return kProgress;
    const CAppPlayerVehicleInfo& kInfo = pkRacer->GetInfo();
    // Example: progress 30 on a ring of 60 waypoints and 120 chunks gives 30 × 120 / 60 = 60
    // chunks.
    kProgress.m_fChunks =
        static_cast<float>(kInfo.m_iProgress) * static_cast<float>(iChunks) / static_cast<float>(iWaypoints);
    // Example: 120 chunks and 3 laps give 360 total chunks.
    kProgress.m_fTotalChunks = static_cast<float>(iChunks) * static_cast<float>(kInfo.m_iTotalLaps);
    return kProgress;
}
