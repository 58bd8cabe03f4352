/*
 * Drives a computer racer, opponent or fugitive. Its kind and difficulty pick the settings file
 * that the goals, the character name and the catch-up data come from, and it adds four goal names
 * to the ones the base driver knows. Before the start it runs random rev bursts timed by the rev
 * fields. While racing, the pause fields hold it still after a respawn, a car left overturned too
 * long is respawned, and only otherwise does the base goal selection drive.
 */
#include "game/ai/CAIVehicleDriverOpponent.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAIGoalBashByOpponent.h"
#include "game/ai/CAIGoalBreakFree.h"
#include "game/ai/CAIGoalCutoff.h"
#include "game/ai/CAIGoalHinder.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "shell/CVeskSgApplication.h"

namespace {

// The engine revs in drive without the wheels being driven.
constexpr int kRevGear = 2;

}  // namespace

CAIVehicleDriverOpponent::CAIVehicleDriverOpponent(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                                   int iDifficulty, int iKind)
    : CAppAIVehicleDriver(kName, pkType, iIndex, iDifficulty), m_iKind(iKind) {}

CAIVehicleDriverOpponent::~CAIVehicleDriverOpponent() = default;

VeskString CAIVehicleDriverOpponent::GetSettingsIniName() const {
    // Opponents and fugitives share one file per difficulty. Any other kind gets a file of its own
    // by index; index 3 gives "AICharacter3.ini".
    if (m_iKind == KIND_OPPONENT || m_iKind == KIND_FUGITIVE) {
        // A difficulty outside the three names the nearest one rather than reading past the table.
        const char* pcDifficulty = AIDifficultyName(GetDifficulty());
        return VeskString::Format(m_iKind == KIND_FUGITIVE ? "AIFugitive_%s.ini" : "AIOpponent_%s.ini", pcDifficulty);
    }
    return VeskString::Format("AICharacter%d.ini", GetIndex());
}

CVeskIniFile* CAIVehicleDriverOpponent::GetSettingsIni() {
    return CVeskIniFileSystem::GetDefault()->GetFile(
        CVeskSgApplication::DataPath("ini", GetSettingsIniName().GetText()).GetText());
}

CVeskIniSection* CAIVehicleDriverOpponent::GetGoalsSection() { return CAIVehicleDriver::GetGoalsSection(); }

bool CAIVehicleDriverOpponent::MayBoost() const { return m_iKind != KIND_FUGITIVE; }

// Names are compared without case. Any other name goes to the base driver, which may return null
// for it as well.
CAIGoal* CAIVehicleDriverOpponent::CreateGoal(const VeskString& kName, float fWeight) {
    const char* pcName = kName.GetText();
    if (strcasecmp(pcName, "BreakFree") == 0) return new CAIGoalBreakFree(this, fWeight);
    if (strcasecmp(pcName, "Hinder") == 0) return new CAIGoalHinder(this, fWeight);
    if (strcasecmp(pcName, "Cutoff") == 0) return new CAIGoalCutoff(this, fWeight);
    if (strcasecmp(pcName, "BashByOpponent") == 0) return new CAIGoalBashByOpponent(this, fWeight);
    return CAppAIVehicleDriver::CreateGoal(kName, fWeight);
}

void CAIVehicleDriverOpponent::CreateGoals() {
    AICheckSettingsFile(GetSettingsIni());
    CAppAIVehicleDriver::CreateGoals();
    if (CVeskIniFile* pkIni = GetSettingsIni()) {
        CVeskIniSection* pkGeneral = pkIni->GetOrAddSection("General");
        // When the entry is missing it is added as "Character<index>", so whenever the file exists
        // the name stops being "Unknown". The save then writes back any default that was added.
        m_kCharacterName = VeskIniEntryValue(
            *pkGeneral->GetOrAddStringEntry("Name", VeskString::Format("Character%d", GetIndex())));
        pkIni->Save();
    }
    // The phantom settings live in the application drivers' own file whatever the kind.
    if (CVeskIniFile* pkAI = CAppAIVehicleDriver::GetSettingsIni()) {
        CVeskIniSection* pkPhantom = pkAI->GetOrAddSection("Phantom");
        AIReadPhantomSettings(pkPhantom, m_fPhantomMaxSpeed, m_fPhantomMaxOffset);
        pkAI->Save();
    }
}

