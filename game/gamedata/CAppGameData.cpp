/*
 * Keeps the player's saved progress: championship and league completion, a high-score table per
 * track, play time, options, quick-race choices, the lock states of tracks, cars and movies, and
 * two texts. Reset rebuilds all of it from the fixed database. Save writes it to a save-game
 * stream field by field, and Read must take the fields back in exactly the same order and widths.
 * Load reads into a fresh instance and copies it over this one through TakeOver only after the
 * whole stream has been accepted. The memory-card calls wrap Save and Load around a stream that
 * the card creates or loads.
 */
#include "game/gamedata/CAppGameData.h"

#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/CVeskMemoryCard.h"
#include "Libraries/vesksupport2/CVeskSaveGame.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppDataManager.h"

namespace {

// The fewest bytes a high-score entry takes: an empty name (count and NUL) and the time.
constexpr int kMinEntryBytes = 4 + 1 + 4;
// The number of leagues across all championships, used as the divisor of the completion
// percentage.
constexpr int kLeagueTotal = CAppGameDataChampionship::kChampionshipCount * CAppGameDataChampionship::kLeagueCount;

// The record of the Id, or null: an Id the table lacks stands for no record, not the first one.
CFixedRecord* FindRecord(const CFixedTable* pkTable, int32_t iId) {
    if (!pkTable) return nullptr;
    CVeskRCPtr<CFixedRecord> spRecord;
    pkTable->GetRecordById(spRecord, iId);
    return spRecord.IsValid() && spRecord->GetId() == iId ? spRecord.Get() : nullptr;
}

// Copies the float's bytes, so the stream stores its exact bit pattern, including NaN and
// infinities. BitsFloat reverses it.
int32_t FloatBits(float f) {
    int32_t i = 0;
    memcpy(&i, &f, sizeof i);
    return i;
}

float BitsFloat(int32_t i) {
    float f = 0.0f;
    memcpy(&f, &i, sizeof f);
    return f;
}

// Writes the stream's fields; after the first failure nothing more is written.
class CStreamWriter {
public:
    explicit CStreamWriter(CVeskSaveGame& kSaveGame) : m_kSaveGame(kSaveGame) {}
    // The && skips the write once a call has failed, so nothing is written after the first
    // failure.
    void Int(int32_t i) { m_bOk = m_bOk && m_kSaveGame.WriteInt(i); }
    void Byte(uint8_t by) { m_bOk = m_bOk && m_kSaveGame.WriteByte(by); }
    void Float(float f) { Int(FloatBits(f)); }
    void String(const VeskString& k) { m_bOk = m_bOk && m_kSaveGame.WriteString(k.GetText()); }
    bool IsOk() const { return m_bOk; }

private:
    CVeskSaveGame& m_kSaveGame;
    bool m_bOk = true;
};

// Reads the stream's fields, counting the bytes taken so that a count can be checked against
// what is left; after the first failure nothing more is read.
class CStreamReader {
public:
    explicit CStreamReader(CVeskSaveGame& kSaveGame) : m_kSaveGame(kSaveGame) {}
    bool Int(int32_t& i) {
        int iValue = 0;
        // A read counts only when it succeeds. On failure the target keeps its earlier value.
        m_bOk = m_bOk && m_kSaveGame.ReadInt(iValue);
        if (m_bOk) {
            i = iValue;
            m_iTaken += 4;
        }
        return m_bOk;
    }
    bool Byte(uint8_t& by) {
        int iValue = 0;
        m_bOk = m_bOk && m_kSaveGame.ReadByte(iValue);
        if (m_bOk) {
            by = static_cast<uint8_t>(iValue);
            m_iTaken += 1;
        }
        return m_bOk;
    }
    bool Float(float& f) {
        int32_t i = 0;
        if (Int(i)) f = BitsFloat(i);
        return m_bOk;
    }
    bool String(VeskString& k) {
        m_bOk = m_bOk && m_kSaveGame.ReadString(k);
        // A string counts as a 4-byte length, its characters and a NUL, the same layout
        // kMinEntryBytes assumes.
        if (m_bOk) m_iTaken += 4 + k.GetLength() + 1;
        return m_bOk;
    }
    void Fail() { m_bOk = false; }
    // The save's size minus the bytes counted so far. Read uses it only to bound high-score
    // counts.
    int GetRemaining() const { return m_kSaveGame.GetSize() - m_iTaken; }
    // True when nothing is left to read.
    bool AtEnd() {
        int iValue = 0;
        // Tries to read one more byte and consumes it if there is one, so call it only as the
        // final check.
        return !m_kSaveGame.ReadByte(iValue);
    }
    bool IsOk() const { return m_bOk; }

private:
    CVeskSaveGame& m_kSaveGame;
    int m_iTaken = 0;
    bool m_bOk = true;
};

// Covers every option field that Read fills. A field added to the options and to the stream must
// be added here too, or TakeOver will drop it.
void CopyOptions(CAppGameDataOptions& kTo, const CAppGameDataOptions& kFrom) {
    kTo.m_fMusicVolume = kFrom.m_fMusicVolume;
    kTo.m_fEffectsVolume = kFrom.m_fEffectsVolume;
    kTo.m_iPresetPlayer1 = kFrom.m_iPresetPlayer1;
    kTo.m_iPresetPlayer2 = kFrom.m_iPresetPlayer2;
    kTo.m_byOptionFlag = kFrom.m_byOptionFlag;
    kTo.m_fSensitivity = kFrom.m_fSensitivity;
    kTo.m_iResolutionIndex = kFrom.m_iResolutionIndex;
    kTo.m_iColorDepth = kFrom.m_iColorDepth;
    kTo.m_iQuality = kFrom.m_iQuality;
}

// As with the options, a new quick-race field in the stream must be copied here as well, or
// TakeOver loses it.
void CopyQuickRace(CAppGameDataQuickRace& kTo, const CAppGameDataQuickRace& kFrom) {
    kTo.m_iPlayerMode = kFrom.m_iPlayerMode;
    kTo.m_iPlayMode = kFrom.m_iPlayMode;
    kTo.m_iTrack = kFrom.m_iTrack;
    kTo.m_iTimeOfDay = kFrom.m_iTimeOfDay;
    kTo.m_iCar1 = kFrom.m_iCar1;
    kTo.m_iCar2 = kFrom.m_iCar2;
    kTo.m_iColor1 = kFrom.m_iColor1;
    kTo.m_iColor2 = kFrom.m_iColor2;
    kTo.m_iLaps = kFrom.m_iLaps;
    kTo.m_iRunValue = kFrom.m_iRunValue;
    kTo.m_iRole = kFrom.m_iRole;
    kTo.m_byDamage = kFrom.m_byDamage;
    kTo.m_byTraffic = kFrom.m_byTraffic;
    kTo.m_byPolice = kFrom.m_byPolice;
    kTo.m_byGhostCar = kFrom.m_byGhostCar;
    kTo.m_byCatchUp = kFrom.m_byCatchUp;
    kTo.m_iDifficulty = kFrom.m_iDifficulty;
}

}  // namespace

