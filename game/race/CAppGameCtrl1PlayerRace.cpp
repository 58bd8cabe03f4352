/*
 * Runs the setup and the per-frame rules of a race. Setup reads the track's INI and scene,
 * registers the object types, and builds human, computer and police cars with their drivers and
 * controllers, plus a time-trial ghost. It then builds visibility and one cinematic director per
 * human car. Each frame, UpdateRaceRules ranks the cars, applies catch-up, checks finishing and
 * drives the ghost recorder. State passes between steps through members: the shadow skin made in
 * LoadTrackSettings is handed over in CreateVisibility, the human car list fills the directors,
 * and the [AI] settings steer UpdateCatchUp.
 */
#include "game/race/CAppGameCtrl1PlayerRace.h"

#include <algorithm>
#include <vector>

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
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/ai/traffic/CAITrafficGenerator.h"
#include "game/app/CApplication.h"
#include "game/cameras/CAppCinematicDirector.h"
#include "game/cameras/CAppCinematicDirectorType.h"
#include "game/database/CFDTrackBestLapTime.h"
#include "game/database/CFixedTable.h"
#include "game/effects/CEffectTypeDefaults.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectDummyType.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalWorldManager.h"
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
#include "game/props/CVeskRaceGameObjectAnimationType.h"
#include "game/race/CAppLevel.h"
#include "game/race/CAppRaceResultsState.h"
#include "game/track/CVeskGameObjectWaypointType.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/vehicles/CAppGOStartPositionType.h"
#include "game/vehicles/CAppGhostVehicleType.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CAppPlayerVehicleType.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "game/vehicles/CVehicleMotionRecorderType.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/vehicles/controls/CAppPlayerVehicleControllerStrategy.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/graphics/CGOSireneType.h"
#include "game/vehicles/graphics/CVehicleLighting.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMarkType.h"
#include "game/vehicles/sound/CAudibleVehicle.h"
#include "game/world/CLevelFogSettings.h"
#include "game/world/CTimeOfDaySettings.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "game/world/CVeskGameObjectSunType.h"
#include "game/world/VeskSgSceneColorMorpher.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgCamera.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"
#include "sound/CSndEnginePC.h"

namespace {

// Given to SgClusterAccumulator::SetDepthSplitDivisor each time a level is created.
constexpr float kClusterDivisor = 6.0f;
// The sound type the music is loaded under in FinishLoading.
constexpr const char* kMusicSoundType = "RADIO";
// Objects of this type get their fade section name extended by their kind in
// LookUpObjectFadeSections.
constexpr const char* kDedicatedTypeName = "DedicatedObject";
// The bonus kinds spawn points may offer: nitro only in a chase, repairs only with damage.
constexpr uint32_t kSpawnKindsChase = 0x40;
// RegisterObjectTypes picks the chase mask in cop-versus-racer, this mask when damage is on, and
// the next one otherwise.
constexpr uint32_t kSpawnKindsWithDamage = 0x63;
constexpr uint32_t kSpawnKindsWithoutDamage = 0x60;
// Name of the dummy type registered for drivers; every driver created here is given the type found
// under this name.
constexpr const char* kDriverTypeName = "VehicleDriverType";
// Police cars of the track and of a chase count their player ids from here.
constexpr int kFirstPoliceId = 9;
constexpr int kRoleCop = CAppRaceParticipant::kRoleCop;
constexpr int kRoleFugitive = CAppRaceParticipant::kRoleFugitive;
// The detail level every race car is created with.
constexpr int kDetailLevel = 2;
// Passed as the second index of computer cars, where human cars pass their screen count of 1 or 2.
constexpr int kComputerScreenCount = 3;
// The graphical kind of the time trial's ghost: it reads no wheel offsets and keeps its own effects.
constexpr int kGhostKind = 5;
// The strategy's steering, gearbox and braking choices for every racing car.
constexpr int kStrategySteering = 0;
constexpr int kStrategyGearbox = 1;
constexpr int kStrategyBraking = 0;
// Computer drivers that are not a CAIVehicleDriver fall back to the human drive system.
constexpr int kHumanDriveSystem = 0;
constexpr int kPoliceDriveSystem = 1;
// A computer car's chase limit: long enough never to run out.
constexpr float kComputerTimeLimit = 999999.0f;
// The default minimum camera LOD adjustment set on the particle system type.
constexpr float kParticleMinCameraLODAdjust = 0.6f;
// The catch-up table's size; the race data stays within it.
constexpr int kCatchUpSlots = 8;

// May return null; callers in this file treat null as no settings.
CGameRunSettings* RunSettings() { return CAppDataManager::Get().GetRunSettings(); }

// Null when there is no application.
CAppSoundManager* SoundManager() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? &pkApplication->GetSoundManager() : nullptr;
}

// Null when there is no level or the level has no scene.
SgNode* SceneRoot(CRaceGameLevel* pkLevel) {
    return pkLevel && pkLevel->GetScene() ? pkLevel->GetScene()->GetRoot() : nullptr;
}

// Names the play-mode section of the vehicle detection phantoms; an unknown mode gives an empty
// name.
const char* PlayModeName(int iPlayMode) {
    switch (iPlayMode) {
        case 0: return "singlerace";
        case 1: return "TimeTrial";
        case 2: return "duel";
        case 3: return "copvsracer";
        default: return "";
    }
}

// Time of day 1, 2 and 3 take the sections ending in 2, 3 and 4; any other the plain one.
VeskString TimeOfDaySection(const char* pcBase, int iTimeOfDay) {
    // For example, "SkyBox" at time of day 2 gives "SkyBox3".
    if (iTimeOfDay >= 1 && iTimeOfDay <= 3) return VeskString::Format("%s%d", pcBase, iTimeOfDay + 1);
    return VeskString(pcBase);
}

// Catch-up treats player ids 1 and 2 as the human players, as CheckFinished does.
bool IsHumanPlayerId(int iPlayerId) { return iPlayerId == 1 || iPlayerId == 2; }

void AppendRef(CVeskArray<CVeskObjectRef>& kList, CVeskGameObject* pkObject) {
    kList.Add(CVeskObjectRef());
    kList[kList.GetCount() - 1] = pkObject;
}

// Null for an empty handle, or when the driver's vehicle is not a CAppPlayerVehicle.
CAppPlayerVehicle* VehicleOfDriver(const CVeskObjectRef& kDriver) {
    auto* pkDriver = static_cast<CVehicleDriver*>(kDriver.Get());
    return pkDriver ? dynamic_cast<CAppPlayerVehicle*>(pkDriver->GetVehicle()) : nullptr;
}

// The whole part of the player's turbo amount (the default 1.0 is a full charge), kept in 0..1.
float TurboCharge(const CPlayerInfo& kPlayer) {
    // 0.7 truncates to 0, 1.0 gives 1, 2.5 truncates to 2 and is clamped to 1, and -0.5 gives 0.
    return std::clamp(static_cast<float>(static_cast<int32_t>(kPlayer.m_fTurboAmount)), 0.0f, 1.0f);
}

// A countdown that starts when the race does.
void SetTimeLimit(CAppPlayerVehicleInfo& kInfo, float fLimit) {
    kInfo.m_fTimeLimit = fLimit;
    kInfo.m_fTimeLimitEnd = -1.0f;
    kInfo.m_fTimeLeftFraction = 1.0f;
    kInfo.m_bTimeLeftActive = true;
}

// Makes a car a silent police car that takes no damage. It still responds to collisions but has no
// wheel effects and no race progress, and it carries the given player id and the cop role.
void SetUpPoliceCar(CAppPlayerVehicle* pkVehicle, int iPlayerId) {
    // Police cars never make a sound of their own; their sirens do.
    CAudibleVehicle* pkAudible = pkVehicle->GetAudiblePart();
    if (pkAudible && CSndEnginePC::GetInstance()->IsStarted()) pkAudible->Silence();
    pkVehicle->SetWheelEffectsEnabled(false);
    pkVehicle->SetCollisionResponseEnabled(true);
    pkVehicle->SetDamageEnabled(false);
    CAppPlayerVehicleInfo& kInfo = pkVehicle->GetInfo();
    kInfo.m_iPlayerId = iPlayerId;
    kInfo.m_iRole = kRoleCop;
    pkVehicle->SetProgressEnabled(false);
}