void CAIVehicleDriverOpponent::UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) {
    CVehicleController* pkController = GetController();
    CVehicle* pkCar = GetVehicle();
    if (!pkController) return;
    // A car moving faster than STOP_REQUEST_SPEED before the start is asked to stop, and the
    // revving below goes on all the same.
    if (pkCar && std::fabs(pkCar->GetSpeed()) > STOP_REQUEST_SPEED) pkController->SetStopRequest(true);
    // Each new cycle draws its times: a wait of 0.5 to about 1.3 s and a burst of 0.3 to about 0.6
    // s. A draw of 5000 gives a 0.9 s wait and a 0.45 s burst.
    if (m_bRevRestart) {
        CVeskRandom& kRandom = CVeskRandom::Shared();
        m_fRevWaitTime = 0.5f + static_cast<float>(kRandom.Next() % 10000) * 0.00008f;
        m_fRevThrottleTime = 0.3f + static_cast<float>(kRandom.Next() % 10000) * 0.00003f;
        m_fRevTimer = 0.0f;
        m_bRevRestart = false;
    }
    m_fRevTimer += kInfo.m_fFrameStep;
    // The throttle is full from the end of the wait until the burst has run. The frame that ends
    // the burst still revs; the next frame draws new times and restarts the timer.
    if (m_fRevTimer >= m_fRevWaitTime) {
        pkController->SetThrottle(1.0f);
        if (m_fRevTimer > m_fRevWaitTime + m_fRevThrottleTime) m_bRevRestart = true;
    } else {
        pkController->SetThrottle(0.0f);
    }
    pkController->SetSteering(0.0f);
    pkController->SetGear(kRevGear);
    pkController->SetDriveFactor(0.0f);
}

void CAIVehicleDriverOpponent::UpdateRacing(const CVeskGameFrameInfo& kInfo) {
    const float fTime = kInfo.m_fTime;
    // An armed pause (end -1) gets its end set to now plus its duration, and that frame is
    // skipped. A running pause counts its fraction down, and a pause past its end clears. Armed
    // with 0.4 s at 10.0 s, the pause ends at 10.4 s and its fraction is 0.5 at 10.2 s. The
    // starting values (duration 0, end -1) make the first racing frame such a zero-length pause.
    if (m_fRespawnPauseDuration != -1.0f) {
        if (m_fRespawnPauseEnd == -1.0f) {
            m_bRespawnPauseActive = true;
            m_fRespawnPauseEnd = m_fRespawnPauseDuration + fTime;
            m_fRespawnPauseFraction = 1.0f;
        } else if (m_fRespawnPauseEnd < fTime) {
            m_bRespawnPauseActive = false;
            m_fRespawnPauseFraction = 0.0f;
        } else {
            m_bRespawnPauseActive = true;
            m_fRespawnPauseFraction =
                m_fRespawnPauseDuration > 0.0f ? (m_fRespawnPauseEnd - fTime) / m_fRespawnPauseDuration : 0.0f;
        }
    }
    if (m_bRespawnPauseActive) return;
    // The pause is re-armed and made active at once, so the next frame takes its end from that
    // frame's time. The count grows only when there was a car to respawn.
    if (GetUpsideDownTime() > m_fMaxUpsideDownTime) {
        m_fRespawnPauseDuration = RESPAWN_PAUSE;
        m_fRespawnPauseEnd = -1.0f;
        m_fRespawnPauseFraction = 1.0f;
        m_bRespawnPauseActive = true;
        if (CVehicle* pkCar = GetVehicle()) {
            pkCar->Respawn(-1, true, true);
            ++m_iRespawnCount;
        }
        return;
    }
    CAppAIVehicleDriver::UpdateRacing(kInfo);
}

void CAIVehicleDriverOpponent::UpdateFinished(const CVeskGameFrameInfo& kInfo) { UpdateRacing(kInfo); }
void CAIVehicleDriverOpponent::UpdateRaceOver(const CVeskGameFrameInfo& kInfo) { UpdateRacing(kInfo); }
void CAIVehicleDriverOpponent::UpdateWrecked(const CVeskGameFrameInfo&) { StopVehicle(0.0f); }

void CAIVehicleDriverOpponent::GetCatchupIni(CVeskRCPtr<CVeskIniFile>& out) {
    CGameRunSettings* pkRun = CAppDataManager::Get().GetRunSettings();
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    if (pkRun) pkRun->GetTrackIniFile(spTrackIni);
    // The track file is used only when it is valid and holds CatchupDifficulty1 to 3. The loop
    // stops at the first missing section, and any gap hands the request to the base driver.
    bool bComplete = spTrackIni.IsValid();
    for (int i = 1; i <= 3 && bComplete; ++i)
        bComplete = spTrackIni->FindSection(VeskString::Format("CatchupDifficulty%d", i).GetText()) != nullptr;
    if (bComplete) {
        out = spTrackIni;
        return;
    }
    CAppAIVehicleDriver::GetCatchupIni(out);
}