// The save's file name on the memory card is fixed here.
CAppGameData::CAppGameData() : m_kFileName("SaveGame.dat") { m_kChampionship.Reset(); }

void CAppGameData::Reset(const CAppFixedDatabase& kDatabase) {
    m_kChampionship.Reset();

    const CFixedTable* pkTracks = kDatabase.GetTrackTable();
    const int iTrackRecords = pkTracks ? pkTracks->GetRecordCount() : 0;
    // One table per Track record. The stream holds one high-score block per table, so this count
    // must be the same at save and at load.
    m_kHighscores.Create(iTrackRecords);
    if (const CFixedTable* pkBestLaps = kDatabase.GetTrackBestLapTimeTable()) {
        const auto& kRecords = pkBestLaps->GetRecords();
        // One line for all the laps skipped, naming the first: a table may hold thousands.
        int iSkipped = 0;
        int32_t iFirstId = 0;
        int32_t iFirstTrackId = 0;
        for (int i = 0; i < kRecords.GetCount(); ++i) {
            const auto* pkLap = dynamic_cast<const CFDTrackBestLapTime*>(kRecords[i].Get());
            if (!pkLap) continue;
            const int32_t iTrackId = pkLap->GetTrackId()->GetValue();
            // A lap record whose track has no table is counted and skipped. Only the first such
            // record is named in the log.
            CAppGameDataTrackHighscores* pkTable = m_kHighscores.GetTrackHighscores(iTrackId);
            if (!pkTable) {
                if (iSkipped++ == 0) {
                    iFirstId = pkLap->GetId();
                    iFirstTrackId = iTrackId;
                }
                continue;
            }
            // The stored time is scaled by 0.01, so a stored 1234 enters the table as 12.34.
            pkTable->Insert(static_cast<float>(pkLap->GetBestLapTime()->GetValue()) * 0.01f,
                            pkLap->GetName()->GetValue().GetText());
        }
        if (iSkipped > 0) {
            VeskErrorLog(VeskString::Format("TrackBestLapTime: %d records name no track; skipped (the first: record %d, "
                                            "track %d)",
                                            iSkipped, iFirstId, iFirstTrackId)
                             .GetText());
        }
    }

    // Play time starts again at 0, and UpdatePlayTime measures it from the mark set next.
    m_kInfo.m_fPlayTime = 0.0f;
    m_kInfo.m_fLastTime = SgGetElapsedSeconds();
    m_kInfo.m_iCompletion = 0;
    m_kOptions.Reset();
    m_kQuickRace.Reset();

    // Ids start at 1. An Id beyond the Track records, or one without its own record, is unlocked,
    // and only a Locked value of 1 locks it.
    for (int32_t n = 1; n <= kTrackCount; ++n) {
        const auto* pkTrack =
            n <= iTrackRecords ? dynamic_cast<const CFDTrack*>(FindRecord(pkTracks, n)) : nullptr;
        m_abyTrackLocked[n - 1] = pkTrack && pkTrack->GetLocked()->GetValue() == 1 ? 1 : 0;
    }
    const CFixedTable* pkCars = kDatabase.GetCarsTable();
    const int iCarRecords = pkCars ? pkCars->GetRecordCount() : 0;
    for (int32_t n = 1; n <= kCarCount; ++n) {
        const auto* pkCar = n <= iCarRecords ? dynamic_cast<const CFDCars*>(FindRecord(pkCars, n)) : nullptr;
        m_abyCarLocked[n - 1] = pkCar && pkCar->GetLocked()->GetValue() == 1 ? 1 : 0;
        m_aiCarColor[n - 1] = 0;
    }

    CVeskRCPtr<CFixedRecord> spMedia;
    // Only the first Media record is read, and movies past the end of its movie list stay
    // unlocked.
    if (const CFixedTable* pkMedia = kDatabase.GetMediaTable()) pkMedia->GetRecordAt(spMedia, 0);
    const auto* pkMedia = dynamic_cast<const CFDMedia*>(spMedia.Get());
    const CFixedPropFKList* pkMovies = pkMedia ? pkMedia->GetMovieIds() : nullptr;
    for (int i = 0; i < kMovieCount; ++i) {
        const auto* pkMovie = pkMovies && i < pkMovies->GetCount()
                                  ? dynamic_cast<const CFDThumbnailMovie*>(pkMovies->GetRecordAt(i))
                                  : nullptr;
        m_abyMovieLocked[i] = pkMovie && pkMovie->GetLocked()->GetValue() == 1 ? 1 : 0;
    }

    // Reverse stays locked until UnlockAllTracks is called.
    m_byReverseLocked = 1;
    m_kText1 = "";
    m_kText2 = "";
}

