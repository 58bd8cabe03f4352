/*
 * Builds a head-up display as a camera property that owns its own overlay level and drives a start
 * countdown on it. Initialize reads the scene file name and indicator switches from the camera
 * settings file, then creates, loads and finishes the level. OnActivate arms the count only when
 * m_bCountdownActive was set beforehand. OnUpdate steps the count's state machine first and then
 * updates the level. OnRender draws the level only while m_bShown is set. The countdown flag, step
 * timer and step count are shared between OnActivate and UpdateCountdown.
 */
#include "game/cameras/CAppCameraPropertyOverlay.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameObject.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgApplication.h"
#include "sound/CSndEnginePC.h"

namespace {

// The second human player's scene key ends in this.
constexpr int32_t kSecondPlayerId = 2;

// The name of the value in the list; a value the list lacks takes the list's first name.
VeskString NameOf(const CVeskIntPairList& kList, int32_t iValue) {
    // A negative index means the value is not in the list.
    const int iIndex = kList.FindValue(iValue);
    if (iIndex >= 0) return kList.GetAt(iIndex)->GetName();
    // An empty list gives an empty name, and the miss is still logged.
    const VeskString kFirst = kList.GetCount() > 0 ? kList.GetAt(0)->GetName() : VeskString();
    VeskErrorLog(VeskString::Format("Overlay: %s %d has no name; \"%s\" is taken", kList.GetName().GetText(),
                                    static_cast<int>(iValue), kFirst.GetText())
                     .GetText());
    return kFirst;
}

int HumanPlayerCount(const CVeskGameObject* pkVehicle) {
    // The cast yields null for a level that is not a race level, or for a missing vehicle or
    // level; the count is then 0, so the "2" suffix never applies.
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(pkVehicle ? pkVehicle->GetLevel() : nullptr);
    return pkRace ? pkRace->GetHumanDrivers().GetCount() : 0;
}

}  // namespace

CAppCameraPropertyOverlay::CAppCameraPropertyOverlay(const VeskString& kName, const int* piSplitScreenLayout,
                                                     CVeskGameObject* pkVehicle)
    : CVeskCameraPropertyStatic(kName), m_piSplitScreenLayout(piSplitScreenLayout), m_kVehicle(pkVehicle) {}

CAppCameraPropertyOverlay::~CAppCameraPropertyOverlay() { m_spOverlayLevel = nullptr; }

CVeskGameObject* CAppCameraPropertyOverlay::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}

// The frame information is copied with only the level pointer swapped. The overlay's objects then
// see their own level, while time and application stay the caller's.
CVeskGameFrameInfo CAppCameraPropertyOverlay::OverlayInfo(const CVeskGameFrameInfo& kInfo) const {
    CVeskGameFrameInfo kOverlay = kInfo;
    kOverlay.m_pkLevel = m_spOverlayLevel.Get();
    return kOverlay;
}

void CAppCameraPropertyOverlay::Initialize(CVeskIniFile* pkSettings) {
    CVeskGameObject* pkVehicle = GetVehicle();
    // This is null for a vehicle that is not a player vehicle. The role then reads 0 and the
    // second-player suffix is never added.
    const auto* pkPlayer = dynamic_cast<const CAppPlayerVehicle*>(pkVehicle);
    CAppDataManager& kData = CAppDataManager::Get();
    const CGameRunSettings* pkRun = kData.GetRunSettings();

    // Without a settings file, the default scene is loaded and the indicator switches below are
    // never applied.
    VeskString kSceneFile(DEFAULT_SCENE_FILE);
    if (pkSettings) {
        // Without run settings, player mode 0 is looked up like any other value.
        const VeskString kPlayerMode = NameOf(*AppDataType::CPlayerModePairList(), pkRun ? pkRun->m_iPlayerMode : 0);
        VeskString kKey = NameOf(*AppDataType::CPlayModePairList(), kData.GetPlayMode());
        // For example, with two human drivers, player id 2 in a play mode named X reads key "X2",
        // so the second split-screen view can name its own scene. A lone player with id 2 keeps
        // the plain key.
        if (HumanPlayerCount(pkVehicle) > 1 && pkPlayer && pkPlayer->GetInfo().m_iPlayerId == kSecondPlayerId)
            kKey = kKey + "2";
        CVeskIniSection* pkSection = pkSettings->GetOrAddSection((VeskString("Overlay ") + kPlayerMode).GetText());
        // A missing key is added with the default scene. The director saves the file after
        // building its controllers.
        kSceneFile = pkSection->GetStringOrAdd(kKey.GetText(), DEFAULT_SCENE_FILE);
    }

    // A repeated Initialize replaces the earlier level, which the reference-counted pointer then
    // drops.
    m_spOverlayLevel = new CAppOverlayLevel;
    CAppOverlayLevel* pkLevel = m_spOverlayLevel.Get();
    // The controller is created first so that GetController returns it after loading. The frame
    // information is built here because no caller frame exists during set-up.
    pkLevel->CreateController(pkSettings, pkVehicle);
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = GetVeskApplication();
    kInfo.m_pkLevel = pkLevel;
    pkLevel->InitializeTypes(kInfo);
    // The layout is passed as a pointer, so the level reads the director's current value.
    pkLevel->LoadOverlay(kSceneFile.GetText(), kInfo, m_piSplitScreenLayout);
    pkLevel->FinishObjectCreation(kInfo);

    CAppOverlayControllerIndicators* pkIndicators = pkLevel->GetController();
    // Without settings or a controller, the indicators keep the controller's own defaults.
    if (!pkSettings || !pkIndicators) return;
    const VeskString kRole = NameOf(*AppDataType::CPlayerRolePairList(), pkPlayer ? pkPlayer->GetInfo().m_iRole : 0);
    CVeskIniSection* pkSection = pkSettings->GetOrAddSection((VeskString("Indicators ") + kRole).GetText());
    pkIndicators->ShowLap(pkSection->GetBoolOrAdd("Lap", false));
    pkIndicators->ShowPosition(pkSection->GetBoolOrAdd("Position", false));
    pkIndicators->ShowMoney(pkSection->GetBoolOrAdd("Money", false));
    pkIndicators->SetCountDown(pkSection->GetBoolOrAdd("Countdown", false));
    pkIndicators->ShowDamage(pkSection->GetBoolOrAdd("Damage", false));
    pkIndicators->ShowTurbo(pkSection->GetBoolOrAdd("Nitro", false));
    // "Time" wins: when it is set, "TimeLeft" is neither read nor added to the file.
    if (pkSection->GetBoolOrAdd("Time", false)) {
        pkIndicators->ShowTimes(true);
    } else {
        pkIndicators->ShowTimes(false);
        pkIndicators->ShowTimeLeft(pkSection->GetBoolOrAdd("TimeLeft", false));
    }
}