// Lowers each texture map filtered above bilinear to bilinear and returns how many maps changed.
// It relies on the filter modes stronger than FILTER_BILERP comparing greater than it.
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

// Unlike the maps, only a trilinear effect is lowered; any other mode is left alone and counts 0.
int DowngradeTextureEffect(SgTextureEffect* pkEffect) {
    if (!pkEffect || pkEffect->GetTextureFilter() != SgTexturingProperty::FILTER_TRILERP) return 0;
    pkEffect->SetTextureFilter(SgTexturingProperty::FILTER_BILERP);
    return 1;
}

}  // namespace

// Installs the reference time only when none is set, so a function installed earlier stays in
// place.
CAppGameCtrl1PlayerRace::CAppGameCtrl1PlayerRace() {
    CAppRaceResultsState& kResults = CAppRaceResultsState::Get();
    if (!kResults.m_pfnReferenceTime) kResults.m_pfnReferenceTime = &TrackReferenceTime;
}

// Returns the fastest recorded lap of a track in seconds, or 0 when there is none. Records of 0,
// 6543 and 6210 give 6210 hundredths, which is 62.1 seconds.
float CAppGameCtrl1PlayerRace::TrackReferenceTime(int32_t iTrackId) {
    const CFixedTable* pkBestLaps = CAppDataManager::Get().GetDatabase().GetTrackBestLapTimeTable();
    if (!pkBestLaps) return 0.0f;
    int32_t iBest = 0;
    const auto& kRecords = pkBestLaps->GetRecords();
    for (int i = 0; i < kRecords.GetCount(); ++i) {
        const auto* pkLap = dynamic_cast<const CFDTrackBestLapTime*>(kRecords[i].Get());
        if (!pkLap || pkLap->GetTrackId()->GetValue() != iTrackId) continue;
        const int32_t iTime = pkLap->GetBestLapTime()->GetValue();
        // A time of 0 or below holds no lap.
        if (iTime > 0 && (iBest == 0 || iTime < iBest)) iBest = iTime;
    }
    // Hundredths of a second.
    return static_cast<float>(iBest) * 0.01f;
}

// Drops the shadow skin, the three ghost handles, the human car list and the cached track INI.
CAppGameCtrl1PlayerRace::~CAppGameCtrl1PlayerRace() {
    m_spShadowSkin.Release();
    m_kGhostPlayerVehicle = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kGhostRecorder = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kGhost = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kPlayerVehicles.Clear(true);
    m_spTrackIni.Release();
}

// A null path becomes empty, which makes the getters fall back to the run settings. The cached INI
// is dropped so the next GetTrackIniFile opens the new file.
void CAppGameCtrl1PlayerRace::SetTrackFiles(const char* pcIniPath, const char* pcScenePath) {
    m_kTrackIniPath = VeskString(pcIniPath ? pcIniPath : "");
    m_kTrackScenePath = VeskString(pcScenePath ? pcScenePath : "");
    m_spTrackIni.Release();
}

// Returns the path set by SetTrackFiles, otherwise the run settings' path, otherwise an empty
// string.
VeskString CAppGameCtrl1PlayerRace::GetTrackIniPath() const {
    if (!m_kTrackIniPath.IsEmpty()) return m_kTrackIniPath;
    CGameRunSettings* pkSettings = RunSettings();
    return pkSettings ? pkSettings->GetTrackIniPath() : VeskString();
}

VeskString CAppGameCtrl1PlayerRace::GetTrackScenePath() const {
    if (!m_kTrackScenePath.IsEmpty()) return m_kTrackScenePath;
    CGameRunSettings* pkSettings = RunSettings();
    if (!pkSettings) return VeskString();
    // Falls back to the run settings' scene name inside the Tracks data folder.
    return CVeskSgApplication::DataPath("Tracks", pkSettings->GetTrackSceneName().GetText());
}

// With a path from SetTrackFiles, the file is opened once and cached in m_spTrackIni. Otherwise
// each call asks the run settings, and out stays null when neither source is there.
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
    // The base controller shuts down first, and the music is stopped afterwards.
    CGameControllerBase::Shutdown();
    if (CAppSoundManager* pkSound = SoundManager()) pkSound->GetMusic().Stop();
}

void CAppGameCtrl1PlayerRace::UpdateRaceRules() {
    // Each call ranks the cars first, then adjusts catch-up, checks finishing and steps the ghost
    // recorder, in that order.
    UpdatePositions();
    UpdateCatchUp();
    CheckFinished();
    UpdateGhost();
}

// Loads each sound list from its [Sound] section. A demo run loads only the muted effects list;
// otherwise the menu and effects lists are loaded. In both cases the track INI comes last.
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

// Time of day 1 to 3 picks the sections ending in 2 to 4 and any other value picks the plain ones,
// matching TimeOfDaySection.
CAppTrackSections CAppGameCtrl1PlayerRace::ChooseTrackSections(int iTimeOfDay) {
    switch (iTimeOfDay) {
        case 1: return {"MorphColor2", "Fog2", "Sun2", "TimeOfDaySettings2"};
        case 2: return {"MorphColor3", "Fog3", "Sun3", "TimeOfDaySettings3"};
        case 3: return {"MorphColor4", "Fog4", "Sun4", "TimeOfDaySettings4"};
        default: return {"MorphColor", "Fog", "Sun", "TimeOfDaySettings"};
    }
}

// Loads the track scene, then applies the track INI's lighting, fog, sun, text macros, shadow skin
// and catch-up settings for the run's time of day.
void CAppGameCtrl1PlayerRace::LoadTrackSettings() {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    if (CVeskSgApplication* pkApplication = CVeskSgApplication::GetVeskApplication()) {
        // Every texture is purged before the new scene loads.
        if (SgRenderer* pkRenderer = pkApplication->GetRenderer()) pkRenderer->PurgeAllTextures(true);
    }
    if (pkLevel->GetScene()) {
        VeskString kError;
        // A track that does not load races on an empty scene; the loader keeps the reason.
        if (!pkLevel->GetScene()->Load(GetTrackScenePath().GetText(), kError, true)) pkLevel->SetScene(new CVeskSgScene);
    }
    // Without a track INI nothing below is read, so the catch-up members keep their current
    // values.
    if (!spTrackIni.IsValid()) return;

    CGameRunSettings* pkSettings = RunSettings();
    const int iTimeOfDay = pkSettings ? pkSettings->m_iTimeOfDay : 0;
    const CAppTrackSections kSections = ChooseTrackSections(iTimeOfDay);
    // GetOrAddSection adds any missing section, so every section pointer below is usable even on a
    // bare INI.
    CVeskIniSection* pkMorph = spTrackIni->GetOrAddSection(kSections.pcMorph);
    CVeskIniSection* pkFog = spTrackIni->GetOrAddSection(kSections.pcFog);
    CVeskIniSection* pkSun = spTrackIni->GetOrAddSection(kSections.pcSun);
    CVeskIniSection* pkTimeOfDay = spTrackIni->GetOrAddSection(kSections.pcTimeOfDay);
    SgNode* pkRoot = SceneRoot(pkLevel);

    // The entry is written into the INI before Load reads the section, so a missing entry defaults
    // to true only at night time of day.
    pkTimeOfDay->GetBoolOrAdd("NightTimeForVehicleLighting", iTimeOfDay == kNightTimeOfDay);
    pkLevel->GetTimeOfDaySettings()->Load(pkTimeOfDay);

    // The morpher is set up, filled, applied to the scene root and destroyed within this call.
    VeskSgSceneColorMorpher kMorpher;
    InitSceneColorMorpher(kMorpher);
    ReadMorphSettings(kMorpher.m_kSettings, pkMorph);
    ApplySceneColorMorph(kMorpher, pkRoot);
    DestroySceneColorMorph(kMorpher);

    CLevelFogSettings kFog;
    kFog.Load(pkFog);
    kFog.ApplyToScene(pkRoot);

    CVehicleLighting::CreateSun(ClockFrameInfo(), pkSun);

    // The macros object exists only to rewrite node texts and is released right after.
    CVeskRCPtr<CTimeOfDaySettings> spMacros = new CTimeOfDaySettings;
    spMacros->Load(pkTimeOfDay);
    spMacros->ApplyToNodeTexts(pkRoot, true);
    spMacros.Release();

    const CVeskGameFrameInfo kInfo = ClockFrameInfo();
    // The skin is kept until CreateVisibility hands it to the visibility manager; a missing root
    // gives no skin.
    m_spShadowSkin = pkRoot ? CShadowSkin::Create(pkRoot, &kInfo) : nullptr;

    CVeskIniSection* pkAI = spTrackIni->GetOrAddSection("AI");
    // Catch-up stays as it was unless [AI] EnableCatchup says otherwise. The distance defaults to
    // 10 and the minimum ratio to 0.01, and each is added to the INI when missing.
    m_bCatchUpEnabled = pkAI->GetBoolOrAdd("EnableCatchup", m_bCatchUpEnabled);
    m_iCatchUpDistance = pkAI->GetIntOrAdd("CatchupDistance", 10);
    m_fCatchUpMinimumRatio = pkAI->GetFloatOrAdd("CatchUpMinimumRatio", 0.01f);
}