void CAppGameData::Reset() { Reset(CAppDataManager::Get().GetDatabase()); }

void CAppGameData::Unload() { m_kHighscores.Clear(); }

// Adds the seconds since the last mark and then moves the mark, so calling it twice never counts
// the same time twice.
void CAppGameData::UpdatePlayTime() {
    const float fNow = SgGetElapsedSeconds();
    m_kInfo.m_fPlayTime += fNow - m_kInfo.m_fLastTime;
    m_kInfo.m_fLastTime = fNow;
}

int CAppGameData::ComputeCompletion() const {
    int iCompleted = 0;
    for (int c = 0; c < CAppGameDataChampionship::kChampionshipCount; ++c) {
        iCompleted += m_kChampionship.CountCompleted(c);
    }
    // An integer percent, rounded down. If kLeagueTotal were 12, five completed leagues would give
    // 500 / 12 = 41.
    return iCompleted * 100 / kLeagueTotal;
}

bool CAppGameData::Save(CVeskSaveGame& kSaveGame) {
    CStreamWriter kOut(kSaveGame);
    // The version comes first in the stream, and Read refuses any other version.
    kOut.Int(m_iVersion);
    kOut.Int(m_kChampionship.m_iLastChosen);
    for (int c = 0; c < CAppGameDataChampionship::kChampionshipCount; ++c) {
        kOut.Byte(m_kChampionship.m_abyChampionshipLocked[c]);
        kOut.Byte(m_kChampionship.m_abyChampionshipCompleted[c]);
        for (int l = 0; l < CAppGameDataChampionship::kLeagueCount; ++l) {
            kOut.Byte(m_kChampionship.m_aabyLeagueCompleted[c][l]);
        }
    }
    // For each track table: the entry count, then each entry's name and time, for entries 1 to the
    // count.
    for (int t = 0; t < m_kHighscores.GetCount(); ++t) {
        const CAppGameDataTrackHighscores& kTable = *m_kHighscores.GetAt(t);
        kOut.Int(kTable.GetCount());
        for (int e = 1; e <= kTable.GetCount(); ++e) {
            float fTime = 0.0f;
            VeskString kName;
            kTable.GetEntry(e, fTime, kName);
            kOut.String(kName);
            kOut.Float(fTime);
        }
    }
    // Play time and completion are brought up to date before they are written, so the save holds
    // current values.
    UpdatePlayTime();
    m_kInfo.m_iCompletion = ComputeCompletion();
    kOut.Float(m_kInfo.m_fPlayTime);
    kOut.Int(m_kInfo.m_iCompletion);
    kOut.Float(m_kOptions.m_fMusicVolume);
    kOut.Float(m_kOptions.m_fEffectsVolume);
    kOut.Int(m_kOptions.m_iPresetPlayer1);
    kOut.Int(m_kOptions.m_iPresetPlayer2);
    kOut.Byte(m_kOptions.m_byOptionFlag);
    kOut.Float(m_kOptions.m_fSensitivity);
    kOut.Int(m_kOptions.m_iResolutionIndex);
    kOut.Int(m_kOptions.m_iColorDepth);
    kOut.Int(m_kOptions.m_iQuality);
    // The first car's colour goes before the second car, as the stream has always held it.
    const CAppGameDataQuickRace& q = m_kQuickRace;
    // The stream order of the quick-race ints. Read lists the same fields in the same order.
    for (int32_t i : {q.m_iPlayerMode, q.m_iPlayMode, q.m_iTrack, q.m_iTimeOfDay, q.m_iCar1, q.m_iColor1, q.m_iCar2,
                      q.m_iColor2, q.m_iLaps, q.m_iRunValue, q.m_iRole, q.m_iDifficulty}) {
        kOut.Int(i);
    }
    for (uint8_t by : {q.m_byDamage, q.m_byTraffic, q.m_byPolice, q.m_byGhostCar, q.m_byCatchUp}) {
        kOut.Byte(by);
    }
    // Tracks take one byte each. Cars alternate, a lock byte followed by a colour int.
    for (uint8_t by : m_abyTrackLocked) kOut.Byte(by);
    for (int i = 0; i < kCarCount; ++i) {
        kOut.Byte(m_abyCarLocked[i]);
        kOut.Int(m_aiCarColor[i]);
    }
    for (uint8_t by : m_abyMovieLocked) kOut.Byte(by);
    kOut.Byte(m_byReverseLocked);
    kOut.String(m_kText1);
    kOut.String(m_kText2);
    // False when any write failed. The fields after that failure were not written.
    return kOut.IsOk();
}

