/*
 * Builds and runs the screen shown while a race loads. CLoadingScreen makes a menu level of its
 * own, registers the window type, loads the scene and creates its one window at once; the load
 * code then calls Advance for each step and Update and Render each frame. The window binds its
 * seven named fields to the scene's controls, fills its labels from the run settings and league
 * data when its "Show" event fires, and on each update moves the slider to the progress fraction
 * that Advance set. Release drops the window handle before the level.
 */
#include "game/race/CLoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/race/CAppRaceResultsState.h"
#include "menu/CVeskMenuStateCreateWindow.h"
#include "menus/MenuText.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Language text numbers of the loading screen.
constexpr int32_t kTextLaps = 2028;
// Indexed by the league's play mode 0 to 3; FillLabels checks the range before indexing.
constexpr int32_t kTextSingleEventByPlayMode[4] = {2025, 2026, 2027, 2037};
constexpr int32_t kTextPursuit = 2032;
constexpr int32_t kTextChampionship = 3046;
constexpr int32_t kTextRaceOfRaces = 3047;
constexpr int32_t kTextTrack = 3074;
constexpr int32_t kTextDifficulty = 3060;
constexpr int32_t kTextFirstDifficulty = 3015;
constexpr int32_t kTextTarget = 3061;
constexpr int32_t kTextTargetTime = 3062;
constexpr int32_t kTextFirstTarget = 3063;
constexpr int32_t kTextTimeLimit = 3075;

// The language text with its blanks filled by the arguments.
VeskString FillIn(int32_t iTextId, const std::vector<VeskString>& kArguments) {
    return FillLanguageText(GetLanguageText(iTextId), kArguments);
}

// The text, one space, then the value: the laps text with value "3" reads as that text followed by
// " 3".
VeskString TextThenValue(int32_t iTextId, const VeskString& kValue) { return GetLanguageText(iTextId) + " " + kValue; }

void SetLabel(CVeskMenuControlLabel* pkLabel, const VeskString& kText) { SetLabelText(pkLabel, kText); }

void ShowProgressSlider(CVeskMenuWindow* pkWindow) {
    // The cast holds because these handlers are bound only by CLoadingScreenWindow::BindEvents.
    auto* pkLoading = static_cast<CLoadingScreenWindow*>(pkWindow);
    // A scene without a slider field leaves the event without effect.
    if (CVeskMenuControlSlider* pkSlider = pkLoading->GetSlider()) pkLoading->ShowControl(pkSlider);
}

void FillLabelsOnShow(CVeskMenuWindow* pkWindow) { static_cast<CLoadingScreenWindow*>(pkWindow)->FillLabels(); }

// Bound to "Hide" so that event has a handler which does nothing.
void Ignore(CVeskMenuWindow*) {}

// The application's game time; without the game's application time 0 and the framework's. The
// level the frame is for, as the menu states give theirs: without it the level takes every frame
// for its first and updates none of the window's controls again (the bar's knob stood still).
CVeskGameFrameInfo GameTimeInfo(CVeskGameLevel* pkLevel = nullptr) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkLevel = pkLevel;
    // The framework application is set first, so it is there even when the game's application is
    // missing.
    kInfo.m_pkApplication = CVeskSgApplication::GetVeskApplication();
    if (CApplication* pkApplication = GetApplication()) {
        const CAppGameTime* pkTime = pkApplication->GetGameTime(false);
        kInfo.m_fTime = pkTime->m_fCurrentTime;
        kInfo.m_fFrameStep = pkTime->m_fFrameTime;
    }
    return kInfo;
}

}  // namespace

CLoadingScreenWindowType::~CLoadingScreenWindowType() = default;

CVeskMenuWindow* CLoadingScreenWindowType::CreateWindow() { return new CLoadingScreenWindow(VeskString(TYPE_NAME), this); }

CVeskMenuControl* CLoadingScreenWindowType::CreateControl(const VeskString& kName) {
    // Both creators make a CLoadingScreenWindow; CreateWindow names it after the type,
    // CreateControl uses the given name.
    return new CLoadingScreenWindow(kName, this);
}

