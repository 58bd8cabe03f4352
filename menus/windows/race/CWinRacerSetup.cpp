/*
 * Sets up the quick race's racer options from the saved quick-race data. Opening sets the laps
 * item, then looks up the saved player and play mode in a table that gives each carousel its
 * visibility and either its stored value or item 0. Select reads the carousels back into the saved
 * data and closes with the accept result; back goes through the shared quick-race back step.
 */
#include "menus/windows/race/CWinRacerSetup.h"

#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/windows/race/QuickRaceWindows.h"

namespace {
// What one carousel does in one mode: shown or hidden, and its item the stored value or 0.
struct RacerOptionSetup {
    bool bVisible;
    bool bStored;
};
constexpr RacerOptionSetup kShownStored{true, true};
constexpr RacerOptionSetup kShownZero{true, false};
constexpr RacerOptionSetup kHiddenStored{false, true};
constexpr RacerOptionSetup kHiddenZero{false, false};

// One row per pair of player mode and play mode. akOptions is indexed by the same field number as
// GetCarousel, so its order must match the Field enum.
struct RacerModeSetup {
    int32_t iPlayerMode;
    int32_t iPlayMode;
    // By field: laps, difficulty, damage, traffic, police, ghost car, catch-up.
    RacerOptionSetup akOptions[CWinRacerSetup::FIELD_COUNT];
};
// The police option is shown in no mode.
constexpr RacerModeSetup kRacerModeSetups[] = {
    {0, 0, {kShownStored, kHiddenStored, kShownStored, kShownStored, kHiddenZero, kHiddenZero, kHiddenZero}},
    {0, 1, {kShownStored, kHiddenStored, kHiddenZero, kShownStored, kHiddenZero, kShownStored, kHiddenZero}},
    {0, 3, {kHiddenStored, kShownStored, kHiddenZero, kShownZero, kHiddenZero, kHiddenZero, kHiddenStored}},
    {1, 2, {kShownStored, kHiddenStored, kShownStored, kHiddenZero, kHiddenZero, kHiddenZero, kShownStored}},
    {1, 3, {kHiddenStored, kShownStored, kHiddenZero, kHiddenZero, kHiddenZero, kHiddenZero, kHiddenStored}},
};

// Item 1 of an on/off carousel means on; any other item reads as off.
constexpr int32_t kRacerOptionOn = 1;
}  // namespace