bool CAppGameData::Load(CVeskSaveGame& kSaveGame) {
    // Read into a record of its own so that a stream refused half-way changes nothing here.
    CAppGameData kLoaded;
    // The loaded copy gets as many high-score tables as this object has, so the stream must hold
    // exactly that many blocks.
    kLoaded.m_kHighscores.Create(m_kHighscores.GetCount());
    if (!kLoaded.Read(kSaveGame)) return false;
    // Applied to the loaded copy, using this save's file name, before anything here is replaced.
    kLoaded.m_kChampionship.MatchCompletionToLeagues(m_kFileName.GetText());
    TakeOver(kLoaded);
    return true;
}

bool CAppGameData::Read(CVeskSaveGame& kSaveGame) {
    CStreamReader kIn(kSaveGame);
    int32_t iVersion = 0;
    // A stream too short for the version, or one with a different version, is refused before any
    // other field is read.
    if (!kIn.Int(iVersion) || iVersion != kVersion) return false;
    kIn.Int(m_kChampionship.m_iLastChosen);
    for (int c = 0; c < CAppGameDataChampionship::kChampionshipCount; ++c) {
        kIn.Byte(m_kChampionship.m_abyChampionshipLocked[c]);
        kIn.Byte(m_kChampionship.m_abyChampionshipCompleted[c]);
        for (int l = 0; l < CAppGameDataChampionship::kLeagueCount; ++l) {
            kIn.Byte(m_kChampionship.m_aabyLeagueCompleted[c][l]);
        }
    }
    // Stops at the first failure. The reads after it then change nothing, and the result is false.
    for (int t = 0; t < m_kHighscores.GetCount() && kIn.IsOk(); ++t) {
        CAppGameDataTrackHighscores& kTable = *m_kHighscores.GetAt(t);
        int32_t iCount = 0;
        if (!kIn.Int(iCount)) break;
        // Each entry takes at least kMinEntryBytes, so what remains caps the count: 90 bytes left
        // allow at most 10 entries. A negative count, or one above that cap, fails the read.
        if (iCount < 0 || iCount > kIn.GetRemaining() / kMinEntryBytes) {
            kIn.Fail();
            break;
        }
        // Entered one by one, so that the table is sorted and capped whatever the stream holds; a
        // time that is not a finite number is a damaged save.
        for (int32_t e = 0; e < iCount; ++e) {
            VeskString kName;
            float fTime = 0.0f;
            // A failed read has already set the failed state, so leaving the loop is enough.
            if (!kIn.String(kName) || !kIn.Float(fTime)) break;
            if (!kTable.Restore(fTime, kName.GetText())) {
                kIn.Fail();
                break;
            }
        }
    }
    kIn.Float(m_kInfo.m_fPlayTime);
    kIn.Int(m_kInfo.m_iCompletion);
    // Play time counts on from the moment of loading, not from the saved mark.
    m_kInfo.m_fLastTime = SgGetElapsedSeconds();
    kIn.Float(m_kOptions.m_fMusicVolume);
    kIn.Float(m_kOptions.m_fEffectsVolume);
    // The menus hand the stored volumes to the sound groups as they are.
    m_kOptions.m_fMusicVolume = CAppGameDataOptions::ClampVolume(m_kOptions.m_fMusicVolume);
    m_kOptions.m_fEffectsVolume = CAppGameDataOptions::ClampVolume(m_kOptions.m_fEffectsVolume);
    kIn.Int(m_kOptions.m_iPresetPlayer1);
    kIn.Int(m_kOptions.m_iPresetPlayer2);
    kIn.Byte(m_kOptions.m_byOptionFlag);
    kIn.Float(m_kOptions.m_fSensitivity);
    kIn.Int(m_kOptions.m_iResolutionIndex);
    kIn.Int(m_kOptions.m_iColorDepth);
    kIn.Int(m_kOptions.m_iQuality);
    CAppGameDataQuickRace& q = m_kQuickRace;
    for (int32_t* pi : {&q.m_iPlayerMode, &q.m_iPlayMode, &q.m_iTrack, &q.m_iTimeOfDay, &q.m_iCar1, &q.m_iColor1,
                        &q.m_iCar2, &q.m_iColor2, &q.m_iLaps, &q.m_iRunValue, &q.m_iRole, &q.m_iDifficulty}) {
        kIn.Int(*pi);
    }
    for (uint8_t* pby : {&q.m_byDamage, &q.m_byTraffic, &q.m_byPolice, &q.m_byGhostCar, &q.m_byCatchUp}) {
        kIn.Byte(*pby);
    }
    for (uint8_t& by : m_abyTrackLocked) kIn.Byte(by);
    for (int i = 0; i < kCarCount; ++i) {
        kIn.Byte(m_abyCarLocked[i]);
        kIn.Int(m_aiCarColor[i]);
    }
    for (uint8_t& by : m_abyMovieLocked) kIn.Byte(by);
    kIn.Byte(m_byReverseLocked);
    kIn.String(m_kText1);
    kIn.String(m_kText2);
    // Bytes left over mean the stream does not match this Track table's high-score blocks.
    return kIn.IsOk() && kIn.AtEnd();
}

