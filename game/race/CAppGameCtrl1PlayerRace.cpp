#include "game/race/CAppGameCtrl1PlayerRace.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgClusterAccumulator.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/CAITrafficGenerator.h"
#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/props/CAppGOESpawnPointType.h"
#include "game/props/CAppGameObjectDedicatedType.h"
#include "game/props/CAppTriggerInformant.h"
#include "game/props/CEnvironmentalSoundTrigger.h"
#include "game/props/CGOLanternType.h"
#include "game/props/CGOTimeControllerAnimationType.h"
#include "game/props/CVGOTriggerVehicleRespawn.h"
#include "game/props/CVGOTriggerVehicleSurface.h"
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"
#include "game/props/CVeskGameObjectPlaceHolderType.h"
#include "game/props/CVeskGameObjectSPOSimWait.h"
#include "game/props/CVeskGameObjectSPOStartEnd.h"
#include "game/props/CVeskGameObjectTriggerType.h"
#include "game/props/CVeskGameObjectTwoWayArrowType.h"
#include "game/props/CVeskGameObjectWaterType.h"
#include "game/props/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/props/CVeskRaceGameObjectAnimationType.h"
#include "game/race/CAppLevel.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "game/vehicles/CVehicleLighting.h"
#include "game/world/CLevelFogSettings.h"
#include "game/world/CTimeOfDaySettings.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "game/world/CVeskGameObjectSunType.h"
#include "game/world/VeskSgSceneColorMorpher.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"

namespace {

constexpr float kClusterDivisor = 6.0f;
constexpr const char* kMusicSoundType = "RADIO";
constexpr const char* kDedicatedTypeName = "DedicatedObject";
// The bonus kinds spawn points may offer: nitro only in a chase, repairs only with damage.
constexpr uint32_t kSpawnKindsChase = 0x40;
constexpr uint32_t kSpawnKindsWithDamage = 0x63;
constexpr uint32_t kSpawnKindsWithoutDamage = 0x60;

CGameRunSettings* RunSettings() { return CAppDataManager::Get().GetRunSettings(); }

CAppSoundManager* SoundManager() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? &pkApplication->GetSoundManager() : nullptr;
}

SgNode* SceneRoot(CRaceGameLevel* pkLevel) {
    return pkLevel && pkLevel->GetScene() ? pkLevel->GetScene()->GetRoot() : nullptr;
}

const char* PlayModeName(int iPlayMode) {
    switch (iPlayMode) {
        case 0: return "singlerace";
        case 1: return "TimeTrial";
        case 2: return "duel";
        case 3: return "copvsracer";
        default: return "";
    }
}

int DowngradeTexturing(SgAVObject* pkObject) {
    int iChanged = 0;
    auto* pkTexturing = static_cast<SgTexturingProperty*>(pkObject->GetProperty(SgProperty::TEXTURING));
    for (unsigned int i = 0; pkTexturing && i < pkTexturing->GetMapCount(); ++i) {
        SgTexturingProperty::Map* pkMap = pkTexturing->GetMap(i);
        if (pkMap && pkMap->GetFilterMode() > SgTexturingProperty::FILTER_BILERP) {
            pkMap->SetFilterMode(SgTexturingProperty::FILTER_BILERP);
            ++iChanged;
        }
    }
    return iChanged;
}

int DowngradeTextureEffect(SgTextureEffect* pkEffect) {
    if (!pkEffect || pkEffect->GetTextureFilter() != SgTexturingProperty::FILTER_TRILERP) return 0;
    pkEffect->SetTextureFilter(SgTexturingProperty::FILTER_BILERP);
    return 1;
}

}  // namespace

CAppGameCtrl1PlayerRace::CAppGameCtrl1PlayerRace() = default;

CAppGameCtrl1PlayerRace::~CAppGameCtrl1PlayerRace() {
    m_spShadowSkin.Release();
    m_kGhostPlayerVehicle = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kGhostRecorder = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kPlayerVehicles.Clear(true);
    m_spTrackIni.Release();
}