// Traffic is set up from the track INI only when the level has a traffic generator, which
// CreateLevel makes only when the run settings ask for traffic.
void CAppGameCtrl1PlayerRace::Preload() {
    CGameControllerBase::Preload();
    CRaceGameLevel* pkLevel = GetLevel();
    CTrafficGenerator* pkTraffic = pkLevel ? pkLevel->GetTrafficGenerator() : nullptr;
    if (!pkTraffic) return;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    pkTraffic->Initialize(spTrackIni.Get(), ClockFrameInfo());
}

// m_kPlayerVehicles holds the human cars only, in the order CreateHumanPlayers added them.
CAppPlayerVehicle* CAppGameCtrl1PlayerRace::GetPlayerVehicle(int iIndex) const {
    return static_cast<CAppPlayerVehicle*>(m_kPlayerVehicles[iIndex].Get());
}

CAppGhostVehicle* CAppGameCtrl1PlayerRace::GetGhost() const { return static_cast<CAppGhostVehicle*>(m_kGhost.Get()); }

CVehicleMotionRecorder* CAppGameCtrl1PlayerRace::GetGhostRecorder() const {
    return static_cast<CVehicleMotionRecorder*>(m_kGhostRecorder.Get());
}

// Builds every car of the race. The human car list is emptied first, so a second call starts
// fresh.
void CAppGameCtrl1PlayerRace::CreatePlayers() {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    auto* pkStarts = dynamic_cast<CAppGOStartPositionType*>(pkLevel->FindObjectType(CAppGOStartPositionType::TYPE_NAME));
    m_kPlayerVehicles.Clear(false);
    CreateHumanPlayers(pkStarts);
    CreateComputerPlayers(pkStarts);
    CreatePolice();
    CGameRunSettings* pkSettings = RunSettings();
    // The ghost follows the first human car. It is made only in time trial with race setting 1,
    // the same condition under which RegisterObjectTypes registers the ghost and recorder types.
    if (pkSettings && pkSettings->m_iPlayMode == AppDataType::PLAYMODE_TIMETRIAL && m_kPlayerVehicles.GetCount() > 0 &&
        pkSettings->m_iRaceSetting == 1)
        CreateGhost(GetPlayerVehicle(0));
    if (CPhysicalWorldManager* pkWorld = pkLevel->GetPhysicsWorld()) pkWorld->SetWheelFlags(GetVehicleWheelFlags());
}

namespace {

// The start position of a player's slot, or null, with a line in the error log, when the track
// has too few: that player is left out of the race.
const CAppStartRecord* StartOfSlot(CAppGOStartPositionType* pkStarts, const CPlayerInfo& kPlayer) {
    const int iSlot = kPlayer.m_iPlayerSlot;
    if (pkStarts && iSlot >= 0 && iSlot < pkStarts->GetStartPositionCount()) return &pkStarts->GetStartPosition(iSlot);
    VeskErrorLog(VeskString::Format("Race set-up: the track has no start position %d (it has %d); player %d is left out",
                                    iSlot, pkStarts ? pkStarts->GetStartPositionCount() : 0, kPlayer.m_iPlayerId)
                     .GetText());
    return nullptr;
}

void LogCarNotCreated(const VeskString& kName, int iPlayerId) {
    VeskErrorLog(VeskString::Format("Race set-up: the car \"%s\" of player %d could not be created; it is left out",
                                    kName.GetText(), iPlayerId)
                     .GetText());
}

}  // namespace

// Makes a car, a human driver and a controller for each human player with a usable start position.
// The car goes into m_kPlayerVehicles and the driver into the racing and human driver lists.
void CAppGameCtrl1PlayerRace::CreateHumanPlayers(CAppGOStartPositionType* pkStarts) {
    CRaceGameLevel* pkLevel = GetLevel();
    CGameRunSettings* pkSettings = RunSettings();
    if (!pkLevel || !pkSettings) return;
    CGameRunSettings::PlayerIterator* pkPlayers = pkSettings->NewHumanPlayerIterator();
    int iHumans = 0;
    for (pkPlayers->First(); !pkPlayers->IsDone(); pkPlayers->Next()) ++iHumans;
    // No human or one human gives one screen; two or more give two screens.
    const int iScreens = iHumans < 2 ? 1 : 2;
    bool bFirst = true;
    for (pkPlayers->First(); !pkPlayers->IsDone(); pkPlayers->Next()) {
        const CVeskRCPtr<CPlayerInfo> spPlayer = pkPlayers->Current();
        // The first human listens through listener 0, and each later human gets a listener newly
        // added to the sound engine.
        const int iListener = bFirst ? 0 : CSndEnginePC::GetInstance()->AddListener().GetIndex();
        bFirst = false;
        const CAppStartRecord* pkStart = StartOfSlot(pkStarts, *spPlayer);
        if (!pkStart) continue;
        const VeskString kCar = spPlayer->GetVehicleName();
        CAppPlayerVehicle* pkVehicle = CreateVehicle(kCar, spPlayer->m_iPlayerOption, iScreens, *pkStart, iListener);
        if (!pkVehicle) {
            LogCarNotCreated(kCar, spPlayer->m_iPlayerId);
            continue;
        }
        CVehicleDriver* pkDriver = new CAppHumanVehicleDriver(
            spPlayer->m_iPlayerId, VeskString::Format("Player%d", spPlayer->m_iPlayerId),
            pkLevel->FindObjectType(kDriverTypeName));
        AttachHumanController(pkVehicle, pkDriver);
        SetUpHumanVehicle(pkVehicle, *spPlayer);
        AppendRef(m_kPlayerVehicles, pkVehicle);
        AppendRef(pkLevel->GetRacingDrivers(), pkDriver);
        AppendRef(pkLevel->GetHumanDrivers(), pkDriver);
        pkLevel->AddObject(pkDriver);
    }
    CGameRunSettings::DeletePlayerIterator(pkPlayers);
}

// Makes the computer cars. Cops become police with ids counted up from 9 in the order they are
// met; all others become racing opponents or fugitives.
void CAppGameCtrl1PlayerRace::CreateComputerPlayers(CAppGOStartPositionType* pkStarts) {
    CRaceGameLevel* pkLevel = GetLevel();
    CGameRunSettings* pkSettings = RunSettings();
    if (!pkLevel || !pkSettings) return;
    CGameRunSettings::PlayerIterator* pkPlayers = pkSettings->NewComputerPlayerIterator();
    int iPoliceId = kFirstPoliceId;
    for (pkPlayers->First(); !pkPlayers->IsDone(); pkPlayers->Next()) {
        const CVeskRCPtr<CPlayerInfo> spPlayer = pkPlayers->Current();
        const CAppStartRecord* pkStart = StartOfSlot(pkStarts, *spPlayer);
        if (!pkStart) continue;
        const VeskString kCar = spPlayer->GetVehicleName();
        CAppPlayerVehicle* pkVehicle = CreateVehicle(kCar, spPlayer->m_iPlayerOption, kComputerScreenCount, *pkStart, 0);
        if (!pkVehicle) {
            LogCarNotCreated(kCar, spPlayer->m_iPlayerId);
            continue;
        }
        CVehicleDriver* pkDriver = nullptr;
        // Computer cops join the police drivers, not the racing drivers, so ranking and catch-up
        // never see them.
        if (spPlayer->m_iRole == kRoleCop) {
            pkDriver = CreateComputerPoliceDriver(pkVehicle, spPlayer->m_iPlayerId);
            AttachPoliceController(pkVehicle, pkDriver);
            // The vehicle's id comes from the police counter, while the driver keeps the player's
            // own id.
            SetUpPoliceCar(pkVehicle, iPoliceId++);
            AppendRef(pkLevel->GetPoliceDrivers(), pkDriver);
        } else {
            pkDriver = spPlayer->m_iRole == kRoleFugitive ? CreateFugitiveDriver(pkVehicle, *spPlayer)
                                                          : CreateOpponentDriver(pkVehicle, *spPlayer);
            AttachComputerController(pkVehicle, pkDriver);
            SetUpComputerVehicle(pkVehicle, *spPlayer);
            AppendRef(pkLevel->GetRacingDrivers(), pkDriver);
        }
        pkLevel->AddObject(pkDriver);
    }
    CGameRunSettings::DeletePlayerIterator(pkPlayers);
}