CLoadingScreenWindow::CLoadingScreenWindow(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuWindow(kName, pkType) {
    // Fields are named in Field order, so a field's index matches its enum value; adding them lets
    // the builder bind the scene's control of the same name.
    for (int i = 0; i < FIELD_COUNT; ++i) {
        m_akFields[i].SetName(VeskString(kFieldNames[i]));
        AddField(&m_akFields[i]);
    }
}

CLoadingScreenWindow::~CLoadingScreenWindow() = default;

CVeskMenuControl* CLoadingScreenWindow::GetField(int iField) const {
    // An index outside 0..FIELD_COUNT-1 gives null.
    return iField >= 0 && iField < FIELD_COUNT ? m_akFields[iField].GetControl() : nullptr;
}

void CLoadingScreenWindow::BindEvents() {
    BindEvent("Show", FillLabelsOnShow);
    BindEvent("ShowProgress", ShowProgressSlider);
    BindEvent("Hide", Ignore);
}

CVeskMenuControlLabel* CLoadingScreenWindow::GetLabel(Field eField) const {
    // The slider field and any index past the fields give null; dynamic_cast also gives null when
    // the control bound there is not a label.
    if (eField >= GetFieldCount() || eField == SLD_PROGRESS) return nullptr;
    return dynamic_cast<CVeskMenuControlLabel*>(GetField(eField));
}

CVeskMenuControlSlider* CLoadingScreenWindow::GetSlider() const {
    return SLD_PROGRESS < GetFieldCount() ? dynamic_cast<CVeskMenuControlSlider*>(GetField(SLD_PROGRESS)) : nullptr;
}

void CLoadingScreenWindow::UpdateWindow(const CVeskGameFrameInfo&) {
    CVeskMenuControlSlider* pkSlider = GetSlider();
    if (!pkSlider) return;
    // The slider's value is its maximum scaled by the progress and rounded: maximum 100 at
    // progress 0.375 gives lround(37.5) = 38.
    const int iValue = static_cast<int>(std::lround(static_cast<float>(pkSlider->GetMaximum()) * m_fProgress));
    // The value is set only when it changes.
    if (iValue != pkSlider->GetValue()) pkSlider->SetValue(iValue);
}

void CLoadingScreenWindow::ShowControl(CVeskMenuControl* pkControl) {
    // No menu state opens this window: built, it is created hidden like every control, and only
    // the window itself can uncover it for its camera to draw.
    if (!pkControl) Show();
    CVeskMenuWindow::ShowControl(pkControl);
}

void CLoadingScreenWindow::FillLabels() {
    CAppDataManager& kData = CAppDataManager::Get();
    const CGameRunSettings* pkRun = kData.GetRunSettings();
    // In a demo run the title, championship, race, track and info labels are hidden; the loading
    // label is left as it is.
    if (pkRun && pkRun->m_byDemoRun != 0) {
        for (Field eField : {LBL_LOAD_TITLE, LBL_CHAMPIONSHIP, LBL_RACE, LBL_TRACK, LBL_INFO}) {
            if (CVeskMenuControlLabel* pkLabel = GetLabel(eField)) pkLabel->Show(false);
        }
        return;
    }
    const CAppLeagueData& kLeague = kData.GetLeagueData();
    const CAppRaceResultsState& kTables = CAppRaceResultsState::Get();
    // Formatted once; play modes 1 and 3 use it, as target time and as time limit.
    const VeskString kTargetTime = FormatLapTime(kLeague.m_fTargetTime);
    // Run mode 0: without run settings the laps read 0 and the track is asked for id -1.
    if (kLeague.m_iRunMode == 0) {
        SetLabel(GetLabel(LBL_RACE), TextThenValue(kTextLaps, FormatNumber(pkRun ? pkRun->m_iLapCount : 0)));
        SetLabel(GetLabel(LBL_TRACK), kTables.TrackName(pkRun ? pkRun->m_iTrackId : -1));
        if (kLeague.m_iPlayMode >= 0 && kLeague.m_iPlayMode < 4)
            SetLabel(GetLabel(LBL_CHAMPIONSHIP), GetLanguageText(kTextSingleEventByPlayMode[kLeague.m_iPlayMode]));
        if (kLeague.m_iPlayMode == 1) SetLabel(GetLabel(LBL_INFO), TextThenValue(kTextTargetTime, kTargetTime));
        // Play mode 3 overwrites the laps text already set in the race label.
        if (kLeague.m_iPlayMode == 3) {
            SetLabel(GetLabel(LBL_RACE), GetLanguageText(kTextPursuit));
            SetLabel(GetLabel(LBL_INFO), TextThenValue(kTextTimeLimit, kTargetTime));
        }
        return;
    }
    // Run modes other than 0 and 1 leave every label as the scene made it.
    if (kLeague.m_iRunMode != 1) return;
    SetLabel(GetLabel(LBL_CHAMPIONSHIP),
             FillIn(kTextChampionship, {kTables.ChampionshipName(), FormatNumber(kTables.ChampionshipNumber())}));
    // A current race outside the league's races gives track id -1.
    const bool bHasRace = kLeague.m_iCurrentRace >= 0 && kLeague.m_iCurrentRace < kLeague.GetRaceCount();
    const int32_t iTrackId = bHasRace ? kLeague.GetRace(kLeague.m_iCurrentRace)->m_iTrackId : -1;
    SetLabel(GetLabel(LBL_TRACK), FillIn(kTextTrack, {kTables.TrackName(iTrackId)}));
    // The race index counts from 0 and is shown from 1: index 2 of 5 races fills in "3" and "5".
    SetLabel(GetLabel(LBL_RACE),
             FillIn(kTextRaceOfRaces, {FormatNumber(kLeague.m_iCurrentRace + 1), FormatNumber(kLeague.GetRaceCount())}));
    switch (kLeague.m_iPlayMode) {
        case 0: {
            // The difficulty is the first racer's skill; with no racers it is 0, which shows "
            // --".
            const int32_t iDifficulty = kLeague.GetRacerCount() > 0 ? kLeague.GetRacer(0)->GetSkill() : 0;
            VeskString kInfo = GetLanguageText(kTextDifficulty) + " ";
            // Skills 1 to 4 pick consecutive texts from kTextFirstDifficulty: skill 3 picks
            // kTextFirstDifficulty + 2.
            kInfo += iDifficulty >= 1 && iDifficulty <= 4 ? GetLanguageText(kTextFirstDifficulty + iDifficulty - 1)
                                                          : VeskString(" --");
            kInfo += GetLanguageText(kTextTarget);
            kInfo += " ";
            // The target rank is the selected league's, by which the league windows judge the race.
            const CAppMenuDataLeague* pkSelected = kData.GetMenuData().GetSelectedLeague();
            const int32_t iTarget = pkSelected ? pkSelected->m_byTarget : 0;
            // A target outside 1 to 4 adds nothing after the target text.
            if (iTarget >= 1 && iTarget <= 4) kInfo += GetLanguageText(kTextFirstTarget + iTarget - 1);
            SetLabel(GetLabel(LBL_INFO), kInfo);
            break;
        }
        case 1: SetLabel(GetLabel(LBL_INFO), TextThenValue(kTextTargetTime, kTargetTime)); break;
        case 3:
            SetLabel(GetLabel(LBL_RACE), GetLanguageText(kTextPursuit));
            SetLabel(GetLabel(LBL_INFO), TextThenValue(kTextTimeLimit, kTargetTime));
            break;
        // Play mode 2 and any other mode leave the info label unchanged.
        default: break;
    }
}

CLoadingScreen::CLoadingScreen() = default;

CLoadingScreen::~CLoadingScreen() { Release(); }

void CLoadingScreen::Start(int iTotal) {
    // Starting again first drops any earlier level and window; the step count starts over at 0.
    Release();
    m_iTotal = iTotal;
    m_iCurrent = 0;
    const CVeskGameFrameInfo kInfo = GameTimeInfo();
    m_spLevel = new CVeskMenuLevel;
    m_spLevel->RegisterControlTypes();
    auto* pkType = new CLoadingScreenWindowType;
    // Only a registered type passes to the level; a refused one is deleted here.
    if (!m_spLevel->RegisterObjectType(pkType)) delete pkType;
    // Types are initialized and fonts loaded before the scene, in that order.
    m_spLevel->InitializeTypes(kInfo);
    m_spLevel->LoadFonts(kInfo);
    const VeskString kPath = CVeskSgApplication::DataPath("Menu", kSceneFile);
    // Without the scene the level is released: HasLevel answers false, Update and Render do
    // nothing, and Advance only counts because the window handle is already empty.
    if (!m_spLevel->LoadScene(kPath.GetText())) {
        m_spLevel.Release();
        return;
    }
    m_spLevel->FinishCreation(kInfo);
    auto* pkWindowType = static_cast<CVeskMenuWindowType*>(m_spLevel->FindObjectType(VeskString(CLoadingScreenWindowType::TYPE_NAME)));
    CVeskMenuWindow* pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(pkWindowType, kInfo, m_spLevel.Get());
    // Without a window the level is kept, so the scene still renders but Advance moves no bar.
    if (!pkWindow) return;
    // The level updates the window; the builder made its controls (the progress slider among
    // them) and bound their fields, its events are bound and it shows itself.
    m_spLevel->AddWindow(pkWindow);
    pkWindow->Create(m_spLevel.Get());
    // Kept as a handle, so GetWindow reads null once the window is gone.
    m_kWindow = CVeskObjectRef(pkWindow);
}

CLoadingScreenWindow* CLoadingScreen::GetWindow() const { return static_cast<CLoadingScreenWindow*>(m_kWindow.Get()); }

void CLoadingScreen::Advance() {
    // The step stops at the total; with total 8, three calls give progress 3/8 = 0.375, and a
    // total of 0 always gives 0.
    m_iCurrent = std::min(m_iCurrent + 1, m_iTotal);
    const float fProgress = m_iTotal > 0 ? static_cast<float>(m_iCurrent) / static_cast<float>(m_iTotal) : 0.0f;
    if (CLoadingScreenWindow* pkWindow = GetWindow()) pkWindow->SetProgress(std::clamp(fProgress, 0.0f, 1.0f));
}

void CLoadingScreen::Update() {
    if (!m_spLevel.IsValid()) return;
    m_spLevel->Update(GameTimeInfo(m_spLevel.Get()));
}

void CLoadingScreen::Render(int iPass) {
    // Only pass 0 draws the screen.
    if (iPass != 0 || !m_spLevel.IsValid()) return;
    m_spLevel->Render(GameTimeInfo(m_spLevel.Get()), iPass);
}

void CLoadingScreen::Release() {
    // The window handle is cleared before the level that holds the window is let go.
    m_kWindow = CVeskObjectRef();
    m_spLevel.Release();
}