void CAppGameCtrl1PlayerRace::SetTrackFiles(const char* pcIniPath, const char* pcScenePath) {
    m_kTrackIniPath = VeskString(pcIniPath ? pcIniPath : "");
    m_kTrackScenePath = VeskString(pcScenePath ? pcScenePath : "");
    m_spTrackIni.Release();
}

VeskString CAppGameCtrl1PlayerRace::GetTrackIniPath() const {
    if (!m_kTrackIniPath.IsEmpty()) return m_kTrackIniPath;
    CGameRunSettings* pkSettings = RunSettings();
    return pkSettings ? pkSettings->GetTrackIniPath() : VeskString();
}

VeskString CAppGameCtrl1PlayerRace::GetTrackScenePath() const {
    if (!m_kTrackScenePath.IsEmpty()) return m_kTrackScenePath;
    CGameRunSettings* pkSettings = RunSettings();
    if (!pkSettings) return VeskString();
    return CVeskSgApplication::DataPath("Tracks", pkSettings->GetTrackSceneName().GetText());
}

void CAppGameCtrl1PlayerRace::GetTrackIniFile(CVeskRCPtr<CVeskIniFile>& out) {
    out = nullptr;
    if (!m_kTrackIniPath.IsEmpty()) {
        if (!m_spTrackIni.IsValid()) CVeskIniFileSystem::OpenRef(m_spTrackIni, m_kTrackIniPath.GetText());
        out = m_spTrackIni;
    } else if (CGameRunSettings* pkSettings = RunSettings()) {
        pkSettings->GetTrackIniFile(out);
    }
}

void CAppGameCtrl1PlayerRace::Shutdown() {
    CGameControllerBase::Shutdown();
    if (CAppSoundManager* pkSound = SoundManager()) pkSound->GetMusic().Stop();
}

void CAppGameCtrl1PlayerRace::UpdateRaceRules() {
    UpdatePositions();
    UpdateCatchUp();
    CheckFinished();
    UpdateGhost();
}

void CAppGameCtrl1PlayerRace::LoadSound() {
    CAppSoundManager* pkSound = SoundManager();
    CGameRunSettings* pkSettings = RunSettings();
    if (!pkSound) return;
    const bool bDemo = pkSettings && pkSettings->m_byDemoRun != 0;
    CVeskArray<CVeskRCPtr<CVeskIniFile>> kLists;
    if (bDemo) {
        kLists.Add(CApplication::GetAppIniFile("SoundEffectsMute.ini", "Sound"));
    } else {
        kLists.Add(CApplication::GetAppIniFile("SoundMenu.ini", "Sound"));
        kLists.Add(CApplication::GetAppIniFile("SoundEffects.ini", "Sound"));
    }
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    kLists.Add(spTrackIni);
    for (int i = 0; i < kLists.GetCount(); ++i) pkSound->LoadSoundList(kLists[i].Get(), "Sound");
    kLists.Clear(true);
}

CAppTrackSections CAppGameCtrl1PlayerRace::ChooseTrackSections(int iTimeOfDay) {
    switch (iTimeOfDay) {
        case 1: return {"MorphColor2", "Fog2", "Sun2", "TimeOfDaySettings2"};
        case 2: return {"MorphColor3", "Fog3", "Sun3", "TimeOfDaySettings3"};
        case 3: return {"MorphColor4", "Fog4", "Sun4", "TimeOfDaySettings4"};
        default: return {"MorphColor", "Fog", "Sun", "TimeOfDaySettings"};
    }
}

