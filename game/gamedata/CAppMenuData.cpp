/*
 * Builds and frees what the menus read. Reset writes the selection start values, copies up to four
 * championships (each with four leagues and their races) out of the fixed database, and rebuilds
 * the colour table from an ini file. Unload frees the championships and the colour table. Car
 * assets (scene model, select images and colour sets) and track images are loaded and freed by
 * separate calls into fixed slots indexed by record Id minus one. The colour table and the colour
 * sets both turn "r,g,b" text into 0..1 floats through ParseColor.
 */
#include "game/gamedata/CAppMenuData.h"

#include <cstdlib>

#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppDataState.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

namespace {

// 255 times this gives 1.0 to float precision.
constexpr float kByteToUnit = 0.003921569f;

// The first three comma-separated numbers of the text, each times 1/255; missing ones are 0.
void ParseColor(const char* pcText, float afRgb[3]) {
    const char* pcAt = pcText ? pcText : "";
    for (int i = 0; i < 3; ++i) {
        // strtod reads the leading number and yields 0 when none is there. Example: "255,128"
        // gives 1.0, then about 0.502, then 0 for the missing third.
        afRgb[i] = static_cast<float>(std::strtod(pcAt, nullptr)) * kByteToUnit;
        while (*pcAt && *pcAt != ',') ++pcAt;
        // Skips past the comma so the next pass starts on the following number; at the end of the
        // text pcAt stays on the terminator.
        if (*pcAt == ',') ++pcAt;
    }
}

// Whether the data set carries the file of kind "menu".
bool MenuFileExists(const VeskString& kFileName) {
    SgFile kFile(CVeskSgApplication::DataPath("menu", kFileName.GetText()).GetText(), SgFile::READ_ONLY);
    // Only the open result is used; nothing is read from the file.
    return kFile.IsGood();
}

// A menu picture as a base map the menus draw with; the texture stays null when the file is
// missing.
SgPointer<SgTexturingProperty> MakeMenuImage(const VeskString& kFileName) {
    const VeskString kPath = CVeskSgApplication::DataPath("menu", kFileName.GetText());
    const SgPointer<SgSourceTexture> spTexture =
        SgSourceTexture::CreateFromFile(kPath.GetText(), SgTexture::GetDefaultLoadOptions());
    // The property is created even when the texture failed to load, so callers always get a
    // non-null property.
    SgPointer<SgTexturingProperty> spImage = new SgTexturingProperty;
    spImage->SetBaseTexture(spTexture);
    spImage->SetApplyMode(2);
    spImage->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
    return spImage;
}

}  // namespace

CAppMenuDataLeague::~CAppMenuDataLeague() { Clear(); }

void CAppMenuDataLeague::Clear() {
    m_kAvailableCarIds.Clear(true);
    m_kOpponentCarIds.Clear(true);
    // The array holds raw owned pointers, so each race is deleted before the array is emptied.
    for (int i = 0; i < m_kRaces.GetCount(); ++i) delete m_kRaces[i];
    m_kRaces.Clear(true);
}

void CAppMenuDataLeague::Load(const CFDLeague& kLeague) {
    // Clearing first makes a reload replace the previous lists rather than append to them.
    Clear();
    m_iDescriptionId = kLeague.GetDescriptionID()->GetValue();
    m_iRaceType = kLeague.GetRaceType()->GetValue();
    m_byTarget = static_cast<uint8_t>(kLeague.GetTarget()->GetValue());
    // Any value other than exactly 1, including 2 or -1, is stored as 0.
    m_byPolice = kLeague.GetPolice()->GetValue() == 1 ? 1 : 0;
    m_byTraffic = kLeague.GetTraffic()->GetValue() == 1 ? 1 : 0;
    m_iUnlockCarId = kLeague.GetUnlockCarId()->GetValue();
    m_iUnlockTrackId = kLeague.GetUnlockTrackId()->GetValue();
    m_kAvailableCarIds.CopyFrom(kLeague.GetAvailableCarIds()->GetValues());
    m_kOpponentCarIds.CopyFrom(kLeague.GetOpponentCarIds()->GetValues());
    const CFixedPropFKList& kRaceIds = *kLeague.GetRaceIds();
    for (int i = 0; i < kRaceIds.GetCount(); ++i) {
        const auto* pkRace = dynamic_cast<const CFDLeagueRace*>(kRaceIds.GetRecordAt(i));
        // A key that resolves to no LeagueRace record is dropped. m_kRaces can then be shorter
        // than the key list, and the later races shift down one index.
        if (!pkRace) {
            VeskErrorLog(VeskString::Format("League %d: race %d is in no LeagueRace record; skipped", kLeague.GetId(),
                                            kRaceIds.GetAt(i)).GetText());
            continue;
        }
        auto* pkMenuRace = new CAppMenuDataRace;
        pkMenuRace->m_iTrackId = pkRace->GetTrackId()->GetValue();
        pkMenuRace->m_iTimeOfDay = pkRace->GetTimeOfDay()->GetValue();
        pkMenuRace->m_iLaps = pkRace->GetLaps()->GetValue();
        m_kRaces.Add(pkMenuRace);
    }
}

