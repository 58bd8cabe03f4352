/*
 * Implements the settings of the race about to run. Reset restores the per-race defaults and
 * empties the player list. AddPlayer stores reference-counted copies, and FindPlayer searches them
 * by id. The track's names and INI path come from one record, which GetRunTrack picks by run mode
 * from the fixed database of the app data manager. GetTrackIniFile serves the INI through a
 * current slot and a previous slot, swapping or reloading them when the asked path changes. The
 * player walks filter the same live list by driver kind, and each walk stops for good once it runs
 * out.
 */
#include "game/gamedata/CGameRunSettings.h"

#include "Libraries/vesksupport2/CVeskFilteredArrayIterator.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/gamedata/CAppDataManager.h"
#include "shell/CVeskSgApplication.h"

namespace {

using PlayerPtr = CVeskRCPtr<CPlayerInfo>;

// Both filters reject an empty pointer, so an empty entry is in neither walk. The context argument
// is ignored.
bool IsHumanDriver(const PlayerPtr& spPlayer, void*) { return spPlayer.IsValid() && spPlayer->IsHuman(); }
bool IsComputerPlayer(const PlayerPtr& spPlayer, void*) { return spPlayer.IsValid() && !spPlayer->IsHuman(); }

// The filtered walk, which leaves its index one past the count once it has run out, so that a
// player added afterwards does not restart a finished walk.
class CPlayerIterator : public CVeskFilteredArrayIterator<PlayerPtr> {
public:
    // The filter context is passed as null; neither filter reads it.
    CPlayerIterator(const CVeskArray<PlayerPtr>& kPlayers, Filter pfnFilter)
        : CVeskFilteredArrayIterator<PlayerPtr>(kPlayers, pfnFilter, nullptr) {}
    // Once run out, this yields an empty pointer rather than whatever the base would now report
    // for a grown list.
    PlayerPtr Current() const override { return m_bRunOut ? PlayerPtr() : CVeskFilteredArrayIterator<PlayerPtr>::Current(); }
    bool IsDone() const override { return m_bRunOut || CVeskFilteredArrayIterator<PlayerPtr>::IsDone(); }
    // The latch is cleared before the base restarts, so only First can revive a finished walk. If
    // no entry matches, the walk is done at once.
    void First() override {
        m_bRunOut = false;
        CVeskFilteredArrayIterator<PlayerPtr>::First();
        m_bRunOut = CVeskFilteredArrayIterator<PlayerPtr>::IsDone();
    }
    // Example: with players [id 1, id 5], the human walk's First stops at index 0, and Next runs
    // out and latches. A human added later stays unseen, and further Next calls do nothing until
    // First is called again.
    void Next() override {
        if (m_bRunOut) return;
        CVeskFilteredArrayIterator<PlayerPtr>::Next();
        m_bRunOut = CVeskFilteredArrayIterator<PlayerPtr>::IsDone();
    }

private:
    // Set whenever the base walk reports done; only First clears it.
    bool m_bRunOut = false;
};

}  // namespace

// Reset sets every field it covers, so a new object starts in the same state as a reset one.
CGameRunSettings::CGameRunSettings() { Reset(); }

CGameRunSettings::~CGameRunSettings() = default;

void CGameRunSettings::Reset() {
    m_iRunMode = 0;
    m_iTrackId = -1;
    m_iPlayerSetting = 1;
    m_iPlayerMode = 0;
    m_iLapCount = 3;
    m_kPlayers.Clear(true);
    m_iTimeOfDay = 1;
    m_iDamageEnabled = 1;
    m_iRaceSetting = 1;
    m_iCatchUpAllowed = 1;
    m_byDemoRun = 0;
}

// The player is copied, so later changes to kPlayer do not reach the stored entry, and the caller
// keeps its own object.
void CGameRunSettings::AddPlayer(const CPlayerInfo& kPlayer) {
    const PlayerPtr spCopy = new CPlayerInfo(kPlayer);
    m_kPlayers.Add(spCopy);
}