void CAppGameCtrl1PlayerRace::LoadTrackSettings() {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    if (CVeskSgApplication* pkApplication = CVeskSgApplication::GetVeskApplication()) {
        if (SgRenderer* pkRenderer = pkApplication->GetRenderer()) pkRenderer->PurgeAllTextures(true);
    }
    if (pkLevel->GetScene()) {
        VeskString kError;
        // A track that does not load races on an empty scene; the loader keeps the reason.
        if (!pkLevel->GetScene()->Load(GetTrackScenePath().GetText(), kError, true)) pkLevel->SetScene(new CVeskSgScene);
    }
    if (!spTrackIni.IsValid()) return;

    CGameRunSettings* pkSettings = RunSettings();
    const int iTimeOfDay = pkSettings ? pkSettings->m_iTimeOfDay : 0;
    const CAppTrackSections kSections = ChooseTrackSections(iTimeOfDay);
    CVeskIniSection* pkMorph = spTrackIni->GetOrAddSection(kSections.pcMorph);
    CVeskIniSection* pkFog = spTrackIni->GetOrAddSection(kSections.pcFog);
    CVeskIniSection* pkSun = spTrackIni->GetOrAddSection(kSections.pcSun);
    CVeskIniSection* pkTimeOfDay = spTrackIni->GetOrAddSection(kSections.pcTimeOfDay);
    SgNode* pkRoot = SceneRoot(pkLevel);

    pkTimeOfDay->GetBoolOrAdd("NightTimeForVehicleLighting", iTimeOfDay == kNightTimeOfDay);
    pkLevel->GetTimeOfDaySettings()->Load(pkTimeOfDay);

    VeskSgSceneColorMorpher kMorpher;
    InitSceneColorMorpher(kMorpher);
    ReadMorphSettings(kMorpher.m_kSettings, pkMorph);
    ApplySceneColorMorph(kMorpher, pkRoot);
    DestroySceneColorMorph(kMorpher);

    CLevelFogSettings kFog;
    kFog.Load(pkFog);
    kFog.ApplyToScene(pkRoot);

    CVehicleLighting::CreateSun(ClockFrameInfo(), pkSun);

    CVeskRCPtr<CTimeOfDaySettings> spMacros = new CTimeOfDaySettings;
    spMacros->Load(pkTimeOfDay);
    spMacros->ApplyToNodeTexts(pkRoot, true);
    spMacros.Release();

    const CVeskGameFrameInfo kInfo = ClockFrameInfo();
    m_spShadowSkin = pkRoot ? CShadowSkin::Create(pkRoot, &kInfo) : nullptr;

    CVeskIniSection* pkAI = spTrackIni->GetOrAddSection("AI");
    m_bCatchUpEnabled = pkAI->GetBoolOrAdd("EnableCatchup", m_bCatchUpEnabled);
    m_iCatchUpDistance = pkAI->GetIntOrAdd("CatchupDistance", 10);
    m_fCatchUpMinimumRatio = pkAI->GetFloatOrAdd("CatchUpMinimumRatio", 0.01f);
}

void CAppGameCtrl1PlayerRace::Preload() {
    CGameControllerBase::Preload();
    CRaceGameLevel* pkLevel = GetLevel();
    CAITrafficGenerator* pkTraffic = pkLevel ? pkLevel->GetTrafficGenerator() : nullptr;
    if (!pkTraffic) return;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    pkTraffic->Initialize(spTrackIni.Get(), ClockFrameInfo());
}

void CAppGameCtrl1PlayerRace::CreatePlayers() {}

void CAppGameCtrl1PlayerRace::CreateVisibility() {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    CVeskRaceChunkVizMgrParams kParams;
    kParams.m_bRaceMode = true;
    CVeskRCPtr<CVeskRaceChunkVizMgr> spVizMgr = new CVeskRaceChunkVizMgr(kParams);
    spVizMgr->SetIniName(GetTrackIniPath());
    const CVeskGameFrameInfo kInfo = ClockFrameInfo();
    pkLevel->SetVizMgr(spVizMgr.Get(), &kInfo);
    // The batches go back into the scene once every object has found its chunk.
    spVizMgr->Finish();
    if (m_spShadowSkin.IsValid()) spVizMgr->SetShadowSkin(m_spShadowSkin);
    m_spShadowSkin.Release();
    CreateDirectors();
}

void CAppGameCtrl1PlayerRace::CreateDirectors() {}

