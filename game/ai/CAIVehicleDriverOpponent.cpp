#include "game/ai/CAIVehicleDriverOpponent.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"

CAIVehicleDriverOpponent::CAIVehicleDriverOpponent(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                                   int iDifficulty, int iKind)
    : CAppAIVehicleDriver(kName, pkType, iIndex, iDifficulty), m_iKind(iKind) {}

CAIVehicleDriverOpponent::~CAIVehicleDriverOpponent() = default;

void CAIVehicleDriverOpponent::UpdateBeforeStart(const CVeskGameFrameInfo&) {}
void CAIVehicleDriverOpponent::UpdateFinished(const CVeskGameFrameInfo&) {}
void CAIVehicleDriverOpponent::UpdateRaceOver(const CVeskGameFrameInfo&) {}
void CAIVehicleDriverOpponent::UpdateWrecked(const CVeskGameFrameInfo&) {}

void CAIVehicleDriverOpponent::GetCatchupIni(CVeskRCPtr<CVeskIniFile>& out) {
    CGameRunSettings* pkRun = CAppDataManager::Get().GetRunSettings();
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    if (pkRun) pkRun->GetTrackIniFile(spTrackIni);
    bool bComplete = spTrackIni.IsValid();
    for (int i = 1; i <= 3 && bComplete; ++i)
        bComplete = spTrackIni->FindSection(VeskString::Format("CatchupDifficulty%d", i).GetText()) != nullptr;
    if (bComplete) {
        out = spTrackIni;
        return;
    }
    CAppAIVehicleDriver::GetCatchupIni(out);
}