// A linear scan from the first added entry, so with duplicate ids the earliest wins, and an empty
// list gives null. The pointer is borrowed from the list's entry.
CPlayerInfo* CGameRunSettings::FindPlayer(int32_t iPlayerId) const {
    for (int i = 0; i < m_kPlayers.GetCount(); ++i) {
        if (m_kPlayers[i]->m_iPlayerId == iPlayerId) return m_kPlayers[i].Get();
    }
    return nullptr;
}

// Modes 0 and 1 look up m_iTrackId in the track table. Every other mode ignores m_iTrackId, reads
// league race record 1, and follows that record's track id to its track record. The static casts
// take the tables to hold those record types.
CTrack* CGameRunSettings::GetRunTrack() const {
    const CAppFixedDatabase& kDatabase = CAppDataManager::Get().GetDatabase();
    CVeskRCPtr<CFixedRecord> spRecord;
    if (m_iRunMode == 0 || m_iRunMode == 1) {
        kDatabase.GetTrackTable()->GetRecordById(spRecord, m_iTrackId);
        return static_cast<CTrack*>(spRecord.Get());
    }
    kDatabase.GetLeagueRaceTable()->GetRecordById(spRecord, 1);
    // Without a league race record there is no track to follow, so the result is null.
    if (!spRecord.IsValid()) return nullptr;
    return static_cast<CTrack*>(static_cast<CLeagueRace*>(spRecord.Get())->GetTrackId()->GetRecord());
}

// With no run track the name is empty, and so is the scene name below.
VeskString CGameRunSettings::GetTrackIniName() const {
    const CTrack* pkTrack = GetRunTrack();
    return pkTrack ? pkTrack->GetIniFilename()->GetValue() : VeskString("");
}

VeskString CGameRunSettings::GetTrackSceneName() const {
    const CTrack* pkTrack = GetRunTrack();
    return pkTrack ? pkTrack->GetVRFName()->GetValue() : VeskString("");
}

// With no run track the INI name is empty, so the path is just the data folder's "Tracks" path
// built from an empty name.
VeskString CGameRunSettings::GetTrackIniPath() const {
    return CVeskSgApplication::DataPath("Tracks", GetTrackIniName().GetText());
}

// Example: ask for A, which loads A as current. Ask for B: A moves to previous and B loads. Ask
// for A again: the slots swap with no reload. Ask for C: A moves to previous, C loads, and B is
// dropped. Paths are compared without regard to case.
void CGameRunSettings::GetTrackIniFile(CVeskRCPtr<CVeskIniFile>& out) {
    const VeskString kPath = GetTrackIniPath();
    if (!m_spTrackIni.IsValid()) {
        CVeskIniFileSystem::GetDefault()->GetFileRef(m_spTrackIni, kPath);
    } else if (PathCompareNoCase(m_spTrackIni->GetPath().GetText(), kPath.GetText()) != 0) {
        if (m_spPreviousTrackIni.IsValid() &&
            PathCompareNoCase(m_spPreviousTrackIni->GetPath().GetText(), kPath.GetText()) == 0) {
            const CVeskRCPtr<CVeskIniFile> spSwap = m_spTrackIni;
            m_spTrackIni = m_spPreviousTrackIni;
            m_spPreviousTrackIni = spSwap;
        } else {
            m_spPreviousTrackIni = m_spTrackIni;
            // The current slot is emptied before the lookup, so it never still holds the old file,
            // which now lives only in the previous slot.
            m_spTrackIni = nullptr;
            CVeskIniFileSystem::GetDefault()->GetFileRef(m_spTrackIni, kPath);
        }
    }
    // out shares the cached file; the cache keeps its own reference.
    out = m_spTrackIni;
}

// The walk holds the live list, not a copy, so players added during the walk are seen until it
// runs out.
CGameRunSettings::PlayerIterator* CGameRunSettings::NewHumanPlayerIterator() const {
    return new CPlayerIterator(m_kPlayers, IsHumanDriver);
}

CGameRunSettings::PlayerIterator* CGameRunSettings::NewComputerPlayerIterator() const {
    return new CPlayerIterator(m_kPlayers, IsComputerPlayer);
}

// The caller's pointer is set to null, so a second call deletes null, which does nothing.
void CGameRunSettings::DeletePlayerIterator(PlayerIterator*& pkIterator) {
    delete pkIterator;
    pkIterator = nullptr;
}