void CAppGameCtrl1PlayerRace::FinishLoading() {
    CRaceGameLevel* pkLevel = GetLevel();
    SgNode* pkRoot = SceneRoot(pkLevel);
    CVeskIniFile* pkAppIni = CVeskGameObjectsState::GetApplicationIni();
    CVeskIniSection* pkRenderOptions = pkAppIni ? pkAppIni->GetOrAddSection("RenderOptionsPC") : nullptr;
    if (pkRenderOptions && pkRenderOptions->GetBoolOrAdd("EnableFadeableObjects", false)) {
        CVeskRCPtr<CVeskIniFile> spFade = CApplication::GetAppIniFile("FadeProperties.ini", "Ini");
        if (spFade.IsValid()) {
            CVeskIniSection* pkVisibility = spFade->GetOrAddSection("ObjectVisibilityPC");
            const float fMinimumFactor = pkVisibility->GetFloatOrAdd("MinimumDistanceFactor", 7.0f);
            const float fMaximumFactor = pkVisibility->GetFloatOrAdd("MaximumDistanceFactor", 10.0f);
            const float fMinimumRadius = pkVisibility->GetFloatOrAdd("MinimumRadius", 100.0f);
            SgFadeProperty::SetDistanceFactors(fMinimumFactor, fMaximumFactor);
            SgFadeProperty::SetMinimumRadius(fMinimumRadius);
            LookUpObjectFadeSections(spFade.Get());
        }
        if (pkRoot) pkRoot->UpdateProperties();
    }
    if (CAppSoundManager* pkSound = SoundManager()) {
        pkSound->GetMusic().Load(kMusicSoundType);
        if (CGameRunSettings* pkSettings = RunSettings()) {
            pkSound->SetGroupVolume(CAppSoundManager::GROUP_MUSIC, pkSettings->m_fMusicVolume);
            pkSound->SetGroupVolume(CAppSoundManager::GROUP_SFX, pkSettings->m_fEffectsVolume);
        }
    }
    CVeskIniFileSystem::GetDefault()->PurgeUnused();
    if (pkRoot) {
        RemoveNodeStringData(pkRoot, true);
        DowngradeTextureFilters(pkRoot);
    }
}

int CAppGameCtrl1PlayerRace::LookUpObjectFadeSections(CVeskIniFile* pkFadeProperties) {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel || !pkFadeProperties) return 0;
    int iFound = 0;
    for (int i = 0; i < pkLevel->GetObjectCount(); ++i) {
        CVeskGameObject* pkObject = pkLevel->GetObject(i);
        if (!pkObject || !pkObject->GetNode() || !pkObject->HasFlag(CVeskGameObject::FLAG_NODE_IS_SGNODE) ||
            !pkObject->GetType())
            continue;
        VeskString kName = pkObject->GetType()->GetName();
        if (kName == kDedicatedTypeName) {
            const CVeskRCPtr<CVeskIniFile> spText = CVeskGameLevel::ParseNodeIni(pkObject->GetNode());
            CVeskIniSection* pkGeneral = spText.IsValid() ? spText->FindSection("General") : nullptr;
            // Checkpoints never fade.
            if (pkGeneral && pkGeneral->GetBool("CheckPoint", false)) continue;
            for (const char* pcKind : {"coronas", "breakable", "physics"}) {
                if (pkGeneral && pkGeneral->GetBool(pcKind, false)) {
                    kName = kName + pcKind;
                    break;
                }
            }
        }
        if (pkFadeProperties->FindSection(kName.GetText())) ++iFound;
    }
    return iFound;
}

int CAppGameCtrl1PlayerRace::DowngradeTextureFilters(SgAVObject* pkObject) {
    if (!pkObject) return 0;
    int iChanged = DowngradeTexturing(pkObject);
    if (SgDynamicEffectState* pkEffects = pkObject->GetEffectState()) {
        if (auto* pkMap = SgDynamicCast<SgTextureEffect>(pkEffects->GetEnvironmentMap())) iChanged += DowngradeTextureEffect(pkMap);
    }
    if (auto* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) iChanged += DowngradeTextureFilters(pkNode->GetAt(i));
    }
    if (auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkObject)) iChanged += DowngradeTextureEffect(pkEffect);
    return iChanged;
}