// Copies each part in turn and leaves this object's file name as it was.
void CAppGameData::TakeOver(CAppGameData& kLoaded) {
    m_kChampionship.CopyFrom(kLoaded.m_kChampionship);
    m_kHighscores.TakeOver(kLoaded.m_kHighscores);
    m_kInfo.m_fPlayTime = kLoaded.m_kInfo.m_fPlayTime;
    m_kInfo.m_fLastTime = kLoaded.m_kInfo.m_fLastTime;
    m_kInfo.m_iCompletion = kLoaded.m_kInfo.m_iCompletion;
    CopyOptions(m_kOptions, kLoaded.m_kOptions);
    CopyQuickRace(m_kQuickRace, kLoaded.m_kQuickRace);
    memcpy(m_abyTrackLocked, kLoaded.m_abyTrackLocked, sizeof m_abyTrackLocked);
    memcpy(m_abyCarLocked, kLoaded.m_abyCarLocked, sizeof m_abyCarLocked);
    memcpy(m_aiCarColor, kLoaded.m_aiCarColor, sizeof m_aiCarColor);
    memcpy(m_abyMovieLocked, kLoaded.m_abyMovieLocked, sizeof m_abyMovieLocked);
    m_byReverseLocked = kLoaded.m_byReverseLocked;
    m_kText1 = kLoaded.m_kText1;
    m_kText2 = kLoaded.m_kText2;
}