// Places track police at the cop start posts. This happens only when the run settings ask for
// police and both the post type and the track INI exist.
void CAppGameCtrl1PlayerRace::CreatePolice() {
    CRaceGameLevel* pkLevel = GetLevel();
    CGameRunSettings* pkSettings = RunSettings();
    if (!pkLevel || !pkSettings || !pkSettings->m_byPolice) return;
    auto* pkPosts = dynamic_cast<CAppGOStartPositionCopType*>(pkLevel->FindObjectType(CAppGOStartPositionCopType::TYPE_NAME));
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    if (!pkPosts || !spTrackIni.IsValid()) return;
    CVeskIniSection* pkCopTypes = spTrackIni->GetOrAddSection("CopType");
    // Missing Local and Inter entries are added as cop01 and cop02. State posts take the Local car
    // and every other post takes the Inter car.
    const VeskString kLocal = VeskIniEntryValue(*pkCopTypes->GetOrAddStringEntry("Local", "cop01"));
    const VeskString kInter = VeskIniEntryValue(*pkCopTypes->GetOrAddStringEntry("Inter", "cop02"));
    for (int i = 0; i < pkPosts->GetCopStartCount(); ++i) {
        const CAppCopStartRecord& kPost = pkPosts->GetCopStart(i);
        const VeskString& kCar = kPost.m_iCopKind == CAppCopStartRecord::COP_STATE ? kLocal : kInter;
        CAppPlayerVehicle* pkVehicle = CreatePoliceVehicle(kCar, kPost);
        if (!pkVehicle) {
            LogCarNotCreated(kCar, i + kFirstPoliceId);
            continue;
        }
        // Driver numbers follow the post index and player ids add 9 to it, so the third post gives
        // driver Cop2 with id 11.
        CVehicleDriver* pkDriver = CreatePoliceDriver(pkVehicle, i);
        AttachPoliceController(pkVehicle, pkDriver);
        SetUpPoliceCar(pkVehicle, i + kFirstPoliceId);
        AppendRef(pkLevel->GetPoliceDrivers(), pkDriver);
        pkLevel->AddObject(pkDriver);
    }
}

namespace {

// Places the car at the marker's world pose when there is a marker, under the scene root and at
// the fixed detail level. The car is added to the level only when creation succeeds.
CAppPlayerVehicle* CreatePlayerVehicleAt(CRaceGameLevel* pkLevel, CVehicleType::CCreateArgs& kArgs, SgNode* pkMarker) {
    if (!pkLevel) return nullptr;
    if (pkMarker) {
        kArgs.m_kPosition = pkMarker->GetWorldTranslate();
        kArgs.m_kRotation = pkMarker->GetWorldRotate();
    }
    kArgs.m_spParent = SceneRoot(pkLevel);
    kArgs.m_iDetail = kDetailLevel;
    CVeskGameObjectDescription kContext;
    kContext.m_pkLevel = pkLevel;
    kContext.m_pkApplication = CVeskSgApplication::GetVeskApplication();
    CAppPlayerVehicle* pkVehicle = CAppPlayerVehicleType::CreatePlayerVehicle(kArgs, kContext);
    if (pkVehicle) pkLevel->AddObject(pkVehicle);
    return pkVehicle;
}

}  // namespace

// The player's option chooses the colour set, and the listener carries this car's sounds.
CAppPlayerVehicle* CAppGameCtrl1PlayerRace::CreateVehicle(const VeskString& kName, int iColorIndex, int iSecondIndex,
                                                          const CAppStartRecord& kStart, int iListener) {
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_kVehicleName = kName;
    kArgs.m_iColorSet = iColorIndex;
    kArgs.m_iSecondIndex = iSecondIndex;
    kArgs.m_kListener = CSndListenerId(iListener);
    return CreatePlayerVehicleAt(GetLevel(), kArgs, kStart.m_spNode);
}

// Police cars always use colour set 1, second index 0 and listener 0.
CAppPlayerVehicle* CAppGameCtrl1PlayerRace::CreatePoliceVehicle(const VeskString& kName, const CAppCopStartRecord& kStart) {
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_kVehicleName = kName;
    kArgs.m_iColorSet = 1;
    kArgs.m_iSecondIndex = 0;
    kArgs.m_kListener = CSndListenerId(0);
    return CreatePlayerVehicleAt(GetLevel(), kArgs, kStart.m_spNode);
}

namespace {

// Each car gets a controller of its own, linked to the driver both ways. The strategy is then set
// with the shared steering, gearbox and braking choices and the given drive system.
void AttachController(CAppPlayerVehicle* pkVehicle, CVehicleDriver* pkDriver, int iDriveSystem) {
    CVeskRCPtr<CVehicleController> spController = new CVehicleController(pkVehicle);
    pkDriver->SetController(spController.Get());
    pkVehicle->SetDriver(pkDriver);
    spController->SetStrategy(new CAppPlayerVehicleControllerStrategy(spController.Get(), kStrategySteering,
                                                                      kStrategyGearbox, kStrategyBraking, iDriveSystem));
}

}  // namespace

void CAppGameCtrl1PlayerRace::AttachHumanController(CAppPlayerVehicle* pkVehicle, CVehicleDriver* pkDriver) {
    AttachController(pkVehicle, pkDriver, kHumanDriveSystem);
}

void CAppGameCtrl1PlayerRace::AttachComputerController(CAppPlayerVehicle* pkVehicle, CVehicleDriver* pkDriver) {
    auto* pkAI = dynamic_cast<CAIVehicleDriver*>(pkDriver);
    AttachController(pkVehicle, pkDriver, pkAI ? pkAI->GetDriveSystemType() : kHumanDriveSystem);
}

void CAppGameCtrl1PlayerRace::AttachPoliceController(CAppPlayerVehicle* pkVehicle, CVehicleDriver* pkDriver) {
    AttachController(pkVehicle, pkDriver, kPoliceDriveSystem);
    // Sirens start switched off.
    pkDriver->GetController()->SetSiren(false);
}

// Sets up a human car's sound, flags and info from the player. The time limit and damage rules
// that follow apply only in run modes 0 and 1.
void CAppGameCtrl1PlayerRace::SetUpHumanVehicle(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kPlayer) {
    CAudibleVehicle* pkAudible = pkVehicle->GetAudiblePart();
    if (pkAudible && CSndEnginePC::GetInstance()->IsStarted()) pkAudible->LoadEngineSound(pkAudible->GetListener());
    pkVehicle->SetPlayerVehicle(true);
    pkVehicle->SetWheelEffectsEnabled(true);
    pkVehicle->SetCollisionResponseEnabled(true);
    CGameRunSettings* pkSettings = RunSettings();
    CAppPlayerVehicleInfo& kInfo = pkVehicle->GetInfo();
    kInfo.m_iPlayerId = kPlayer.m_iPlayerId;
    kInfo.m_fTurboCharge = TurboCharge(kPlayer);
    kInfo.m_iMoney = kPlayer.m_iPlayerValue;
    kInfo.m_iControllerIndex = kPlayer.m_iPlayerFlag;
    kInfo.m_iRole = kPlayer.m_iRole;
    kInfo.m_iTotalLaps = pkSettings ? pkSettings->m_iLapCount : 0;
    // Other run modes keep the vehicle's own time limit and damage setting.
    if (!pkSettings || (pkSettings->m_iRunMode != 0 && pkSettings->m_iRunMode != 1)) return;
    const bool bChase = kPlayer.m_iRole == kRoleCop || kPlayer.m_iRole == kRoleFugitive;
    // Chase roles race against the target time; every other role gets a limit of 0.
    SetTimeLimit(kInfo, bChase ? pkSettings->m_fTargetTime : 0.0f);
    if (kPlayer.m_iRole == kRoleCop) {
        kInfo.m_bUnlimitedTurbo = true;
        pkVehicle->SetDamageEnabled(false);
    } else if (kPlayer.m_iRole == kRoleFugitive) {
        pkVehicle->SetDamageEnabled(true);
    } else {
        pkVehicle->SetDamageEnabled(pkSettings->m_iDamageEnabled == 1);
    }
}

