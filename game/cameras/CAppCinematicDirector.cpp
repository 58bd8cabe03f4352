/*
 * Sets up one player's cameras and keeps the sound listener on the car. Setup opens the camera
 * settings file and builds a camera set of shared properties. It then adds one controller per
 * phase, each holding references to those shared property objects, and selects "Race". Because the
 * sky box, visibility manager, overlay, crash and markers are single objects added to several
 * controllers, a setting made on one applies in every phase that holds it. The director owns the
 * set through a raw pointer, freed on a repeated Setup and in the destructor. UpdateListener runs
 * each frame to place the listener at the car, turned as the camera looks.
 */
#include "game/cameras/CAppCinematicDirector.h"

#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/cameras/CAppCamEffectProperty.h"
#include "game/cameras/CAppCameraPropertyAnimation.h"
#include "game/cameras/CAppCameraPropertyFollowRotate.h"
#include "game/cameras/CAppCameraPropertyLineUpAnimation.h"
#include "game/cameras/CAppCameraPropertyRenderVehicle.h"
#include "game/cameras/CAppCountdownCameraController.h"
#include "game/cameras/CAppIntroCameraController.h"
#include "game/cameras/CAppLineUpCameraController.h"
#include "game/cameras/CAppReplayCameraController.h"
#include "game/cameras/CAppVehicleCameraController.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/track/CVeskRaceGameObjectVizInfo.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "sound/CSndEnginePC.h"

namespace {

constexpr float kColorByteToUnit = 0.003921569f;

// Roles of the race (the overlay's "Player Role" list) that decide the markers.
constexpr int32_t kCinematicRoleCop = 3;
constexpr int32_t kCinematicRoleFugitive = 4;

// The role of a racing car; a car outside the race's ranking races normally.
int32_t RoleOf(const CAppPlayerVehicle* pkVehicle) { return pkVehicle ? pkVehicle->GetInfo().m_iRole : 0; }

// The police car sees the others' health, the fugitive no markers, everybody else positions.
void AddMarkersByRole(CVeskCameraController& kController, CAppCameraPropertyMarkers* pkMarkers, int32_t iRole) {
    // A fugitive gets no markers property at all in this controller.
    if (iRole == kCinematicRoleFugitive) return;
    // The markers object is shared by the race and bumper controllers, so the display mode chosen
    // here holds for both.
    pkMarkers->EnableDisplay(iRole == kCinematicRoleCop ? CAppCameraPropertyMarkers::DISPLAY_HEALTH
                                               : CAppCameraPropertyMarkers::DISPLAY_POSITION);
    kController.AddProperty(pkMarkers, 5, 4);
}

// Whether the section holds the key, without adding it.
bool HasKey(const CVeskIniSection* pkSection, const char* pcKey) {
    // Checking for the key first lets an absent colour fall through to the next source, instead of
    // an empty string parsing as black.
    return pkSection && pkSection->FindEntry(pcKey) != nullptr;
}

// The first three comma-separated numbers of "r,g,b" in 0..255, as 0..1; missing ones read 0.
SgPoint3 ParseColorBytes(const VeskString& kText) {
    float afChannel[3] = {0.0f, 0.0f, 0.0f};
    const char* pcText = kText.GetText();
    // Parsing stops after three numbers or at the end of the text. For example, "200,100" gives
    // (200/255, 100/255, 0).
    for (int i = 0; i < 3 && pcText && *pcText; ++i) {
        char* pcEnd = nullptr;
        // For example, "255" becomes 1.0 and "128" about 0.502.
        afChannel[i] = std::strtof(pcText, &pcEnd) * kColorByteToUnit;
        // A position without a number reads 0, and parsing continues after the next comma. For
        // example, "x,128,255" gives (0, 0.502, 1).
        if (pcEnd == pcText) afChannel[i] = 0.0f;
        pcText = pcEnd;
        while (*pcText && *pcText != ',') ++pcText;
        if (*pcText == ',') ++pcText;
    }
    return SgPoint3(afChannel[0], afChannel[1], afChannel[2]);
}

}  // namespace