CAppLevel* CAppGameCtrl1PlayerRace::CreateLevel() {
    CGameRunSettings* pkSettings = RunSettings();
    CAITrafficGenerator* pkTraffic = pkSettings && pkSettings->m_byTraffic ? new CAITrafficGenerator : nullptr;
    CAppLevel* pkLevel = new CAppLevel(pkTraffic);
    pkLevel->SetStartChunkCache(CAppLevel::kNotComputed);
    SgClusterAccumulator::SetDepthSplitDivisor(kClusterDivisor);
    CVeskGameObjectPhysics::ResetGroupBits(true);
    ResetVehicleWheelFlags();
    pkLevel->AddRef();
    return pkLevel;
}

void CAppGameCtrl1PlayerRace::RegisterObjectTypes() {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    const uint32_t uiLevelGroupBit = CVeskGameObjectPhysics::AllocateGroupBit();
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    CGameRunSettings* pkSettings = RunSettings();
    const int iPlayMode = pkSettings ? pkSettings->m_iPlayMode : 0;
    const int iTimeOfDay = pkSettings ? pkSettings->m_iTimeOfDay : 0;

    pkLevel->RegisterObjectType(new CVeskGameObjectCoronaType);
    pkLevel->RegisterObjectType(new CVeskGameObjectIntroCameraAnimationType);
    pkLevel->RegisterObjectType(new CVeskGameObjectPlaceHolderType);
    pkLevel->RegisterObjectType(new CVeskGameObjectSPOSimWaitType);
    pkLevel->RegisterObjectType(new CVeskGameObjectSPOStartEndType);
    pkLevel->RegisterObjectType(new CVeskGameObjectSunType);
    pkLevel->RegisterObjectType(new CVeskGameObjectTriggerType);
    pkLevel->RegisterObjectType(new CVeskGameObjectWaterType);
    pkLevel->RegisterObjectType(new CVeskGameObjectWithPhysicsType);
    pkLevel->RegisterObjectType(new CVeskGameObjectWithVehiclePhysicsWheelType);
    pkLevel->RegisterObjectType(new CVeskRaceChunkDelimiterType);
    pkLevel->RegisterObjectType(new CVeskRaceGameObjectAnimationType);
    pkLevel->RegisterObjectType(new CVGOTriggerVehicleSurfaceType);
    pkLevel->RegisterObjectType(new CVGOTriggerVehicleRespawnType);
    pkLevel->RegisterObjectType(new CGOLanternType);
    pkLevel->RegisterObjectType(new CGOTimeControllerAnimationType);
    pkLevel->RegisterObjectType(new CEnvironmentalSoundTriggerType);

    // The track keeps its sky with the time of day's settings.
    auto* pkSky = new CVeskGameObjectSkyBoxType(VeskString());
    if (spTrackIni.IsValid())
        pkSky->ReadSkyBoxSettings(spTrackIni->GetOrAddSection(ChooseTrackSections(iTimeOfDay).pcTimeOfDay), true);
    pkLevel->RegisterObjectType(pkSky);

    // Props never collide with each other; a prop hit twice passes through until it rests, and
    // may vanish at once while nobody sees it.
    CDedicatedRemovalProfile kDefaults;
    kDefaults.m_iMaxCollisionsWithVehicles = 1;
    kDefaults.m_bAllowAggressiveRemoval = true;
    auto* pkProps = new CAppGameObjectDedicatedType(new CAppTriggerInformant, &kDefaults);
    pkProps->m_uiMovableGroupMask = uiLevelGroupBit;
    pkProps->LoadModifiers(CVeskGameObjectsState::GetApplicationIni());
    pkProps->LoadModifiers(spTrackIni.Get());
    pkLevel->RegisterObjectType(pkProps);

    const bool bFlipRoadSide =
        spTrackIni.IsValid() && spTrackIni->GetOrAddSection("WaypointSystem")->GetBoolOrAdd("FlipRoadSide", false);
    pkLevel->RegisterObjectType(new CVeskGameObjectTwoWayArrowType(!bFlipRoadSide));

    auto* pkPhantoms = new CAppVehicleDetectionPhantomObjectType;
    pkPhantoms->SetModeSection(VeskString(PlayModeName(iPlayMode)));
    pkLevel->RegisterObjectType(pkPhantoms);

    uint32_t uiSpawnKinds = kSpawnKindsWithoutDamage;
    if (iPlayMode == kPlayModeCopVsRacer) {
        uiSpawnKinds = kSpawnKindsChase;
    } else if (pkSettings && pkSettings->m_iDamageEnabled != 0) {
        uiSpawnKinds = kSpawnKindsWithDamage;
    }
    pkLevel->RegisterObjectType(new CAppGOESpawnPointType(uiSpawnKinds));
}

