/*
 * Chooses the INI sections for a time of day and applies them to a race level's scene in a fixed
 * order: the vehicle-lighting flag and time-of-day settings, then the colour morph, the fog and
 * the node-text macros, and last a shadow skin built from the scene root.
 */
#include "Pelvor/PelvorTrackSettings.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/world/CLevelFogSettings.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "game/world/VeskSgSceneColorMorpher.h"

namespace {

// The time of day whose vehicles drive with their night lights by default.
constexpr int kNightTimeOfDay = 3;

}  // namespace

PelvorTrackSections PelvorChooseTrackSections(int iTimeOfDay) {
    switch (iTimeOfDay) {
        case 1:
            return {"MorphColor2", "Fog2", "Sun2", "TimeOfDaySettings2"};
        case 2:
            return {"MorphColor3", "Fog3", "Sun3", "TimeOfDaySettings3"};
        case 3:
            return {"MorphColor4", "Fog4", "Sun4", "TimeOfDaySettings4"};
        default:
            return {"MorphColor", "Fog", "Sun", "TimeOfDaySettings"};
    }
}

CVeskRCPtr<CShadowSkin> PelvorLoadTrackSettings(CRaceGameLevel& kLevel, CVeskIniFile* pkTrackIni, int iTimeOfDay,
                                                const CVeskGameFrameInfo& kInfo) {
    CVeskRCPtr<CShadowSkin> spSkin;
    // Without an INI nothing is applied and the skin is null.
    if (!pkTrackIni) return spSkin;
    const PelvorTrackSections kSections = PelvorChooseTrackSections(iTimeOfDay);
    // Missing sections are added empty, so every section pointer below is non-null; the sun
    // section is only ensured here and never read.
    CVeskIniSection* pkMorph = pkTrackIni->GetOrAddSection(kSections.pcMorph);
    CVeskIniSection* pkFog = pkTrackIni->GetOrAddSection(kSections.pcFog);
    pkTrackIni->GetOrAddSection(kSections.pcSun);
    CVeskIniSection* pkTimeOfDay = pkTrackIni->GetOrAddSection(kSections.pcTimeOfDay);
    SgNode* pkRoot = kLevel.GetScene() ? kLevel.GetScene()->GetRoot() : nullptr;

    // When the key is absent, its default is written into the INI: true only for time of day 3.
    pkTimeOfDay->GetBoolOrAdd("NightTimeForVehicleLighting", iTimeOfDay == kNightTimeOfDay);
    kLevel.GetTimeOfDaySettings()->Load(pkTimeOfDay);

    // The morpher is set up, read, applied to the whole scene and destroyed within this call.
    VeskSgSceneColorMorpher kMorpher;
    InitSceneColorMorpher(kMorpher);
    ReadMorphSettings(kMorpher.m_kSettings, pkMorph);
    ApplySceneColorMorph(kMorpher, pkRoot);
    DestroySceneColorMorph(kMorpher);

    CLevelFogSettings kFog;
    kFog.Load(pkFog);
    kFog.ApplyToScene(pkRoot);

    CVeskRCPtr<CTimeOfDaySettings> spMacros = new CTimeOfDaySettings;
    spMacros->Load(pkTimeOfDay);
    spMacros->ApplyToNodeTexts(pkRoot, true);

    // A level without a scene still has the settings applied with a null root, but gets a null
    // skin.
    if (pkRoot) spSkin = CShadowSkin::Create(pkRoot, &kInfo);
    return spSkin;
}