CAppCinematicDirector::CAppCinematicDirector(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectCinematicDirector(kName, pkType) {}

CAppCinematicDirector::~CAppCinematicDirector() {
    FreeCameraSet();
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(nullptr);
}

void CAppCinematicDirector::FreeCameraSet() {
    // This drops the set's references to the shared properties and the settings. Deleting null
    // does nothing, so the first Setup, or destruction without Setup, passes through.
    delete m_pkCameraSet;
    m_pkCameraSet = nullptr;
}

CVehicle* CAppCinematicDirector::GetVehicle() const { return static_cast<CVehicle*>(m_kVehicle.Get()); }

CVeskGameObject* CAppCinematicDirector::GetFollowedObject() const { return GetVehicle(); }

SgPoint3 CAppCinematicDirector::ReadTrackBackground(CVeskIniFile* pkTrackIni, int iTimeOfDay) {
    // Slot 0 reads "SkyBox" and "Fog", slot 1 the sections ending in "2", and so on.
    static const char* const kapcFog[4] = {"Fog", "Fog2", "Fog3", "Fog4"};
    static const char* const kapcSkyBox[4] = {"SkyBox", "SkyBox2", "SkyBox3", "SkyBox4"};
    const SgPoint3 kDefault(DEFAULT_BACKGROUND[0], DEFAULT_BACKGROUND[1], DEFAULT_BACKGROUND[2]);
    if (!pkTrackIni) return kDefault;
    // A time of day the run settings cannot hold reads the day's sections.
    const int iSlot = iTimeOfDay >= 0 && iTimeOfDay < 4 ? iTimeOfDay : 0;
    const CVeskIniSection* pkSkyBox = pkTrackIni->FindSection(kapcSkyBox[iSlot]);
    // The sky colour wins; the fog section is read only when the sky-box section lacks its key.
    if (HasKey(pkSkyBox, "SkyColorRGB")) return ParseColorBytes(pkSkyBox->GetString("SkyColorRGB", ""));
    const CVeskIniSection* pkFog = pkTrackIni->FindSection(kapcFog[iSlot]);
    if (HasKey(pkFog, "FogColorRGB")) return ParseColorBytes(pkFog->GetString("FogColorRGB", ""));
    return kDefault;
}

void CAppCinematicDirector::Setup(CVehicle* pkVehicle, int iSplitScreenLayout, CVeskSgCamera* pkCamera,
                                  CVeskGameClock* pkClock, CVeskSgTextureCache* pkTextureCache, bool bSinglePlayer) {
    m_pkGameClock = pkClock;
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
    SetUpdateParent(pkVehicle);

    m_iSplitScreenLayout = iSplitScreenLayout;
    if (pkCamera) {
        // The viewport and frustum are fitted to the layout before the camera is stored. A null
        // camera is still stored.
        pkCamera->SetSplitScreenViewport(iSplitScreenLayout);
        pkCamera->AdjustFrustumForSplitScreen(iSplitScreenLayout);
    }
    SetCamera(pkCamera);

    CVeskRCPtr<CVeskIniFile> spSettings;
    CVeskIniFileSystem::OpenRef(spSettings, CVeskSgApplication::DataPath("ini", GetIniFileName().GetText()).GetText());
    // If the file is not open, every Initialize and ReadSettings below gets null and the car
    // sections are skipped.
    VeskCheckSettingsFileHoldsSettings(spSettings.Get(), "the cameras take their defaults");

    // This must come before the shared properties, because the visibility manager is built with
    // GetVizInfo().
    SetVizInfo(new CVeskRaceGameObjectVizInfo);

    // A repeated Setup discards the previous set before building a new one.
    FreeCameraSet();
    m_pkCameraSet = new CAppCinematicCameraSet;
    m_pkCameraSet->m_spSettings = spSettings;

    BuildSharedProperties(pkVehicle, bSinglePlayer);
    // Stored before the controllers are built, because BuildControllers hands the cache to the
    // visibility manager.
    m_pkCameraSet->m_spTextureCache = pkTextureCache;
    BuildControllers(pkVehicle);
    // Selected last, since the "Race" controller only exists once BuildControllers has added it.
    SelectPhase("Race");
    // The set-up's hold on the file; the cache keeps it between races.
    m_pkCameraSet->m_spSettings.Release();
}

void CAppCinematicDirector::BuildSharedProperties(CVehicle* pkVehicle, bool bSinglePlayer) {
    CAppCinematicCameraSet& kSet = *m_pkCameraSet;
    CVeskIniFile* pkSettings = kSet.m_spSettings.Get();
    kSet.m_pkSkyBoxObject = CreateSkyBoxObject();
    // The sky box and the sun corona share one sky-box object.
    kSet.m_spSkyBox = new CVeskCameraPropertyStaticSkyBox(kSet.m_pkSkyBoxObject);
    kSet.m_spSunCorona = new CVeskCameraPropertyStaticSunCorona(kSet.m_pkSkyBoxObject);
    CVeskGameLevel* pkLevel = GetLevel();
    kSet.m_spVisibility =
        new CVeskCameraPropertyStaticVisibilityManager(pkLevel ? pkLevel->GetVizMgr() : nullptr, GetVizInfo());
    kSet.m_spFollow = new CAppCameraPropertyFollowVehicle(pkVehicle);
    // The overlay keeps the address of m_iSplitScreenLayout, so the director has to outlive it.
    kSet.m_spOverlay = new CAppCameraPropertyOverlay(VeskString(CAppCameraPropertyOverlay::PROPERTY_NAME),
                                                     &m_iSplitScreenLayout, pkVehicle);
    kSet.m_spBumper = new CAppCameraPropertyBumperCam(pkVehicle);
    kSet.m_spCrash = new CAppCameraPropertyCrashCam(pkVehicle, m_pkGameClock, bSinglePlayer);
    kSet.m_spMarkers = new CAppCameraPropertyMarkers(pkVehicle);
    kSet.m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
    kSet.m_kVehicleName = pkVehicle ? pkVehicle->GetName() : VeskString();

    kSet.m_spSunCorona->Initialize(pkSettings);
    kSet.m_spSkyBox->Initialize(pkSettings);
    kSet.m_spVisibility->Initialize(pkSettings);
    // The overlay builds its level here, so every controller that adds it gets a loaded display.
    kSet.m_spOverlay->Initialize(pkSettings);
    // Geometry is preloaded once for the single markers object that both the race and bumper
    // controllers use.
    kSet.m_spMarkers->PreloadGeometries();
    kSet.m_spMarkers->SetPreloaded(true);

    if (pkSettings) {
        CVeskIniSection* pkCar = pkSettings->GetOrAddSection(kSet.m_kVehicleName.GetText());
        // The car's section names the camera sections to read. Missing names are added as
        // "camDefault", so by default both cameras read the same section.
        const VeskString kStandard = pkCar->GetStringOrAdd("StandardCam", "camDefault");
        const VeskString kBumper = pkCar->GetStringOrAdd("BumberCam", "camDefault");
        kSet.m_spFollow->ReadSettings(pkSettings->GetOrAddSection(kStandard.GetText()));
        kSet.m_spBumper->ReadSettings(pkSettings->GetOrAddSection(kBumper.GetText()));
    }
    // The crash property is initialized last, with null when no settings file is open.
    kSet.m_spCrash->Initialize(pkSettings);
}

void CAppCinematicDirector::BuildControllers(CVehicle* pkVehicle) {
    CAppCinematicCameraSet& kSet = *m_pkCameraSet;
    CVeskIniFile* pkSettings = kSet.m_spSettings.Get();
    auto* pkPlayer = dynamic_cast<CAppPlayerVehicle*>(pkVehicle);
    const CGameRunSettings* pkRun = CAppDataManager::Get().GetRunSettings();
    // A demo run is flagged by a non-zero byte in the run settings; without run settings it is not
    // a demo.
    const bool bDemo = pkRun && pkRun->m_byDemoRun != 0;
    // A car that is not a player vehicle reads role 0.
    const int32_t iRole = RoleOf(pkPlayer);

    CVeskGameLevel* pkVehicleLevel = pkVehicle ? pkVehicle->GetLevel() : nullptr;
    {
        CVeskRCPtr<CAppIntroCameraController> spIntro = new CAppIntroCameraController;
        spIntro->CollectIntroAnimations(pkVehicleLevel);
        spIntro->AddProperty(kSet.m_spSkyBox.Get(), 2, 0);
        spIntro->AddProperty(kSet.m_spVisibility.Get(), 0, 1);
        // Intro and line-up each get their own animation property, read from the settings, rather
        // than a shared one.
        CVeskRCPtr<CVeskCameraProperty> spAnimation = new CAppCameraPropertyAnimation;
        spAnimation->Initialize(pkSettings);
        spIntro->AddProperty(spAnimation.Get(), 1, 2);
        spIntro->AddProperty(kSet.m_spSunCorona.Get(), 3, 3);
        spIntro->Initialize();
        spIntro->SetSelectable(false);
        AddController(spIntro.Get());
    }
    {
        CVeskRCPtr<CAppLineUpCameraController> spLineUp = new CAppLineUpCameraController;
        spLineUp->FindLineUpAnimation(pkVehicleLevel);
        spLineUp->SetVehicle(pkVehicle);
        spLineUp->AddProperty(kSet.m_spSkyBox.Get(), 2, 0);
        spLineUp->AddProperty(kSet.m_spVisibility.Get(), 0, 1);
        CVeskRCPtr<CVeskCameraProperty> spAnimation = new CAppCameraPropertyLineUpAnimation;
        spAnimation->Initialize(pkSettings);
        spLineUp->AddProperty(spAnimation.Get(), 1, 2);
        spLineUp->AddProperty(kSet.m_spSunCorona.Get(), 3, 3);
        spLineUp->Initialize();
        spLineUp->SetSelectable(false);
        AddController(spLineUp.Get());
    }
    {
        CVeskRCPtr<CAppCountdownCameraController> spCountdown = new CAppCountdownCameraController;
        // The countdown, race, finish, bumper and total-loss controllers receive the player cast,
        // which is null for any other car.
        spCountdown->SetVehicle(pkPlayer);
        spCountdown->AddProperty(kSet.m_spSkyBox.Get(), 3, 1);
        spCountdown->AddProperty(kSet.m_spVisibility.Get(), 0, 2);
        spCountdown->AddProperty(kSet.m_spFollow.Get(), 1, 0);
        spCountdown->AddProperty(kSet.m_spSunCorona.Get(), 4, 3);
        spCountdown->AddProperty(kSet.m_spCrash.Get(), 2, 4);
        // The overlay is added here so the start count is shown during the countdown phase.
        spCountdown->AddProperty(kSet.m_spOverlay.Get(), 9, 9);
        spCountdown->Initialize();
        spCountdown->SetSelectable(false);
        AddController(spCountdown.Get());
        // Writes back the keys that the set-up has added to the settings so far; the file is saved
        // again after the race controller.
        if (pkSettings) pkSettings->Save();
    }
    {
        CVeskCameraPropertyStaticVisibilityManager* pkVisibility = kSet.m_spVisibility.Get();
        // The visibility manager is shared, so these settings also reach the controllers built
        // before this point.
        pkVisibility->SetMarkersProperty(kSet.m_spMarkers.Get());
        pkVisibility->SetVehicle(pkPlayer);
        pkVisibility->SetSkyBoxProperty(kSet.m_spSkyBox.Get());
        pkVisibility->SetTextureCache(kSet.m_spTextureCache.Get());
        CVeskRCPtr<CVeskIniFile> spTrackIni;
        // Without run settings, or without a track file, the track pointer stays empty and the
        // default background is used.
        if (CGameRunSettings* pkTrackRun = CAppDataManager::Get().GetRunSettings()) pkTrackRun->GetTrackIniFile(spTrackIni);
        pkVisibility->SetBackgroundColor(ReadTrackBackground(spTrackIni.Get(), pkRun ? pkRun->m_iTimeOfDay : 0));

        CVeskRCPtr<CAppVehicleCameraController> spRace = new CAppVehicleCameraController(VeskString("Race"));
        spRace->SetVehicle(pkPlayer);
        spRace->AddProperty(kSet.m_spSkyBox.Get(), 3, 1);
        spRace->AddProperty(pkVisibility, 0, 2);
        spRace->AddProperty(kSet.m_spFollow.Get(), 1, 0);
        spRace->AddProperty(kSet.m_spSunCorona.Get(), 4, 3);
        // In a demo run the shared overlay is hidden in every phase that holds it, and the race
        // view gets no markers or crash property.
        if (bDemo) {
            kSet.m_spOverlay->SetShown(false);
        } else {
            AddMarkersByRole(*spRace, kSet.m_spMarkers.Get(), iRole);
            spRace->AddProperty(kSet.m_spCrash.Get(), 2, 5);
            spRace->AddProperty(kSet.m_spOverlay.Get(), 9, 9);
        }
        spRace->Initialize();
        spRace->SetSelectable(true);
        AddController(spRace.Get());
        if (pkSettings) pkSettings->Save();
    }
    {
        CVeskRCPtr<CAppReplayCameraController> spFinish = new CAppReplayCameraController;
        spFinish->SetVehicle(pkPlayer);
        spFinish->AddProperty(kSet.m_spSkyBox.Get(), 3, 1);
        spFinish->AddProperty(kSet.m_spVisibility.Get(), 0, 2);
        spFinish->AddProperty(kSet.m_spFollow.Get(), 1, 0);
        spFinish->AddProperty(kSet.m_spSunCorona.Get(), 4, 3);
        // The controller holds the effect property from here on.
        CVeskRCPtr<CVeskCameraProperty> spEffect = new CAppCamEffectProperty(VeskString("EffectProperty"));
        spFinish->AddProperty(spEffect.Get(), 5, 4);
        spFinish->Initialize();
        spFinish->SetSelectable(false);
        AddController(spFinish.Get());
    }
    {
        CVeskRCPtr<CAppVehicleCameraController> spBumper = new CAppVehicleCameraController(VeskString("Bumber cam"));
        spBumper->SetVehicle(pkPlayer);
        spBumper->AddProperty(kSet.m_spSkyBox.Get(), 3, 1);
        spBumper->AddProperty(kSet.m_spVisibility.Get(), 0, 2);
        spBumper->AddProperty(kSet.m_spBumper.Get(), 1, 0);
        spBumper->AddProperty(kSet.m_spSunCorona.Get(), 4, 3);
        spBumper->AddProperty(kSet.m_spCrash.Get(), 2, 4);
        // Only the bumper controller gets this property, and it takes the car as given rather than
        // the player cast.
        CVeskRCPtr<CVeskCameraProperty> spRenderVehicle = new CAppCameraPropertyRenderVehicle(pkVehicle);
        spBumper->AddProperty(spRenderVehicle.Get(), 8, 8);
        spBumper->AddProperty(kSet.m_spOverlay.Get(), 9, 9);
        // Unlike the race view, the bumper view adds markers in demo runs as well.
        AddMarkersByRole(*spBumper, kSet.m_spMarkers.Get(), iRole);
        spBumper->Initialize();
        spBumper->SetSelectable(true);
        AddController(spBumper.Get());
    }
    {
        CVeskRCPtr<CAppVehicleCameraController> spTotalLoss = new CAppVehicleCameraController(VeskString("TotalLoss"));
        spTotalLoss->SetVehicle(pkPlayer);
        spTotalLoss->AddProperty(kSet.m_spSkyBox.Get(), 3, 0);
        spTotalLoss->AddProperty(kSet.m_spVisibility.Get(), 0, 1);
        // The rotation property is built for this controller alone. Its section is named by the
        // car's "RotationCam" key, which defaults to "camRotationDefault".
        CVeskRCPtr<CAppCameraPropertyFollowRotate> spRotate = new CAppCameraPropertyFollowRotate(pkVehicle);
        if (pkSettings) {
            CVeskIniSection* pkCar = pkSettings->GetOrAddSection(kSet.m_kVehicleName.GetText());
            const VeskString kRotation = pkCar->GetStringOrAdd("RotationCam", "camRotationDefault");
            spRotate->ReadSettings(pkSettings->GetOrAddSection(kRotation.GetText()));
        }
        spTotalLoss->AddProperty(spRotate.Get(), 1, 2);
        spTotalLoss->AddProperty(kSet.m_spSunCorona.Get(), 4, 3);
        // The total-loss view has no overlay, crash or markers property.
        spTotalLoss->Initialize();
        spTotalLoss->SetSelectable(false);
        AddController(spTotalLoss.Get());
    }
}

void CAppCinematicDirector::UpdateListener(const CVeskGameFrameInfo&) {
    CVehicle* pkVehicle = GetVehicle();
    SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    // Without a car or node, the listener keeps last frame's placement.
    if (!pkNode) return;
    const float fMetres = GetMetresPerGameUnit();
    // For example, at 0.5 metres per game unit, a node at (10, 0, 4) puts the listener at (5, 0,
    // 2).
    const SgPoint3 kPosition = pkNode->GetWorldTranslate() * fMetres;
    SgPoint3 kVelocity(0.0f, 0.0f, 0.0f);
    CVeskGameObjectPhysics* pkPhysics = pkVehicle->GetPhysics();
    if (CPhysicalObject* pkBody = pkPhysics ? pkPhysics->GetPhysicalObject() : nullptr) {
        // Refreshed from the simulation when the cache is older than the last step; physics units
        // back to game units, then metres.
        const float fPhysicsUnitsPerGameUnit = CPhysicalWorldManager::GetInputUnitsScale();
        // For example, at 2 physics units per game unit and 0.5 metres per game unit, a velocity
        // of (4, 0, 0) becomes (1, 0, 0). A non-positive scale leaves the velocity zero.
        if (fPhysicsUnitsPerGameUnit > 0.0f) kVelocity = pkBody->GetVelocity() * (fMetres / fPhysicsUnitsPerGameUnit);
    }
    // The identity rotation is used when there is no camera.
    float afRotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    if (const SgCamera* pkCamera = GetCamera() ? GetCamera()->GetCamera() : nullptr)
        ListenerRotation(pkCamera->GetWorldRightVector(), pkCamera->GetWorldDirection(), pkCamera->GetWorldUpVector(),
                         afRotation);
    // The listener gets the rotation, the position in metres and the velocity.
    GetSndEngine()->SetListener(GetListener(), afRotation, kPosition, kVelocity);
}