void CAppMenuDataChampionship::Unload() {
    // The flag guard makes a second Unload a no-op; m_iLeague and the unlock ids keep their
    // values.
    if (!m_bLoaded) return;
    for (CAppMenuDataLeague& kLeague : m_akLeagues) kLeague.Clear();
    m_bLoaded = false;
}

CAppMenuDataVehicleColor::~CAppMenuDataVehicleColor() { Unload(); }

bool CAppMenuDataVehicleColor::HasMenuAssets(int32_t iCarId) {
    // These seven Ids have no menu scene or images; Load returns before touching anything for
    // them.
    for (int32_t iNone : {1, 8, 9, 14, 22, 23, 24}) {
        if (iCarId == iNone) return false;
    }
    return true;
}

void CAppMenuDataVehicleColor::Load(const CFDCars& kCar) {
    const int32_t iId = kCar.GetId();
    // Returning before Unload leaves a slot for such an Id in whatever state it had, normally
    // empty with m_bLoaded false.
    if (!HasMenuAssets(iId)) return;
    // A second load replaces the first instead of leaking it.
    Unload();

    // For Id 7 this is "MenuRacer07.vrf" in the vehicle data folder.
    const VeskString kScenePath = CVeskSgApplication::DataPath("vehicle", VeskString::Format("MenuRacer%02d.vrf", iId).GetText());
    CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
    VeskString kError;
    if (spScene->Load(kScenePath.GetText(), kError, false) && spScene->GetRoot()) {
        m_spModel = spScene->GetRoot();
        // The environment maps are detached only from a scene that loaded.
        CollectEnvironmentEffects(m_spModel);
    } else {
        // The images and colour sets are still worth showing without the model.
        VeskErrorLog(VeskString::Format("Menu car %d: scene '%s' not loaded (%s); no model", iId, kScenePath.GetText(),
                                        kError.GetText()).GetText());
    }
    // The scene object is dropped once its root is held in m_spModel.
    spScene = nullptr;

    // For Id 7 these are "ImgCarSelect07.vrf" and "ImgCarSelect07Locked.vrf". They are made
    // whether or not the model loaded.
    m_spSelectImage = MakeMenuImage(VeskString::Format("ImgCarSelect%02d.vrf", iId));
    m_spLockedSelectImage = MakeMenuImage(VeskString::Format("ImgCarSelect%02dLocked.vrf", iId));
    LoadColorSets(kCar.GetVehicleName()->GetValue());
    m_bLoaded = true;
}

bool CAppMenuDataVehicleColor::PaintModel(int32_t iColorSet) {
    // A null set pointer is refused like an out-of-range index, and nothing is painted.
    if (!m_spModel || iColorSet < 0 || iColorSet >= m_kColorSets.GetCount() || !m_kColorSets[iColorSet]) return false;
    const CVeskArray<CAppMenuDataColor>& kSet = m_kColorSets[iColorSet]->m_kColors;
    CVeskSgColorList kColors;
    // The colours are passed in the set's order, one entry per colour of the ini section.
    for (int i = 0; i < kSet.GetCount(); ++i) kColors.emplace_back(kSet[i].m_afRgb[0], kSet[i].m_afRgb[1], kSet[i].m_afRgb[2]);
    // The paint state receives every repaint, so it holds what the model currently shows.
    m_kPaintState.Apply(m_spModel, kColors);
    return true;
}