// Sets up a computer racer. From CreateComputerPlayers only fugitives reach the chase branch,
// because computer cops go through SetUpPoliceCar instead.
void CAppGameCtrl1PlayerRace::SetUpComputerVehicle(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kPlayer) {
    CAudibleVehicle* pkAudible = pkVehicle->GetAudiblePart();
    if (pkAudible && CSndEnginePC::GetInstance()->IsStarted()) {
        pkAudible->SilenceTurbo();
        pkAudible->LoadEngineSound(pkAudible->GetListener());
    }
    CGameRunSettings* pkSettings = RunSettings();
    pkVehicle->SetWheelEffectsEnabled(true);
    pkVehicle->SetCollisionResponseEnabled(true);
    pkVehicle->SetDamageEnabled(pkSettings && pkSettings->m_iDamageEnabled == 1);
    CAppPlayerVehicleInfo& kInfo = pkVehicle->GetInfo();
    kInfo.m_iPlayerId = kPlayer.m_iPlayerId;
    kInfo.m_fTurboCharge = TurboCharge(kPlayer);
    kInfo.m_iMoney = kPlayer.m_iPlayerValue;
    kInfo.m_iRole = kPlayer.m_iRole;
    kInfo.m_iTotalLaps = pkSettings ? pkSettings->m_iLapCount : 0;
    // Chase cars take damage whatever the settings say, and get a limit that never runs out.
    if (kPlayer.m_iRole == kRoleCop || kPlayer.m_iRole == kRoleFugitive) {
        SetTimeLimit(kInfo, kComputerTimeLimit);
        pkVehicle->SetDamageEnabled(true);
    }
}

namespace {

// The physics template the computer driver reads its settings for; the car's own name when its
// file names none.
VeskString DriverSettingsName(const CAppPlayerVehicle* pkVehicle, int iVariant) {
    VeskString kName = CApplication::GetVehiclePhysicsTemplateName(pkVehicle->GetVehicleName().GetText(), iVariant);
    return kName.IsEmpty() ? pkVehicle->GetVehicleName() : kName;
}

}  // namespace

// A racing opponent named Driver<id>, tuned from its car's physics template for the car's vehicle
// index.
CVehicleDriver* CAppGameCtrl1PlayerRace::CreateOpponentDriver(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kPlayer) {
    CRaceGameLevel* pkLevel = GetLevel();
    auto* pkDriver = new CAIVehicleDriverOpponent(VeskString::Format("Driver%d", kPlayer.m_iPlayerId),
                                                  pkLevel ? pkLevel->FindObjectType(kDriverTypeName) : nullptr,
                                                  kPlayer.m_iPlayerId, kPlayer.m_iPlayerSetting,
                                                  CAIVehicleDriverOpponent::KIND_RACER);
    pkDriver->ReadSettings(DriverSettingsName(pkVehicle, pkVehicle->GetVehicleIndex()));
    return pkDriver;
}

// Works like an opponent but is of the fugitive kind and named Fugitive<id>.
CVehicleDriver* CAppGameCtrl1PlayerRace::CreateFugitiveDriver(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kPlayer) {
    CRaceGameLevel* pkLevel = GetLevel();
    auto* pkDriver = new CAIVehicleDriverOpponent(VeskString::Format("Fugitive%d", kPlayer.m_iPlayerId),
                                                  pkLevel ? pkLevel->FindObjectType(kDriverTypeName) : nullptr,
                                                  kPlayer.m_iPlayerId, kPlayer.m_iPlayerSetting,
                                                  CAIVehicleDriverOpponent::KIND_FUGITIVE);
    pkDriver->ReadSettings(DriverSettingsName(pkVehicle, pkVehicle->GetVehicleIndex()));
    return pkDriver;
}

namespace {

// Without run settings the driver's setting is 1. Settings are read only when the template lookup
// succeeds, using the car's name when the template is empty; otherwise the driver keeps its own
// defaults.
CVehicleDriver* NewPoliceDriver(CRaceGameLevel* pkLevel, CAppPlayerVehicle* pkVehicle, int iNumber, int iPoliceType) {
    CGameRunSettings* pkSettings = RunSettings();
    auto* pkDriver = new CAppCopVehicleDriver(VeskString::Format("Cop%d", iNumber),
                                              pkLevel ? pkLevel->FindObjectType(kDriverTypeName) : nullptr, iNumber,
                                              pkSettings ? pkSettings->m_iPlayerSetting : 1, iPoliceType);
    VeskString kTemplate;
    if (CVehicleType::GetPhysicsTemplateName(pkVehicle->GetVehicleName().GetText(), 0, kTemplate))
        pkDriver->ReadSettings(kTemplate.IsEmpty() ? pkVehicle->GetVehicleName() : kTemplate);
    return pkDriver;
}

}  // namespace

// Track police, numbered by their post index.
CVehicleDriver* CAppGameCtrl1PlayerRace::CreatePoliceDriver(CAppPlayerVehicle* pkVehicle, int iNumber) {
    return NewPoliceDriver(GetLevel(), pkVehicle, iNumber, CAppCopVehicleDriver::POLICE_TRACK);
}

// Police from the run settings, numbered by player id.
CVehicleDriver* CAppGameCtrl1PlayerRace::CreateComputerPoliceDriver(CAppPlayerVehicle* pkVehicle, int iPlayerId) {
    return NewPoliceDriver(GetLevel(), pkVehicle, iPlayerId, CAppCopVehicleDriver::POLICE_FEDERAL);
}

// Makes the time-trial ghost with the look of the player's car, plus the recorder bound to the
// ghost and that car. It does nothing unless both types are registered.
void CAppGameCtrl1PlayerRace::CreateGhost(CAppPlayerVehicle* pkVehicle) {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel || !pkVehicle) return;
    auto* pkGhostType = dynamic_cast<CAppGhostVehicleType*>(pkLevel->FindObjectType(CAppGhostVehicleType::TYPE_NAME));
    auto* pkRecorderType =
        dynamic_cast<CVehicleMotionRecorderType*>(pkLevel->FindObjectType(CVehicleMotionRecorderType::TYPE_NAME));
    if (!pkGhostType || !pkRecorderType) return;
    CVeskGameObjectGraphicalVehicleType::CArgs kArgs;
    kArgs.m_kName = pkVehicle->GetVehicleName();
    // The graphics INI the player's car was built from, which names its model and colour sets; the
    // car's own file when the car has no graphical part.
    const CVeskGameObjectGraphicalVehicle* pkPlayerLook = pkVehicle->GetGraphicalPart();
    // For example, car "abc" with vehicle index 2 falls back to abc_2.ini in the vehicle data
    // folder.
    const VeskString kIni = pkPlayerLook && !pkPlayerLook->GetIniFileName().IsEmpty()
                                ? pkPlayerLook->GetIniFileName()
                                : CVeskSgApplication::DataPath("vehicle", VeskString::Format("%s_%d.ini",
                                                                                             pkVehicle->GetVehicleName().GetText(),
                                                                                             pkVehicle->GetVehicleIndex())
                                                                              .GetText());
    kArgs.m_spIni = CVeskIniFileSystem::GetDefault()->LoadFile(kIni, false);
    kArgs.m_spParent = SceneRoot(pkLevel);
    kArgs.m_iKind = kGhostKind;
    auto* pkGhost = dynamic_cast<CAppGhostVehicle*>(pkGhostType->Create(kArgs, pkLevel));
    if (!pkGhost) return;
    m_kGhost = pkGhost;
    CVehicleMotionRecorder* pkRecorder = pkRecorderType->Create(pkGhost, pkVehicle);
    m_kGhostRecorder = pkRecorder;
    m_kGhostPlayerVehicle = pkVehicle;
    // The ghost wears the player's colours: the colour set equal to the one the player's car shows.
    if (pkPlayerLook) {
        // When no colour set matches, the ghost keeps the set it was created with.
        const int iPlayerSet = pkPlayerLook->GetColorSetIndex();
        if (iPlayerSet >= 0 && iPlayerSet < pkPlayerLook->GetColorSetCount()) {
            const CVeskGameObjectGraphicalVehicle::ColorSet& kColours = pkPlayerLook->GetColorSet(iPlayerSet);
            for (int i = 0; i < pkGhost->GetColorSetCount(); ++i) {
                if (pkGhost->GetColorSet(i) == kColours) {
                    pkGhost->SelectColorSet(i);
                    break;
                }
            }
        }
    }
    // Both follow the player's car as update parent, which also stops triggers from taking them as
    // targets.
    pkRecorder->SetUpdateParent(pkVehicle);
    pkGhost->SetUpdateParent(pkVehicle);
    pkLevel->AddObject(pkGhost);
    pkLevel->AddObject(pkRecorder);
}