bool CAppGameData::SaveToCard(CVeskMemoryCard& kCard) {
    // The stream is deleted here on every path once it exists. The card writes it only if Save
    // succeeded.
    CVeskSaveGame* pkSaveGame = kCard.CreateSaveGame();
    if (!pkSaveGame) return false;
    const bool bOk = Save(*pkSaveGame) && kCard.Save(pkSaveGame, m_kFileName.GetText());
    delete pkSaveGame;
    return bOk;
}

bool CAppGameData::LoadFromCard(CVeskMemoryCard& kCard) {
    // A null result means the card gave back no save under this file name.
    CVeskSaveGame* pkSaveGame = kCard.Load(m_kFileName.GetText());
    if (!pkSaveGame) return false;
    const bool bOk = Load(*pkSaveGame);
    delete pkSaveGame;
    return bOk;
}

bool CAppGameData::IsTrackLocked(int32_t iId) const {
    // Ids start at 1. An Id out of range reads as unlocked, and the setters ignore it.
    return iId >= 1 && iId <= kTrackCount && m_abyTrackLocked[iId - 1] != 0;
}

void CAppGameData::SetTrackLocked(int32_t iId, bool bLocked) {
    if (iId >= 1 && iId <= kTrackCount) m_abyTrackLocked[iId - 1] = bLocked ? 1 : 0;
}

bool CAppGameData::IsCarLocked(int32_t iId) const { return iId >= 1 && iId <= kCarCount && m_abyCarLocked[iId - 1] != 0; }