void CAppMenuDataVehicleColor::CollectEnvironmentEffects(SgNode* pkNode) {
    // Walks the tree depth-first. Environment-map effects are taken out of their parent and not
    // descended into; every other node child is searched recursively.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild) continue;
        auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkChild);
        if (pkEffect && pkEffect->GetTextureType() == SgTextureEffect::ENVIRONMENT_MAP) {
            // The extra reference keeps the effect alive after DetachChild; ReleaseEffects gives
            // it back.
            pkEffect->AddRef();
            m_kEnvironmentEffects.Add(pkEffect);
            pkNode->DetachChild(pkEffect);
            continue;
        }
        if (auto* pkChildNode = SgDynamicCast<SgNode>(pkChild)) CollectEnvironmentEffects(pkChildNode);
    }
}

void CAppMenuDataVehicleColor::LoadColorSets(const VeskString& kVehicleName) {
    // Only the "<vehicle name>_0.ini" file is read; without it the car gets no colour sets.
    const VeskString kPath =
        CVeskSgApplication::DataPath("vehicle", VeskString::Format("%s_%d.ini", kVehicleName.GetText(), 0).GetText());
    CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(kPath);
    if (!pkFile) return;
    const int iSetCount = pkFile->GetInt("colorsets", "setcount", 0);
    for (int i = 0; i < iSetCount; ++i) {
        const VeskString kSection = VeskString::Format("colorset_%d", i);
        // A missing section reads as 0 colours. An empty set is still added, so set index i always
        // matches section colorset_i.
        const int iColorCount = pkFile->GetInt(kSection.GetText(), "arraycount", 0);
        auto* pkSet = new CAppMenuDataColorSet;
        // Colour keys are 1-based (color_1 .. color_N), unlike the 0-based set sections.
        for (int j = 1; j <= iColorCount; ++j) {
            VeskString kText;
            pkFile->GetString(kText, kSection.GetText(), VeskString::Format("color_%d", j).GetText(), "1,1,1");
            CAppMenuDataColor kColor;
            ParseColor(kText.GetText(), kColor.m_afRgb);
            pkSet->m_kColors.Add(kColor);
        }
        m_kColorSets.Add(pkSet);
    }
}

void CAppMenuDataVehicleColor::ReleaseEffects() {
    // Balances the AddRef taken when each effect was collected.
    for (int i = 0; i < m_kEnvironmentEffects.GetCount(); ++i) m_kEnvironmentEffects[i]->Release();
    m_kEnvironmentEffects.Clear(true);
}

void CAppMenuDataVehicleColor::Unload() {
    // The same teardown serves a reload from Load and the destructor, so it must leave the object
    // as freshly constructed.
    for (int i = 0; i < m_kColorSets.GetCount(); ++i) delete m_kColorSets[i];
    m_kColorSets.Clear(true);
    ReleaseEffects();
    m_spSelectImage = nullptr;
    m_spLockedSelectImage = nullptr;
    m_spModel = nullptr;
    // A new model is painted from its own colours, not through the old model's.
    m_kPaintState = CVeskSgVertexPaintState();
    m_bLoaded = false;
}

// These four track Ids load their image without first checking that the file exists.
bool CAppMenuDataTrack::HasMenuImage(int32_t iTrackId) {
    return iTrackId == 14 || iTrackId == 15 || iTrackId == 16 || iTrackId == 18;
}

void CAppMenuDataTrack::Load(const CFixedRecord& kTrack) {
    const int32_t iId = kTrack.GetId();
    const VeskString kFileName = VeskString::Format("ImgTrack%02d.vrf", iId);
    // Example: track 3 looks for "ImgTrack03.vrf" and keeps its previous image when that file is
    // absent.
    if (!HasMenuImage(iId) && !MenuFileExists(kFileName)) return;
    m_spImage = MakeMenuImage(kFileName);
}

CAppMenuData::~CAppMenuData() {
    // Unload covers the championships and colour table only; the track images and all 28 car slots
    // are freed here as well.
    Unload();
    UnloadTrackImages();
    for (CAppMenuDataVehicleColor& kVehicle : m_akVehicleColors) kVehicle.Unload();
}