CWinRacerSetup::CWinRacerSetup(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinRacerSetup::~CWinRacerSetup() = default;

void CWinRacerSetup::BindFields() { AddFields(m_akFields); }

// Null for a field number outside the enum, as well as for a missing carousel.
CVeskMenuControlCarouselText* CWinRacerSetup::GetCarousel(int iField) const {
    if (iField < 0 || iField >= FIELD_COUNT) return nullptr;
    return FieldControl<CVeskMenuControlCarouselText>(m_akFields[iField]);
}

void CWinRacerSetup::RegisterEvents() {
    QuickRaceWindows::AddCarouselSounds(*this, {GetLapsCarousel(), GetDifficultyCarousel(), GetDamageCarousel(), GetTrafficCarousel(),
                                                GetPoliceCarousel(), GetGhostCarCarousel(), GetCatchupCarousel()});
}

void CWinRacerSetup::SetupNavigation() { QuickRaceWindows::SetupNavigation(*this); }

// The saved value behind each carousel; any other field number gives 0.
int32_t CWinRacerSetup::StoredValue(const CAppGameDataQuickRace& kQuickRace, int iField) {
    switch (iField) {
        case CRS_LAPS: return kQuickRace.m_iLaps;
        case CRS_DIFFICULTY: return kQuickRace.m_iDifficulty;
        case CRS_DAMAGE: return kQuickRace.m_byDamage;
        case CRS_TRAFFIC: return kQuickRace.m_byTraffic;
        case CRS_POLICE: return kQuickRace.m_byPolice;
        case CRS_GHOST_CAR: return kQuickRace.m_byGhostCar;
        case CRS_CATCHUP: return kQuickRace.m_byCatchUp;
        default: return 0;
    }
}

// UpdateText follows the item change so the carousel shows the new item's text; a null carousel is
// skipped.
void CWinRacerSetup::SetItem(CVeskMenuControlCarouselText* pkCarousel, int32_t iItem) {
    if (!pkCarousel) return;
    pkCarousel->GetCurrentItemProperty()->Set(iItem);
    pkCarousel->UpdateText();
}

void CWinRacerSetup::OnOpening() {
    CAppGameDataQuickRace& kQuickRace = CAppDataManager::Get().GetGameData().GetQuickRace();
    // Laps are set before the table, so even an unmatched mode pair shows the stored lap count; a
    // matching row sets the laps again.
    SetItem(GetLapsCarousel(), kQuickRace.m_iLaps);
    // Any other pair of modes leaves the carousels as they were.
    for (const RacerModeSetup& kMode : kRacerModeSetups) {
        // Only the first row matching both modes is used.
        if (kMode.iPlayerMode != kQuickRace.m_iPlayerMode || kMode.iPlayMode != kQuickRace.m_iPlayMode) continue;
        for (int iField = 0; iField < FIELD_COUNT; ++iField) {
            CVeskMenuControlCarouselText* pkCarousel = GetCarousel(iField);
            if (!pkCarousel) continue;
            // For example, player mode 0 with play mode 3 hides laps but keeps their stored item,
            // shows difficulty, and shows traffic reset to 0.
            const RacerOptionSetup& kOption = kMode.akOptions[iField];
            pkCarousel->SetVisible(kOption.bVisible);
            SetItem(pkCarousel, kOption.bStored ? StoredValue(kQuickRace, iField) : 0);
        }
        break;
    }
}

void CWinRacerSetup::OnOpened() {
    // In the versus-cop play mode focus starts on difficulty, otherwise on laps; a missing
    // carousel leaves focus unset.
    const bool bChase = CAppDataManager::Get().GetGameData().GetQuickRace().m_iPlayMode == kPlayModeVersusCop;
    if (CVeskMenuControlCarouselText* pkFirst = bChase ? GetDifficultyCarousel() : GetLapsCarousel()) pkFirst->SetFocus(true);
}

bool CWinRacerSetup::OnActionReleased(int iAction) {
    if (iAction == MENU_ACTION_BACK) {
        QuickRaceWindows::Back(*this);
        return true;
    }
    if (iAction != MENU_ACTION_SELECT) return false;
    PlayConfirmSound();
    CAppGameDataQuickRace& kQuickRace = CAppDataManager::Get().GetGameData().GetQuickRace();
    const auto Item = [this](int iField) { return QuickRaceWindows::CurrentItem(GetCarousel(iField)); };
    // A hidden option is not the player's choice: traffic and police count only when shown.
    const auto ShownAndOn = [&](int iField) {
        CVeskMenuControlCarouselText* pkCarousel = GetCarousel(iField);
        return pkCarousel && Item(iField) == kRacerOptionOn && pkCarousel->GetVisibleProperty()->Get(2);
    };
    // Damage, ghost car and catch-up are read even when hidden, unlike traffic and police;
    // m_iRunValue is always set to 1.
    kQuickRace.m_iLaps = Item(CRS_LAPS);
    kQuickRace.m_iRunValue = 1;
    kQuickRace.m_byDamage = Item(CRS_DAMAGE) == kRacerOptionOn ? 1 : 0;
    kQuickRace.m_byTraffic = ShownAndOn(CRS_TRAFFIC) ? 1 : 0;
    kQuickRace.m_byPolice = ShownAndOn(CRS_POLICE) ? 1 : 0;
    kQuickRace.m_byGhostCar = Item(CRS_GHOST_CAR) == kRacerOptionOn ? 1 : 0;
    kQuickRace.m_byCatchUp = Item(CRS_CATCHUP) == kRacerOptionOn ? 1 : 0;
    kQuickRace.m_iDifficulty = Item(CRS_DIFFICULTY);
    // In versus-cop mode the fixed lap count overrides the laps item that was just read.
    if (kQuickRace.m_iPlayMode == kPlayModeVersusCop) kQuickRace.m_iLaps = kVersusCopLaps;
    // The result is set before Close, so the accept result is in place when the window closes.
    SetWindowResult(QuickRaceWindows::kResultAccept);
    Close();
    return true;
}
