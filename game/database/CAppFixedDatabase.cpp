/*
 * Builds the game's fixed database by registering thirteen tables, each with a name, a record
 * factory and a file name, in the order the constructor lists them. GetTableFile supplies each
 * table's INI file, looked up under the "Common" data folder through the default INI file system.
 * Tracks can also be found by a scene name, which is matched once its extension is stripped.
 */
#include "game/database/CAppFixedDatabase.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "shell/CVeskSgApplication.h"

CAppFixedDatabase::CAppFixedDatabase() {
    Add<CRace>(m_spRace, "Race", "Race.ini");
    Add<CTrack>(m_spTrack, "Track", "Track.ini");
    Add<CCars>(m_spCars, "Cars", "Cars.ini");
    Add<CPreset>(m_spPreset, "Preset", "Preset.ini");
    Add<CController>(m_spController, "Controller", "Controller.ini");
    Add<CTrackBestLapTime>(m_spTrackBestLapTime, "TrackBestLapTime", "TrackBestLapTime.ini");
    Add<CLeagueRace>(m_spLeagueRace, "LeagueRace", "LeagueRace.ini");
    Add<CLeague>(m_spLeague, "League", "League.ini");
    Add<CChampionship>(m_spChampionship, "Championship", "Championship.ini");
    Add<CPicture>(m_spPicture, "Picture", "Picture.ini");
    Add<CThumbnailPicture>(m_spThumbnailPicture, "ThumbnailPicture", "ThumbnailPicture.ini");
    Add<CThumbnailMovie>(m_spThumbnailMovie, "ThumbnailMovie", "ThumbnailMovie.ini");
    Add<CMedia>(m_spMedia, "Media", "Media.ini");
}

CAppFixedDatabase::~CAppFixedDatabase() = default;

template <class TRecord>
void CAppFixedDatabase::Add(CVeskRCPtr<CFixedTable>& out, const char* pcName, const char* pcFile) {
    AddTable(out, pcName);
    // The record factory is set right after the table is added, so the table creates its records
    // as TRecord.
    out->SetRecordType(new TRecordType<TRecord>);
    out->SetFileName(pcFile);
}

CVeskIniFile* CAppFixedDatabase::GetTableFile(CFixedTable& kTable) {
    const VeskString kPath = CVeskSgApplication::DataPath("Common", kTable.GetFileName().GetText());
    return CVeskIniFileSystem::GetDefault()->GetFile(kPath);
}

VeskString CAppFixedDatabase::GetSceneBaseName(const char* pcSceneName) {
    const VeskString kName(pcSceneName);
    int iEnd = kName.FindNoCase(".ini");
    // E.g. "Coast.OPT" gives "Coast", and "Alps.opt.ini" gives "Alps.opt", since ".ini" is looked
    // for first.
    if (iEnd < 0) iEnd = kName.FindNoCase(".opt");
    return iEnd >= 0 ? kName.Mid(0, iEnd) : kName;
}

void CAppFixedDatabase::FindTrackBySceneName(CVeskRCPtr<CTrack>& out, const char* pcSceneName) const {
    out = nullptr;
    const VeskString kBase = GetSceneBaseName(pcSceneName);
    const CVeskArray<CVeskRCPtr<CFixedRecord>>& kTracks = m_spTrack->GetRecords();
    for (int i = 0; i < kTracks.GetCount(); ++i) {
        // The cast holds because the Track table's factory creates CTrack records.
        CTrack* pkTrack = static_cast<CTrack*>(kTracks[i].Get());
        if (pkTrack->MatchesSceneName(kBase.GetText())) {
            out = pkTrack;
            return;
        }
    }
}