void CAppMenuData::Reset(const CAppFixedDatabase& kDatabase) {
    // Slot 3 takes the calendar time of the reset. Slot 8 keeps its value across resets; every
    // other slot is overwritten.
    const int32_t aiStart[kSelectionValueCount] = {
        1, 0, 0, static_cast<int32_t>(CAppDataState::CalendarTime()), 0, 1, 0, 0, m_aiSelectionValues[8], 0, 0, 0, 0};
    for (int i = 0; i < kSelectionValueCount; ++i) m_aiSelectionValues[i] = aiStart[i];
    m_kVideoPath = VeskString("");
    const int32_t aiMore[kMoreSelectionValueCount] = {0, 1, 0, 0};
    for (int i = 0; i < kMoreSelectionValueCount; ++i) m_aiMoreSelectionValues[i] = aiMore[i];
    m_iPostRaceChoice = 0;
    m_iSaveState = 0;
    m_iMainMenuGroup = 0;
    for (int32_t& iItem : m_aiMainMenuItems) iItem = 0;
    for (int32_t& iItem : m_aiMediaItems) iItem = 0;
    m_iThumbnailPictureId = 0;
    m_byCollectionKind = 0;
    m_kMediaFileName = VeskString("");
    m_byChampionshipFlag = 0;
    m_iChampionship = 0;
    m_iChampionshipCar = 0;
    m_iChampionshipColor = 0;

    // Championship slots with no record keep their previous contents; the colour table is rebuilt
    // from scratch.
    LoadChampionships(kDatabase);
    LoadColorTable();
}

const CAppMenuDataLeague* CAppMenuData::GetSelectedLeague() const {
    if (m_iChampionship < 0 || m_iChampionship >= kChampionshipCount) return nullptr;
    const CAppMenuDataChampionship& kChampionship = m_akChampionships[m_iChampionship];
    if (kChampionship.m_iLeague < 0 || kChampionship.m_iLeague >= CAppMenuDataChampionship::kLeagueCount) return nullptr;
    return &kChampionship.m_akLeagues[kChampionship.m_iLeague];
}

void CAppMenuData::LoadChampionships(const CAppFixedDatabase& kDatabase) {
    const CFixedTable* pkTable = kDatabase.GetChampionshipTable();
    if (!pkTable) return;
    const int iCount = pkTable->GetRecordCount();
    // Looks up Ids 1 to the record count, capped at four, by Id rather than by row position.
    for (int iId = 1; iId <= iCount && iId <= kChampionshipCount; ++iId) {
        CVeskRCPtr<CFixedRecord> spRecord;
        pkTable->GetRecordById(spRecord, iId);
        const auto* pkRecord = dynamic_cast<const CFDChampionship*>(spRecord.Get());
        if (!pkRecord) {
            VeskErrorLog(VeskString::Format("Championship %d: no record of that Id; skipped", iId).GetText());
            continue;
        }
        CAppMenuDataChampionship& kChampionship = m_akChampionships[iId - 1];
        kChampionship.m_bLoaded = true;
        // Each load selects the first league again.
        kChampionship.m_iLeague = 0;
        const CFixedPropFK* const apkLeagues[CAppMenuDataChampionship::kLeagueCount] = {
            pkRecord->GetLeague1Id(), pkRecord->GetLeague2Id(), pkRecord->GetLeague3Id(), pkRecord->GetLeague4Id()};
        for (int i = 0; i < CAppMenuDataChampionship::kLeagueCount; ++i) {
            const auto* pkLeague = dynamic_cast<const CFDLeague*>(apkLeagues[i]->GetRecord());
            if (pkLeague) {
                // Load clears the league first, so a reload replaces its races.
                kChampionship.m_akLeagues[i].Load(*pkLeague);
            } else {
                // An unbound key would have the league read a missing record: it stays empty.
                kChampionship.m_akLeagues[i].Clear();
                VeskErrorLog(VeskString::Format("Championship %d: league %d is in no League record; left empty", iId,
                                                apkLeagues[i]->GetValue()).GetText());
            }
        }
        kChampionship.m_iUnlockCarId = pkRecord->GetUnlockCarId()->GetValue();
        kChampionship.m_iUnlockTrackId = pkRecord->GetUnlockTrackId()->GetValue();
        kChampionship.m_iUnlockThumbnailMovieId = pkRecord->GetUnlockThumbnailMovieId()->GetValue();
    }
    // Example: six championship records log "Championships 5 to 6" once.
    if (iCount > kChampionshipCount) {
        VeskErrorLog(VeskString::Format("Championships %d to %d: the menus hold %d championships; skipped",
                                        kChampionshipCount + 1, iCount, kChampionshipCount).GetText());
    }
}