// Builds the race-mode visibility manager from the track INI path and hands it the shadow skin
// made in LoadTrackSettings, then builds the directors.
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
    // The controller drops its own hold on the skin once the manager has it.
    m_spShadowSkin.Release();
    CreateDirectors();
}

// Makes one cinematic director per human car, each with its own camera, and stores it by screen
// slot.
void CAppGameCtrl1PlayerRace::CreateDirectors() {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    auto* pkType = dynamic_cast<CAppCinematicDirectorType*>(pkLevel->FindObjectType(CAppCinematicDirectorType::TYPE_NAME));
    CGameRunSettings* pkSettings = RunSettings();
    const int iTimeOfDay = pkSettings ? pkSettings->m_iTimeOfDay : 0;
    const int iCount = m_kPlayerVehicles.GetCount();
    CVeskArray<CVeskObjectRef>& kDirectors = Directors();
    kDirectors.Clear(true);
    // The array gets one empty handle per human car, so a slot beyond the human count is never
    // filled.
    kDirectors.InsertAt(0, iCount, CVeskObjectRef());
    for (int k = 0; k < iCount; ++k) {
        CAppPlayerVehicle* pkVehicle = GetPlayerVehicle(k);
        if (!pkVehicle) continue;
        auto* pkDirector = new CAppCinematicDirector(
            VeskString::Format("AppCinematicDirector%d", pkType ? pkType->GetCreatedCount() : 0), pkType);
        // The director's name uses the count from before CountCreated raises it.
        if (pkType) pkType->CountCreated();
        pkDirector->SetRenderable(true);
        pkLevel->AddObject(pkDirector);
        // Player id 2 takes slot 1 and every other id takes slot 0, so a lone human with id 2 gets
        // a director that is not stored.
        const int iSlot = pkVehicle->GetInfo().m_iPlayerId == 2 ? 1 : 0;
        const int iLayout = GetSplitScreenLayout(iSlot, iCount);

        CVeskSgScene* pkScene = pkLevel->GetScene();
        CVeskRCPtr<CVeskSgCamera> spCamera;
        if (pkScene) {
            // Each player's screen needs a camera of its own: one camera shared by two directors
            // ends with the last one's viewport and placement, and the other half stays black.
            spCamera = k == 0 && pkScene->GetCameras().GetCount() > 0 ? pkScene->GetCameras().GetAt(0) : nullptr;
            // Only the first director reuses the scene's first camera. The others, and the first
            // one when the scene has no cameras, get a new default camera.
            if (!spCamera.IsValid()) spCamera = pkScene->CreateDefaultCamera();
        }
        if (SgCamera* pkCamera = spCamera.IsValid() ? spCamera->GetCamera() : nullptr) {
            SgFrustum kFrustum = pkCamera->GetFrustum();
            if (spTrackIni.IsValid()) {
                CVeskIniSection* pkSection = spTrackIni->GetOrAddSection(TimeOfDaySection("Camera", iTimeOfDay).GetText());
                // Reads [Camera<n>] Farplane, which is added with the camera's current far plane
                // when missing.
                kFrustum.m_fFar = pkSection->GetFloatOrAdd("Farplane", kFrustum.m_fFar);
            }
            // The near plane rises to the largest of its own value, far divided by the far/near
            // ratio, and the minimum. A far plane of 1000 with a ratio of 2000 gives at least 0.5.
            kFrustum.m_fNear =
                std::max({kFrustum.m_fNear, kFrustum.m_fFar / SgCamera::GetFarNearRatio(), SgCamera::GetMinNearPlane()});
            pkCamera->SetFrustum(kFrustum);
            pkCamera->InvalidateScreenPolygons();
            CApplication::SetCameraStandardFrustum(spCamera.Get());
        }
        // The last argument tells the director whether it has the whole screen.
        pkDirector->Setup(pkVehicle, iLayout, spCamera.Get(), &GetClock(), GetTextureCache(), iCount == 1);
        if (iSlot < kDirectors.GetCount()) kDirectors[iSlot] = pkDirector;
    }
}