void CAppCameraPropertyOverlay::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    // If nobody set the countdown flag, activation leaves the state and timer untouched.
    if (!m_bCountdownActive) return;
    m_iCountdownState = COUNTDOWN_COUNTING;
    m_iStepsCounted = 0;
    m_kStepTimer.Reset(COUNTDOWN_STEP);
    if (CAppOverlayControllerIndicators* pkIndicators = m_spOverlayLevel.IsValid() ? m_spOverlayLevel->GetController() : nullptr)
        pkIndicators->SetCountDown(true);
}

void CAppCameraPropertyOverlay::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {}

void CAppCameraPropertyOverlay::UpdateCountdown(float fNow) {
    // This is null before Initialize has built a level. The count still runs and plays its sounds,
    // but nothing is drawn.
    CAppOverlayControllerIndicators* pkIndicators = m_spOverlayLevel.IsValid() ? m_spOverlayLevel->GetController() : nullptr;
    switch (m_iCountdownState) {
        case COUNTDOWN_COUNTING:
            // Clearing the flag during the count abandons it without a sound and without turning
            // the countdown display off.
            if (!m_bCountdownActive) {
                m_iCountdownState = COUNTDOWN_IDLE;
                return;
            }
            // While the step still runs, the display position is set from the steps counted and
            // the timer's fraction. For example, 1 step counted with fraction 0.5 gives (1 + 1 −
            // 0.5) × 0.25 = 0.375. In the last step (3 counted) the value lies between 0.75 and 1.
            if (m_kStepTimer.Update(fNow)) {
                if (pkIndicators)
                    pkIndicators->SetCountDownPosition((m_iStepsCounted + 1 - m_kStepTimer.GetFraction()) * 0.25f);
                return;
            }
            ++m_iStepsCounted;
            m_kStepTimer.Reset(COUNTDOWN_STEP);
            // Completed steps 1 and 2 play the short sound. Step 3 plays the long sound, clears
            // the flag and enters the last second.
            if (m_iStepsCounted < 3) {
                GetSndEngine()->PlayOneShot(VeskString(SOUND_COUNTDOWN_SHORT));
            } else {
                // Because the flag is cleared here, a later OnActivate restarts the count only if
                // someone sets the flag again.
                m_bCountdownActive = false;
                GetSndEngine()->PlayOneShot(VeskString(SOUND_COUNTDOWN_LONG));
                m_iCountdownState = COUNTDOWN_LAST_SECOND;
            }
            return;
        case COUNTDOWN_LAST_SECOND:
            if (m_kStepTimer.Update(fNow)) {
                if (pkIndicators)
                    pkIndicators->SetCountDownPosition((m_iStepsCounted + 1 - m_kStepTimer.GetFraction()) * 0.25f);
                return;
            }
            // After the last second the display is hidden and the state rests in idle; idle does
            // nothing on later frames.
            if (pkIndicators) pkIndicators->SetCountDown(false);
            m_iCountdownState = COUNTDOWN_IDLE;
            return;
        default:
            return;
    }
}

void CAppCameraPropertyOverlay::OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera*) {
    // The count runs first, so the position it sets this frame is in the level's update.
    UpdateCountdown(kInfo.m_fTime);
    if (m_spOverlayLevel.IsValid()) m_spOverlayLevel->Update(OverlayInfo(kInfo));
}

void CAppCameraPropertyOverlay::OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera*) {
    // Hiding only stops drawing; the count and the level keep updating.
    if (m_bShown && m_spOverlayLevel.IsValid()) m_spOverlayLevel->Render(OverlayInfo(kInfo), iPass);
}