void CAppMenuData::LoadColorTable() {
    // Clearing first keeps a repeated Reset from appending a second copy of the table.
    ClearColorTable();
    const VeskString kPath = CVeskSgApplication::DataPath("ini", "MenuColorTable.ini");
    // Not held, and never saved: the cache keeps the file for later readers.
    CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(kPath);
    if (!pkFile) return;
    for (int i = 0; i < pkFile->GetSectionCount(); ++i) {
        const CVeskIniSection* pkSection = pkFile->GetSection(i);
        // Sections lacking From or To are skipped; every other section adds one entry, in file
        // order.
        if (!pkSection->FindEntry("From") || !pkSection->FindEntry("To")) continue;
        auto* pkEntry = new CAppMenuDataColorTable;
        ParseColor(pkSection->GetString("From", "").GetText(), pkEntry->m_afFromColor);
        ParseColor(pkSection->GetString("To", "").GetText(), pkEntry->m_afToColor);
        m_kColorTables.Add(pkEntry);
    }
}

void CAppMenuData::ClearColorTable() {
    for (int i = 0; i < m_kColorTables.GetCount(); ++i) delete m_kColorTables[i];
    m_kColorTables.Clear(true);
}

void CAppMenuData::Unload() {
    // Track images and car assets are left loaded; they have their own unload calls.
    for (CAppMenuDataChampionship& kChampionship : m_akChampionships) kChampionship.Unload();
    ClearColorTable();
}

void CAppMenuData::LoadTrackImages(const CAppFixedDatabase& kDatabase) {
    const CFixedTable* pkTable = kDatabase.GetTrackTable();
    if (!pkTable) return;
    // Always tries Ids 1 to 18, whatever the record count. A missing Id leaves its slot's image as
    // it was.
    for (int iId = 1; iId <= kTrackCount; ++iId) {
        CVeskRCPtr<CFixedRecord> spRecord;
        pkTable->GetRecordById(spRecord, iId);
        if (spRecord.IsValid()) m_akTracks[iId - 1].Load(*spRecord);
    }
}

void CAppMenuData::UnloadTrackImages() {
    for (CAppMenuDataTrack& kTrack : m_akTracks) kTrack.m_spImage = nullptr;
}

void CAppMenuData::LoadCarImages(const CAppFixedDatabase& kDatabase) {
    const CFixedTable* pkTable = kDatabase.GetCarsTable();
    if (!pkTable) return;
    const int iCount = pkTable->GetRecordCount();
    // Capped at 28 like the championships at four; a record that is not a car record is skipped
    // without a log.
    for (int iId = 1; iId <= iCount && iId <= kVehicleCount; ++iId) {
        CVeskRCPtr<CFixedRecord> spRecord;
        pkTable->GetRecordById(spRecord, iId);
        const auto* pkCar = dynamic_cast<const CFDCars*>(spRecord.Get());
        if (pkCar) m_akVehicleColors[iId - 1].Load(*pkCar);
    }
    if (iCount > kVehicleCount) {
        VeskErrorLog(VeskString::Format("Cars %d to %d: the menus hold %d cars; no menu assets", kVehicleCount + 1,
                                        iCount, kVehicleCount).GetText());
    }
}

void CAppMenuData::UnloadCarImages(const CAppFixedDatabase& kDatabase) {
    const CFixedTable* pkTable = kDatabase.GetCarsTable();
    const int iCount = pkTable ? pkTable->GetRecordCount() : 0;
    // Only slots up to the table's record count are visited, and only loaded ones are unloaded.
    // With no car table nothing is freed.
    for (int i = 0; i < iCount && i < kVehicleCount; ++i) {
        if (m_akVehicleColors[i].m_bLoaded) m_akVehicleColors[i].Unload();
    }
}