void CAppGameData::SetCarLocked(int32_t iId, bool bLocked) {
    if (iId >= 1 && iId <= kCarCount) m_abyCarLocked[iId - 1] = bLocked ? 1 : 0;
}

int32_t CAppGameData::GetCarColor(int32_t iId) const {
    // Ids out of range read colour 0.
    return iId >= 1 && iId <= kCarCount ? m_aiCarColor[iId - 1] : 0;
}

void CAppGameData::SetCarColor(int32_t iId, int32_t iColor) {
    if (iId >= 1 && iId <= kCarCount) m_aiCarColor[iId - 1] = iColor;
}

bool CAppGameData::IsMovieLocked(int iIndex) const {
    // Movies use indexes that start at 0, unlike the track and car Ids.
    return iIndex >= 0 && iIndex < kMovieCount && m_abyMovieLocked[iIndex] != 0;
}

void CAppGameData::SetMovieLocked(int iIndex, bool bLocked) {
    if (iIndex >= 0 && iIndex < kMovieCount) m_abyMovieLocked[iIndex] = bLocked ? 1 : 0;
}

// A championship out of range reads as unlocked, and in the methods below as not completed.
bool CAppGameData::IsChampionshipLocked(int iChampionship) const {
    return iChampionship >= 0 && iChampionship < CAppGameDataChampionship::kChampionshipCount &&
           m_kChampionship.m_abyChampionshipLocked[iChampionship] != 0;
}

void CAppGameData::SetChampionshipLocked(int iChampionship, bool bLocked) {
    if (iChampionship >= 0 && iChampionship < CAppGameDataChampionship::kChampionshipCount) {
        m_kChampionship.m_abyChampionshipLocked[iChampionship] = bLocked ? 1 : 0;
    }
}

bool CAppGameData::IsChampionshipCompleted(int iChampionship) const {
    return iChampionship >= 0 && iChampionship < CAppGameDataChampionship::kChampionshipCount &&
           m_kChampionship.m_abyChampionshipCompleted[iChampionship] != 0;
}

void CAppGameData::SetChampionshipCompleted(int iChampionship, bool bCompleted) {
    if (iChampionship >= 0 && iChampionship < CAppGameDataChampionship::kChampionshipCount) {
        m_kChampionship.m_abyChampionshipCompleted[iChampionship] = bCompleted ? 1 : 0;
    }
}

bool CAppGameData::IsLeagueCompleted(int iChampionship, int iLeague) const {
    // Both indexes start at 0, and each is checked against its own count.
    return iChampionship >= 0 && iChampionship < CAppGameDataChampionship::kChampionshipCount && iLeague >= 0 &&
           iLeague < CAppGameDataChampionship::kLeagueCount &&
           m_kChampionship.m_aabyLeagueCompleted[iChampionship][iLeague] != 0;
}

void CAppGameData::SetLeagueCompleted(int iChampionship, int iLeague, bool bCompleted) {
    if (iChampionship >= 0 && iChampionship < CAppGameDataChampionship::kChampionshipCount && iLeague >= 0 &&
        iLeague < CAppGameDataChampionship::kLeagueCount) {
        m_kChampionship.m_aabyLeagueCompleted[iChampionship][iLeague] = bCompleted ? 1 : 0;
    }
}

void CAppGameData::UnlockAllTracks() {
    // Unlocking all tracks also unlocks reverse.
    memset(m_abyTrackLocked, 0, sizeof m_abyTrackLocked);
    m_byReverseLocked = 0;
}

void CAppGameData::UnlockAllCars() { memset(m_abyCarLocked, 0, sizeof m_abyCarLocked); }

void CAppGameData::UnlockAllMovies() { memset(m_abyMovieLocked, 0, sizeof m_abyMovieLocked); }

void CAppGameData::UnlockAllChampionships() {
    // Only the locks change; the completion flags stay as they are.
    memset(m_kChampionship.m_abyChampionshipLocked, 0, sizeof m_kChampionship.m_abyChampionshipLocked);
}