// Final loading steps: optional fading objects, music and volumes, purging unused INI files,
// stripping node string data and lowering texture filters.
void CAppGameCtrl1PlayerRace::FinishLoading() {
    CRaceGameLevel* pkLevel = GetLevel();
    SgNode* pkRoot = SceneRoot(pkLevel);
    CVeskIniFile* pkAppIni = CVeskGameObjectsState::GetApplicationIni();
    CVeskIniSection* pkRenderOptions = pkAppIni ? pkAppIni->GetOrAddSection("RenderOptionsPC") : nullptr;
    // Fading stays off unless the application INI's [RenderOptionsPC] EnableFadeableObjects is
    // true; the entry is added as false when missing.
    if (pkRenderOptions && pkRenderOptions->GetBoolOrAdd("EnableFadeableObjects", false)) {
        CVeskRCPtr<CVeskIniFile> spFade = CApplication::GetAppIniFile("FadeProperties.ini", "Ini");
        if (spFade.IsValid()) {
            CVeskIniSection* pkVisibility = spFade->GetOrAddSection("ObjectVisibilityPC");
            // Defaults of 7, 10 and 100 are added to FadeProperties.ini when missing.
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

// Counts the level's scene-graph objects whose type name, extended for dedicated objects, names a
// section of the fade file; the file is only searched.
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
            // The first of these flags that is true extends the name, for example to
            // DedicatedObjectbreakable.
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

// Lowers texture filters over a whole subtree, recursively, and returns the number of changes. It
// covers the object's texturing maps, its environment map, its children, and the object itself
// when it is a texture effect.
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

// Makes the level, with traffic only when the run settings ask for it. It resets the physics group
// bits and wheel flags so this level allocates them from scratch.
CAppLevel* CAppGameCtrl1PlayerRace::CreateLevel() {
    CGameRunSettings* pkSettings = RunSettings();
    CTrafficGenerator* pkTraffic = pkSettings && pkSettings->m_byTraffic ? new CAITrafficGenerator : nullptr;
    CAppLevel* pkLevel = new CAppLevel(pkTraffic);
    pkLevel->SetStartChunkCache(CAppLevel::kNotComputed);
    SgClusterAccumulator::SetDepthSplitDivisor(kClusterDivisor);
    CVeskGameObjectPhysics::ResetGroupBits(true);
    ResetVehicleWheelFlags();
    // The level is handed back carrying one reference taken here.
    pkLevel->AddRef();
    return pkLevel;
}

// A type the level does not take is deleted, so callers never keep ownership of one.
void CAppGameCtrl1PlayerRace::RegisterLevelType(CVeskGameObjectType* pkType) {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel || !pkLevel->RegisterObjectType(pkType)) delete pkType;
}

// Registers every object type the race level uses, set up from the track INI, the run settings and
// the application INI.
void CAppGameCtrl1PlayerRace::RegisterObjectTypes() {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    // This one group bit serves as the movable or group mask of props, effects and traffic.
    const uint32_t uiLevelGroupBit = CVeskGameObjectPhysics::AllocateGroupBit();
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    GetTrackIniFile(spTrackIni);
    CGameRunSettings* pkSettings = RunSettings();
    const int iPlayMode = pkSettings ? pkSettings->m_iPlayMode : 0;
    const int iTimeOfDay = pkSettings ? pkSettings->m_iTimeOfDay : 0;

    RegisterLevelType(new CVeskGameObjectCoronaType);
    RegisterLevelType(new CVeskGameObjectDummyType(VeskString(kDriverTypeName)));
    RegisterLevelType(new CVeskGameObjectIntroCameraAnimationType);
    RegisterLevelType(new CVeskGameObjectPlaceHolderType);
    RegisterLevelType(new CVeskGameObjectSkidMarkType);
    RegisterLevelType(new CVeskGameObjectSPOSimWaitType);
    RegisterLevelType(new CVeskGameObjectSPOStartEndType);
    RegisterLevelType(new CVeskGameObjectSunType);
    RegisterLevelType(new CVeskGameObjectTriggerType);
    RegisterLevelType(new CVeskGameObjectWaterType);
    RegisterLevelType(new CVeskGameObjectWaypointType);
    RegisterLevelType(new CVeskGameObjectWithPhysicsType);
    RegisterLevelType(new CVeskGameObjectWithVehiclePhysicsWheelType);
    RegisterLevelType(new CVeskRaceChunkDelimiterType);
    RegisterLevelType(new CVeskRaceGameObjectAnimationType);
    RegisterLevelType(new CVGOTriggerVehicleSurfaceType);
    RegisterLevelType(new CVGOTriggerVehicleRespawnType);
    RegisterLevelType(new CGOLanternType);
    RegisterLevelType(new CGOSireneType);
    RegisterLevelType(new CGOTimeControllerAnimationType);
    RegisterLevelType(new CEnvironmentalSoundTriggerType);
    RegisterLevelType(new CAppGOStartPositionType);
    RegisterLevelType(new CAppGOStartPositionCopType);
    RegisterLevelType(new CAppCinematicDirectorType);

    auto* pkSky = new CVeskGameObjectSkyBoxType(VeskString());
    // The sky box reads [SkyBox<n>] for the time of day.
    if (spTrackIni.IsValid())
        pkSky->ReadSkyBoxSettings(spTrackIni->GetOrAddSection(TimeOfDaySection("SkyBox", iTimeOfDay).GetText()), true);
    RegisterLevelType(pkSky);

    auto* pkParticles = new CParticleSystemType;
    // Reads the particle settings from the track INI, which may be null.
    pkParticles->ReadSettings(spTrackIni.Get());
    pkParticles->SetDefaultMinCameraLODAdjust(kParticleMinCameraLODAdjust);
    RegisterLevelType(pkParticles);

    // Props never collide with each other; a prop hit twice passes through until it rests, and
    // may vanish at once while nobody sees it.
    CDedicatedRemovalProfile kDefaults;
    kDefaults.m_iMaxCollisionsWithVehicles = 1;
    kDefaults.m_bAllowAggressiveRemoval = true;
    auto* pkProps = new CAppGameObjectDedicatedType(new CAppTriggerInformant, &kDefaults);
    pkProps->m_uiMovableGroupMask = uiLevelGroupBit;
    // The application's modifiers load first, then the track's.
    pkProps->LoadModifiers(CVeskGameObjectsState::GetApplicationIni());
    pkProps->LoadModifiers(spTrackIni.Get());
    RegisterLevelType(pkProps);

    const bool bFlipRoadSide =
        spTrackIni.IsValid() && spTrackIni->GetOrAddSection("WaypointSystem")->GetBoolOrAdd("FlipRoadSide", false);
    // The arrow uses its normal model unless [WaypointSystem] FlipRoadSide is true.
    RegisterLevelType(new CVeskGameObjectTwoWayArrowType(!bFlipRoadSide));

    auto* pkPhantoms = new CAppVehicleDetectionPhantomObjectType;
    pkPhantoms->SetModeSection(VeskString(PlayModeName(iPlayMode)));
    RegisterLevelType(pkPhantoms);

    auto* pkPlayerVehicles = new CAppPlayerVehicleType;
    pkPlayerVehicles->SetGeometryCache(GetPhysicsGeometryCache());
    RegisterLevelType(pkPlayerVehicles);
    // The plain vehicle type shares the physics geometry cache with the player cars and the
    // traffic.
    auto* pkVehicles = new CVehicleType(VeskString("Vehicle"));
    pkVehicles->SetGeometryCache(GetPhysicsGeometryCache());
    RegisterLevelType(pkVehicles);

    // The track's environment maps of the time of day; a track without them draws the cars' own.
    auto* pkGraphicalVehicles = new CVeskGameObjectGraphicalVehicleType;
    CVeskIniSection* pkEnvMaps =
        spTrackIni.IsValid() ? spTrackIni->FindSection(TimeOfDaySection("EnvMapModifiers", iTimeOfDay).GetText()) : nullptr;
    if (pkEnvMaps) pkGraphicalVehicles->ReadEnvMapModifiers(pkEnvMaps, GetTextureCache());
    RegisterLevelType(pkGraphicalVehicles);

    auto* pkTraffic = new CAICheapTrafficVehicleType;
    // Traffic takes the level bit plus a second bit of its own.
    pkTraffic->SetGroupBits(uiLevelGroupBit, CVeskGameObjectPhysics::AllocateSecondGroupBit());
    pkTraffic->SetGeometryCache(GetPhysicsGeometryCache());
    RegisterLevelType(pkTraffic);

    // Uses the same condition as the ghost in CreatePlayers, so CreateGhost finds both types.
    if (iPlayMode == AppDataType::PLAYMODE_TIMETRIAL && pkSettings && pkSettings->m_iRaceSetting == 1) {
        RegisterLevelType(new CAppGhostVehicleType);
        RegisterLevelType(new CVehicleMotionRecorderType);
    }

    uint32_t uiSpawnKinds = kSpawnKindsWithoutDamage;
    // The chase mask takes priority over the damage mask.
    if (iPlayMode == kPlayModeCopVsRacer) {
        uiSpawnKinds = kSpawnKindsChase;
    } else if (pkSettings && pkSettings->m_iDamageEnabled != 0) {
        uiSpawnKinds = kSpawnKindsWithDamage;
    }
    auto* pkSpawnPoints = new CAppGOESpawnPointType(uiSpawnKinds);
    pkSpawnPoints->SetGeometryCache(GetSceneCache());
    RegisterLevelType(pkSpawnPoints);

    // Effects get the same removal, collision and group defaults as the props.
    CEffectTypeDefaults kEffects;
    kEffects.m_bAllowAggressiveRemoval = true;
    kEffects.m_iMaxCollisionsWithVehicles = 1;
    kEffects.m_uiMovableGroupMask = uiLevelGroupBit;
    RegisterEffectTypes(pkLevel, &kEffects);
}

// Adds the car of each racing driver. Computer and track police are not in that list, so they are
// never ranked.
void CAppGameCtrl1PlayerRace::CollectParticipants(CVeskArray<CAppRaceParticipant*>& kParticipants) {
    CRaceGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    CVeskArray<CVeskObjectRef>& kRacers = pkLevel->GetRacingDrivers();
    for (int i = 0; i < kRacers.GetCount(); ++i) {
        if (CAppPlayerVehicle* pkVehicle = VehicleOfDriver(kRacers[i])) kParticipants.Add(pkVehicle);
    }
}

void CAppGameCtrl1PlayerRace::UpdatePositions() {
    CVeskArray<CAppRaceParticipant*> kCars;
    CollectParticipants(kCars);
    CGameRunSettings* pkSettings = RunSettings();
    // In cop-versus-racer, positions only say who leads. Each cop is set to 1; then, for each
    // fugitive, the cop gets 1 and the fugitive 0 when the fugitive is ahead along the cop's
    // forward axis, and the reverse otherwise. With several fugitives, the last one decides the
    // cop's place.
    if (pkSettings && pkSettings->m_iPlayMode == kPlayModeCopVsRacer) {
        for (int c = 0; c < kCars.GetCount(); ++c) {
            CAppRaceParticipant* pkCop = kCars[c];
            if (pkCop->GetRole() != CAppRaceParticipant::kRoleCop) continue;
            pkCop->SetRacePosition(1);
            SgPoint3 kForward;
            // Column 1 of the world rotation is taken as forward.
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
                // A fugitive at the cop's exact position counts as ahead, since the dot with the
                // zero vector is 0. A fugitive straight behind gives -1, which puts the cop at 0
                // and the fugitive at 1.
                const bool bFugitiveAhead = kAway.Dot(kForward) >= 0.0f;
                pkCop->SetRacePosition(bFugitiveAhead ? 1 : 0);
                pkFugitive->SetRacePosition(bFugitiveAhead ? 0 : 1);
            }
        }
        kCars.Clear(true);
        return;
    }
    // Finished cars keep their order, closed up to the first places: a car that finishes while a
    // car ranked ahead of it has not (both over the line in one frame) would otherwise leave a
    // place empty and push the other past the last place.
    std::vector<CAppRaceParticipant*> kFinished;
    for (int i = 0; i < kCars.GetCount(); ++i) {
        if (kCars[i]->IsProgressFinished()) kFinished.push_back(kCars[i]);
    }
    std::stable_sort(kFinished.begin(), kFinished.end(), [](const CAppRaceParticipant* a, const CAppRaceParticipant* b) {
        return a->GetRacePosition() < b->GetRacePosition();
    });
    // Finished cars take places from 0 upward, in their previous order.
    for (size_t k = 0; k < kFinished.size(); ++k) kFinished[k]->SetRacePosition(static_cast<int>(k));
    const int iHighestFinished = static_cast<int>(kFinished.size()) - 1;
    for (int i = 0; i < kCars.GetCount(); ++i) {
        if (kCars[i]->IsProgressFinished()) continue;
        int iAhead = 0;
        for (int j = 0; j < kCars.GetCount(); ++j) {
            if (j != i && !kCars[j]->IsProgressFinished() && kCars[j]->IsAheadOf(*kCars[i])) ++iAhead;
        }
        // Unfinished cars come after the finished ones: with two finished and one unfinished car
        // ahead, a car gets place 3. Two cars where neither is ahead of the other share a place.
        kCars[i]->SetRacePosition(iHighestFinished + 1 + iAhead);
    }
    kCars.Clear(true);
}

// Marks cars done according to their role, and ends the race when a human or a fugitive is done.
void CAppGameCtrl1PlayerRace::CheckFinished() {
    CVeskArray<CAppRaceParticipant*> kCars;
    CollectParticipants(kCars);
    for (int i = 0; i < kCars.GetCount(); ++i) {
        CAppRaceParticipant* pkCar = kCars[i];
        bool bDone = false;
        switch (pkCar->GetRole()) {
            // Cops are done only when their time runs out. Fugitives are also done when they
            // complete the course or are wrecked, and every other role is done on completion or
            // wreck.
            case CAppRaceParticipant::kRoleCop: bDone = pkCar->GetRemainingTime() <= 0.0f; break;
            case CAppRaceParticipant::kRoleFugitive:
                bDone = pkCar->GetRemainingTime() <= 0.0f || pkCar->IsProgressFinished() || pkCar->IsTotalLoss();
                break;
            default: bDone = pkCar->IsProgressFinished() || pkCar->IsTotalLoss(); break;
        }
        if (!bDone) continue;
        // A done car stops responding to collisions, and this runs again on every later call.
        pkCar->SetCollisionResponse(false);
        // Player ids 1 and 2 are the humans, so computer racers finishing on their own never end
        // the race.
        if (pkCar->GetPlayerId() == 1 || pkCar->GetPlayerId() == 2 || pkCar->GetRole() == CAppRaceParticipant::kRoleFugitive)
            SetRaceOver(true);
    }
    kCars.Clear(true);
}

// Gives each car behind the leader a catch-up factor in proportion to how far it trails.
void CAppGameCtrl1PlayerRace::UpdateCatchUp() {
    CRaceGameLevel* pkLevel = GetLevel();
    CGameRunSettings* pkSettings = RunSettings();
    if (!pkLevel || !pkSettings) return;
    // Runs when the player mode is nonzero or the track enables catch-up, and only while the run
    // allows catch-up.
    if (!(pkSettings->m_iPlayerMode != 0 || m_bCatchUpEnabled) || pkSettings->m_iCatchUpAllowed == 0) return;
    CVeskArray<CVeskObjectRef>& kRacers = pkLevel->GetRacingDrivers();
    if (kRacers.GetCount() < 2) return;
    // Positions past the table are left out rather than written beyond it.
    CVehicleDriver* apkByPosition[kCatchUpSlots] = {};
    int iSlots = 0;
    for (int i = 0; i < kRacers.GetCount(); ++i) {
        auto* pkDriver = static_cast<CVehicleDriver*>(kRacers[i].Get());
        CAppPlayerVehicle* pkVehicle = VehicleOfDriver(kRacers[i]);
        const int iPosition = pkVehicle ? pkVehicle->GetInfo().m_iPosition : -1;
        if (iPosition < 0 || iPosition >= kCatchUpSlots) continue;
        // A later driver with the same position overwrites an earlier one.
        apkByPosition[iPosition] = pkDriver;
        iSlots = std::max(iSlots, iPosition + 1);
    }
    // Only the slots up to the highest position seen are visited, and never more than there are
    // racers.
    const int iRacers = std::min(kRacers.GetCount(), iSlots);
    CVehicleDriver* pkLeader = apkByPosition[0];
    if (!pkLeader || !pkLeader->GetController()) return;
    pkLeader->GetController()->SetCatchUpFactor(0.0f);
    // The leader's vehicle exists, because only drivers with a player vehicle enter the table.
    const int iLeaderProgress = static_cast<CAppPlayerVehicle*>(pkLeader->GetVehicle())->GetInfo().m_iProgress;
    for (int p = 1; p < iRacers; ++p) {
        CVehicleDriver* pkDriver = apkByPosition[p];
        if (!pkDriver || !pkDriver->GetController()) continue;
        const CAppPlayerVehicleInfo& kInfo = static_cast<CAppPlayerVehicle*>(pkDriver->GetVehicle())->GetInfo();
        const float fBehind = static_cast<float>(iLeaderProgress - kInfo.m_iProgress);
        // A track without a distance gives no ratio to divide by: any lead then counts in full.
        float fRatio = m_iCatchUpDistance > 0 ? fBehind / static_cast<float>(m_iCatchUpDistance) : (fBehind > 0.0f ? 1.0f : 0.0f);
        // For example, a leader at progress 120, a car at 115 and a distance of 10 give 0.5. A car
        // level with or ahead of the leader gets 0 or less, which falls under the default minimum
        // of 0.01.
        if (fRatio > 1.0f) fRatio = 1.0f;
        if (fRatio < m_fCatchUpMinimumRatio) fRatio = 0.0f;
        // With catch-up off for the track, only human ids keep their factor.
        if (!m_bCatchUpEnabled && !IsHumanPlayerId(kInfo.m_iPlayerId)) fRatio = 0.0f;
        pkDriver->GetController()->SetCatchUpFactor(fRatio);
    }
}

// Drives the time-trial recorder once per completed lap.
void CAppGameCtrl1PlayerRace::UpdateGhost() {
    CVehicleMotionRecorder* pkRecorder = GetGhostRecorder();
    auto* pkPlayer = static_cast<CAppPlayerVehicle*>(m_kGhostPlayerVehicle.Get());
    if (!pkRecorder || !pkPlayer) return;
    const CAppPlayerVehicleInfo& kInfo = pkPlayer->GetInfo();
    // Nothing happens until the completed lap count changes.
    if (kInfo.m_iLapsCompleted == m_iLastGhostLap) return;
    const float fNow = ClockFrameInfo().m_fTime;
    // The first change starts recording. After that, each lap end stops playback and keeps the
    // recording when the stored lap count equals the best lap, or discards it otherwise; it then
    // replays and records anew. Once the car has finished, it only replays.
    if (pkRecorder->IsRecording()) {
        pkRecorder->StopPlayback();
        if (kInfo.m_bFinished) {
            pkRecorder->StartPlayback(fNow);
        } else {
            if (m_iLastGhostLap == kInfo.m_iBestLap) {
                pkRecorder->KeepRecording();
            } else {
                pkRecorder->DiscardRecording();
            }
            pkRecorder->StartPlayback(fNow);
            pkRecorder->StartRecording(fNow);
        }
    } else {
        pkRecorder->StartRecording(fNow);
    }
    m_iLastGhostLap = kInfo.m_iLapsCompleted;
}