void CAppGameCtrl1PlayerRace::CollectParticipants(CVeskArray<CAppRaceParticipant*>&) {}

void CAppGameCtrl1PlayerRace::UpdatePositions() {
    CVeskArray<CAppRaceParticipant*> kCars;
    CollectParticipants(kCars);
    CGameRunSettings* pkSettings = RunSettings();
    if (pkSettings && pkSettings->m_iPlayMode == kPlayModeCopVsRacer) {
        for (int c = 0; c < kCars.GetCount(); ++c) {
            CAppRaceParticipant* pkCop = kCars[c];
            if (pkCop->GetRole() != CAppRaceParticipant::kRoleCop) continue;
            pkCop->SetRacePosition(1);
            SgPoint3 kForward;
            pkCop->GetWorldRotate().GetCol(1, kForward);
            for (int f = 0; f < kCars.GetCount(); ++f) {
                CAppRaceParticipant* pkFugitive = kCars[f];
                if (f == c || pkFugitive->GetRole() != CAppRaceParticipant::kRoleFugitive) continue;
                SgPoint3 kAway = pkFugitive->GetWorldTranslate() - pkCop->GetWorldTranslate();
                if (kAway.Length() > 1e-6f) {
                    kAway.Unitize();
                } else {
                    kAway = SgPoint3(0.0f, 0.0f, 0.0f);
                }
                const bool bFugitiveAhead = kAway.Dot(kForward) >= 0.0f;
                pkCop->SetRacePosition(bFugitiveAhead ? 1 : 0);
                pkFugitive->SetRacePosition(bFugitiveAhead ? 0 : 1);
            }
        }
        kCars.Clear(true);
        return;
    }
    int iHighestFinished = -1;
    for (int i = 0; i < kCars.GetCount(); ++i) {
        if (kCars[i]->IsProgressFinished() && kCars[i]->GetRacePosition() > iHighestFinished)
            iHighestFinished = kCars[i]->GetRacePosition();
    }
    for (int i = 0; i < kCars.GetCount(); ++i) {
        if (kCars[i]->IsProgressFinished()) continue;
        int iAhead = 0;
        for (int j = 0; j < kCars.GetCount(); ++j) {
            if (j != i && !kCars[j]->IsProgressFinished() && kCars[j]->IsAheadOf(*kCars[i])) ++iAhead;
        }
        kCars[i]->SetRacePosition(iHighestFinished + 1 + iAhead);
    }
    kCars.Clear(true);
}

void CAppGameCtrl1PlayerRace::CheckFinished() {
    CVeskArray<CAppRaceParticipant*> kCars;
    CollectParticipants(kCars);
    for (int i = 0; i < kCars.GetCount(); ++i) {
        CAppRaceParticipant* pkCar = kCars[i];
        bool bDone = false;
        switch (pkCar->GetRole()) {
            case CAppRaceParticipant::kRoleCop: bDone = pkCar->GetRemainingTime() <= 0.0f; break;
            case CAppRaceParticipant::kRoleFugitive:
                bDone = pkCar->GetRemainingTime() <= 0.0f || pkCar->IsProgressFinished() || pkCar->IsTotalLoss();
                break;
            default: bDone = pkCar->IsProgressFinished() || pkCar->IsTotalLoss(); break;
        }
        if (!bDone) continue;
        pkCar->SetCollisionResponse(false);
        if (pkCar->GetPlayerId() == 1 || pkCar->GetPlayerId() == 2 || pkCar->GetRole() == CAppRaceParticipant::kRoleFugitive)
            SetRaceOver(true);
    }
    kCars.Clear(true);
}

void CAppGameCtrl1PlayerRace::UpdateCatchUp() {}
void CAppGameCtrl1PlayerRace::UpdateGhost() {}
