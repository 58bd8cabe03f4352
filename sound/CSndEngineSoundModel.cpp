/*
 * Reads a car's engine-sound file into per-layer gear curves and drives one sound source per layer
 * from gear and engine speed. Load reads the "general" section (gear count, speed ranges, layer
 * count), then each "Layer%d" section with its "Layer%d_Gear%d" sections. Until a load succeeds,
 * reads also make the layers' sources; later loads reread the curves and keep those sources. Start
 * begins every enabled layer at volume 0, and each Update maps the engine speed to a percentage of
 * the gear's range and sets volume and pitch from that gear's curves. Any failure stops reading at
 * once and leaves its text in CSndState, where GetLastError finds it and Load logs it.
 */
#include "sound/CSndEngineSoundModel.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "sound/CSndEngineSoundLayer.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndState.h"

namespace {

constexpr const char* kGeneralSection = "general";
// Items of a list value are split at each comma and handed on exactly as they stand, spaces
// included.
constexpr char kListSeparator = ',';

// Lets the compiler check each format string against its arguments.
bool Fail(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

// Records the formatted text as the last engine-sound error and returns false, so every reader can
// end with return Fail(...).
bool Fail(const char* pcFormat, ...) {
    va_list kArgs;
    va_start(kArgs, pcFormat);
    CSndState::Get().m_kEngineSoundError = VeskString::FormatV(pcFormat, kArgs);
    va_end(kArgs);
    return false;
}

bool FailSection(const VeskString& kSection, const VeskString& kIniPath) {
    return Fail("Could not find section %s in file %s", kSection.GetText(), kIniPath.GetText());
}

// Every key of the file is required: nothing is defaulted and nothing is written back.
bool ReadModelSetting(const CVeskIniSection* pkSection, const VeskString& kSectionName, const char* pcKey, VeskString& rkValue) {
    const VeskString* pkEntry = pkSection->FindEntry(pcKey);
    if (!pkEntry) return Fail("Could not find setting %s in section %s", pcKey, kSectionName.GetText());
    rkValue = VeskIniEntryValue(*pkEntry);
    return true;
}

// A count of the file: a whole number within int, not text that atoi would read as 0.
bool ReadModelCount(const CVeskIniSection* pkSection, const VeskString& kSectionName, const char* pcKey, int& riCount) {
    VeskString kText;
    if (!ReadModelSetting(pkSection, kSectionName, pcKey, kText)) return false;
    if (!VeskTextToInt(kText.GetText(), riCount)) {
        return Fail("Setting %s in section %s is not a whole number (%s)", pcKey, kSectionName.GetText(), kText.GetText());
    }
    return true;
}

// A list whose items must number iCount, each a whole number; the text of a failure names the
// list. The items are taken in one walk over the text, however long the list.
bool ReadList(const CVeskIniSection* pkSection, const VeskString& kSectionName, const char* pcKey, int iCount,
              const char* pcCountFormat, std::vector<int32_t>& rkItems) {
    VeskString kValue;
    if (!ReadModelSetting(pkSection, kSectionName, pcKey, kValue)) return false;
    // The length is checked before any item is parsed, so a list of the wrong length reports its
    // length rather than a bad item; the format gets the found count first, then the wanted one.
    const int iItems = VeskListItemCount(kValue.GetText(), kListSeparator);
    if (iItems != iCount) return Fail(pcCountFormat, iItems, iCount);
    // The vector is reused for the X and Y lists of every curve, so it is emptied first; after a
    // failure it may hold the items read so far.
    rkItems.clear();
    rkItems.reserve(static_cast<size_t>(iItems));
    // Example: "0,50,100" yields "0" and "50" while a comma follows, then "100" with no comma
    // left, and the walk ends once that last item is stored.
    for (const char* pcItem = kValue.GetText();;) {
        const char* pcEnd = std::strchr(pcItem, kListSeparator);
        const std::string kItem = pcEnd ? std::string(pcItem, pcEnd) : std::string(pcItem);
        int iItem = 0;
        if (!VeskTextToInt(kItem.c_str(), iItem)) {
            return Fail("Setting %s in section %s holds \"%s\", which is not a whole number", pcKey, kSectionName.GetText(),
                        kItem.c_str());
        }
        rkItems.push_back(iItem);
        if (!pcEnd) break;
        pcItem = pcEnd + 1;
    }
    return true;
}

// Copies the parsed items into a model array; false when the array cannot grow, leaving only the
// items added so far, which ReadGeneral then clears.
bool FillList(CVeskArray<int32_t>& rkOut, const std::vector<int32_t>& kItems) {
    rkOut.Clear(true);
    for (const int32_t iItem : kItems) {
        if (!rkOut.Add(iItem)) return false;
    }
    return true;
}

}  // namespace

// Layers are owned as raw pointers; each layer's destructor deletes its gear settings and lets go
// of its source reference.
CSndEngineSoundModel::~CSndEngineSoundModel() {
    for (int i = 0; i < m_kLayers.GetCount(); ++i) delete m_kLayers[i];
    m_kLayers.Clear(true);
}

// The text Fail last stored in CSndState; a successful load does not clear it, so it only means
// something right after a false return.
const VeskString& CSndEngineSoundModel::GetLastError() { return CSndState::Get().m_kEngineSoundError; }

// On false the model may be partly updated, while m_bLoaded keeps its previous value.
bool CSndEngineSoundModel::Load(const VeskString& kIniPath, bool b2D, CSndListenerId kListener) {
    if (ReadFile(kIniPath, b2D, kListener)) return true;
    // The callers go on without the engine sound: the log is where a damaged file shows. Not every
    // text names the file.
    VeskErrorLog(VeskString::Format("CSndEngineSoundModel: %s: %s", kIniPath.GetText(), GetLastError().GetText()).GetText());
    return false;
}

bool CSndEngineSoundModel::ReadFile(const VeskString& kIniPath, bool b2D, CSndListenerId kListener) {
    // Set before anything can fail, so even a failed reload changes m_b2D, which SetPosition and
    // SetVelocity read on a loaded model.
    m_b2D = b2D;
    // A loaded model reads the file from disk again; a file someone else still holds stays theirs.
    if (m_bLoaded) CVeskIniFileSystem::GetDefault()->Unload(kIniPath);
    CVeskRCPtr<CVeskIniFile> spIni;
    // spIni holds the file for the length of this read.
    CVeskIniFileSystem::OpenRef(spIni, kIniPath.GetText());
    // A file with no sections is treated the same as a missing one.
    if (!spIni.Get() || spIni->GetSectionCount() == 0) {
        return Fail("Ini file %s could not be found (or the file is empty)!", kIniPath.GetText());
    }
    // The general section comes first because it sets m_iGearCount and m_iLayerCount, which the
    // layer loop and ReadLayer depend on.
    if (!ReadGeneral(spIni.Get(), kIniPath)) return false;
    for (int i = 0; i < m_iLayerCount; ++i) {
        // Layers are made once; a load that failed before the model was loaded left the layers
        // it made for the next attempt to read again.
        if (i >= m_kLayers.GetCount()) {
            CSndEngineSoundLayer* pkLayer = new CSndEngineSoundLayer;
            if (!m_kLayers.Add(pkLayer)) {
                delete pkLayer;
                return Fail("Could not make layer %d of file %s", i, kIniPath.GetText());
            }
        }
        // The first failing layer ends the load; layers before it keep what they read.
        if (!ReadLayer(spIni.Get(), kIniPath, i, kListener)) return false;
    }
    m_bLoaded = true;
    return true;
}

// Reads NrGears, MinRPMRanges, MaxRPMRanges and NrLayers in that order; NrGears=2 needs two items
// in each range list, such as "800,1500" and "4000,6000".
bool CSndEngineSoundModel::ReadGeneral(CVeskIniFile* pkIni, const VeskString& kIniPath) {
    const VeskString kSection(kGeneralSection);
    const CVeskIniSection* pkSection = pkIni->FindSection(kGeneralSection);
    if (!pkSection) return FailSection(kSection, kIniPath);
    std::vector<int32_t> kMin, kMax;
    int iGears = 0;
    int iLayers = 0;
    if (!ReadModelCount(pkSection, kSection, "NrGears", iGears)) return false;
    if (!ReadList(pkSection, kSection, "MinRPMRanges", iGears, "Number of minrpmrange settings (%d) differ from nrGears (%d)", kMin)) {
        return false;
    }
    if (!ReadList(pkSection, kSection, "MaxRPMRanges", iGears, "Number of maxrpmrange settings (%d) differ from nrGears (%d)", kMax)) {
        return false;
    }
    if (!ReadModelCount(pkSection, kSection, "NrLayers", iLayers)) return false;
    // The layers and their sources are made at the first load only; more of them later would
    // have nowhere to go.
    if (m_bLoaded && iLayers > m_kLayers.GetCount()) {
        return Fail("Number of layers (%d) differs from the first load (%d)", iLayers, m_kLayers.GetCount());
    }
    // The section is taken whole or not at all, so that the gear count always matches the speed
    // ranges that Update reads.
    m_iGearCount = iGears;
    m_iLayerCount = iLayers;
    if (!FillList(m_kMinSpeeds, kMin) || !FillList(m_kMaxSpeeds, kMax)) {
        m_kMinSpeeds.Clear(true);
        m_kMaxSpeeds.Clear(true);
        // With no gears, GetPercentage gives 0 and Update does nothing until a good load.
        m_iGearCount = 0;
        return Fail("Could not keep the %d speed ranges of file %s", iGears, kIniPath.GetText());
    }
    return true;
}

// Reads one layer: its names and flag, then every gear's curves, then makes or updates its source.
bool CSndEngineSoundModel::ReadLayer(CVeskIniFile* pkIni, const VeskString& kIniPath, int iLayer, CSndListenerId kListener) {
    CSndEngineSoundLayer* pkLayer = m_kLayers[iLayer];
    const VeskString kSection = VeskString::Format("Layer%d", iLayer);
    const CVeskIniSection* pkSection = pkIni->FindSection(kSection.GetText());
    if (!pkSection) return FailSection(kSection, kIniPath);
    pkLayer->m_bFilterMode = false;
    VeskString kEnabled;
    if (!ReadModelSetting(pkSection, kSection, "SoundNamePCM", pkLayer->m_kSoundNamePCM)) return false;
    if (!ReadModelSetting(pkSection, kSection, "SoundNameVAG", pkLayer->m_kSoundNameVAG)) return false;
    if (!ReadModelSetting(pkSection, kSection, "Enabled", kEnabled)) return false;
    pkLayer->m_bEnabled = kEnabled.ToBool();

    // All gear settings are dropped first, so a reload rebuilds the curves rather than adding
    // points to old ones; a failure part-way leaves only the gears read so far.
    pkLayer->ClearGearSettings();
    std::vector<int32_t> kX, kY;
    for (int iGear = 0; iGear < m_iGearCount; ++iGear) {
        // Settings are added before the section is looked up, so a missing gear section still
        // leaves an empty entry for that gear.
        CSndEngineGearSettings* pkSettings = pkLayer->AddGearSettings();
        const VeskString kGearSection = VeskString::Format("Layer%d_Gear%d", iLayer, iGear);
        if (!pkSettings) return Fail("Could not keep section %s of file %s", kGearSection.GetText(), kIniPath.GetText());
        const CVeskIniSection* pkGear = pkIni->FindSection(kGearSection.GetText());
        if (!pkGear) return FailSection(kGearSection, kIniPath);
        for (int iCurve = 0; iCurve < CSndEngineGearSettings::CURVE_COUNT; ++iCurve) {
            const char* pcCurve = CSndEngineGearSettings::GetCurveName(iCurve);
            // For PitchUp the keys are NrPitchUpCtrlPoints, XPitchUpCtrlPoints and
            // YPitchUpCtrlPoints.
            const VeskString kNrKey = VeskString::Format("Nr%sCtrlPoints", pcCurve);
            const VeskString kXKey = VeskString::Format("X%sCtrlPoints", pcCurve);
            const VeskString kYKey = VeskString::Format("Y%sCtrlPoints", pcCurve);
            int iPoints = 0;
            if (!ReadModelCount(pkGear, kGearSection, kNrKey.GetText(), iPoints)) return false;
            // Both lists must have exactly iPoints items, which keeps k below inside kX and kY.
            if (!ReadList(pkGear, kGearSection, kXKey.GetText(), iPoints, "Number of XCtrl points (%d) differ from needed ctrl points (%d)", kX)) {
                return false;
            }
            if (!ReadList(pkGear, kGearSection, kYKey.GetText(), iPoints, "Number of YCtrl points (%d) differ from needed ctrl points (%d)", kY)) {
                return false;
            }
            CSndControlCurve& rkCurve = pkSettings->GetCurve(iCurve);
            // Points go in pair by pair in file order: X "0,100" with Y "20,80" gives (0,20) and
            // (100,80).
            for (int k = 0; k < iPoints; ++k) {
                if (!rkCurve.AddPoint(kX[static_cast<size_t>(k)], kY[static_cast<size_t>(k)])) {
                    return Fail("Could not keep the points of %s in section %s", pcCurve, kGearSection.GetText());
                }
            }
        }
    }

    // Until a load succeeds, a layer without a source tries to get one on each read; once loaded,
    // sources are neither made nor replaced.
    if (!m_bLoaded) {
        if (!pkLayer->GetSource()) {
            // The sound type comes from SoundNameVAG; a 2D model makes 2D sources on listener 0, a
            // 3D one binds kListener. CreateSource can give null, and every use of GetSource
            // checks for it.
            pkLayer->m_spSource = GetSndEngine()->CreateSource(pkLayer->m_kSoundNameVAG, !m_b2D, m_b2D ? CSndListenerId(0) : kListener);
        }
    } else if (CSndSource* pkSource = pkLayer->GetSource()) {
        // On reload a layer switched off stops at once, and a started layer switched back on
        // resumes; a layer never started waits for Start.
        if (!pkLayer->m_bEnabled) {
            pkSource->Stop();
        } else if (pkLayer->m_bStarted && !pkSource->IsPlaying()) {
            Resume(pkLayer);
        }
    }
    return true;
}

// Volume 0 before playing keeps the sound silent until the next Update applies the curves.
void CSndEngineSoundModel::Resume(CSndEngineSoundLayer* pkLayer) {
    CSndSource* pkSource = pkLayer->GetSource();
    pkSource->SetVolume(0.0f);
    pkSource->Play(true);
}

void CSndEngineSoundModel::Start() {
    // Does nothing before a successful load.
    if (!m_bLoaded) return;
    for (int i = 0; i < m_kLayers.GetCount(); ++i) {
        CSndEngineSoundLayer* pkLayer = m_kLayers[i];
        if (!pkLayer->GetSource()) continue;
        if (pkLayer->m_bEnabled) Resume(pkLayer);
        // Marked started even when disabled, so a later reload or SetEnabled that enables it
        // resumes it; layers without a source are never marked.
        pkLayer->m_bStarted = true;
    }
}

// Maps engine speed into the gear's range as 0 to 100: with 1000 to 3000, speed 2500 gives
// 1500*100/2000 = 75, 500 gives -25 clamped to 0, 4000 gives 150 clamped to 100.
int CSndEngineSoundModel::GetPercentage(int iGear, int iEngineSpeed) const {
    // Bounded by both range lists so no index passes their ends; gear 7 of 5 uses gear 4, gear -1
    // uses gear 0.
    const int iGears = std::min({m_iGearCount, m_kMinSpeeds.GetCount(), m_kMaxSpeeds.GetCount()});
    if (iGears <= 0) return 0;
    iGear = std::clamp(iGear, 0, iGears - 1);
    const int64_t lMin = m_kMinSpeeds[iGear];
    const int64_t lMax = m_kMaxSpeeds[iGear];
    // A range of no width has no inside: below it is 0 %, from it on 100 %.
    if (lMax == lMin) return iEngineSpeed >= lMin ? 100 : 0;
    // 64-bit arithmetic keeps (speed - min) * 100 from overflowing; division truncates, so 2999 in
    // 1000..3000 gives 99.
    const int64_t lPercent = (int64_t(iEngineSpeed) - lMin) * 100 / (lMax - lMin);
    return static_cast<int>(std::clamp<int64_t>(lPercent, 0, 100));
}

// Each enabled layer with a source and settings for the gear takes volume and pitch from that
// gear's curves at the speed percentage; bUp picks the Up or Down curves.
void CSndEngineSoundModel::Update(int iGear, int iEngineSpeed, bool bUp) {
    if (!m_bLoaded) return;
    // The same bound and clamping as GetPercentage, so the percentage and the curves read belong
    // to the same gear.
    const int iGears = std::min({m_iGearCount, m_kMinSpeeds.GetCount(), m_kMaxSpeeds.GetCount()});
    if (iGears <= 0) return;
    iGear = std::clamp(iGear, 0, iGears - 1);
    const int iPercent = GetPercentage(iGear, iEngineSpeed);
    for (int i = 0; i < m_kLayers.GetCount(); ++i) {
        CSndEngineSoundLayer* pkLayer = m_kLayers[i];
        CSndSource* pkSource = pkLayer->GetSource();
        // A reload that failed part-way can leave a layer with fewer gears than the model.
        const CSndEngineGearSettings* pkSettings = pkLayer->GetGearSettings(iGear);
        if (!pkLayer->m_bEnabled || !pkSource || !pkSettings) continue;
        const int64_t lVolume = pkSettings->GetVolumeCurve(bUp).GetValue(iPercent);
        // The pitch curve gives an offset in percent added to 100, and both values are divided by
        // 100: volume 80 gives 0.8, pitch 20 gives 1.2, pitch -50 gives 0.5.
        const int64_t lPitch = int64_t(pkSettings->GetPitchCurve(bUp).GetValue(iPercent)) + 100;
        pkSource->SetVolume(static_cast<float>(lVolume) * 0.01f);
        pkSource->SetPitch(static_cast<float>(lPitch) * 0.01f);
    }
    m_iPreviousPercentage = iPercent;
}

// Switches the whole model without touching the layers' own Enabled flags: off stops every source,
// on resumes only layers that are started, enabled and not already playing.
void CSndEngineSoundModel::SetEnabled(bool bEnabled) {
    if (!m_bLoaded) return;
    for (int i = 0; i < m_kLayers.GetCount(); ++i) {
        CSndEngineSoundLayer* pkLayer = m_kLayers[i];
        CSndSource* pkSource = pkLayer->GetSource();
        if (!pkSource) continue;
        if (!bEnabled) {
            pkSource->Stop();
        } else if (pkLayer->m_bStarted && pkLayer->m_bEnabled && !pkSource->IsPlaying()) {
            Resume(pkLayer);
        }
    }
}

void CSndEngineSoundModel::SetPosition(const SgPoint3& kPosition) {
    // A 2D model takes no position; a 3D model passes it to every layer's source, disabled layers
    // included.
    if (!m_bLoaded || m_b2D) return;
    for (int i = 0; i < m_kLayers.GetCount(); ++i) {
        if (CSndSource* pkSource = m_kLayers[i]->GetSource()) pkSource->SetPosition(kPosition);
    }
}

void CSndEngineSoundModel::SetVelocity(const SgPoint3& kVelocity) {
    // Same rules as SetPosition, for the velocity.
    if (!m_bLoaded || m_b2D) return;
    for (int i = 0; i < m_kLayers.GetCount(); ++i) {
        if (CSndSource* pkSource = m_kLayers[i]->GetSource()) pkSource->SetVelocity(kVelocity);
    }
}
