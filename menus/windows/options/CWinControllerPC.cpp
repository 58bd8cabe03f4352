/*
 * Lets one player choose a device type and a preset, shown as two carousels, plus the sensitivity
 * for pads. The two items map to and from a preset Id through fixed first-Id tables, and the Id is
 * stored per controller in the game options. Opening sets the carousels from the stored Id and
 * sensitivity; OnOpenedLate and every type or preset change call Refresh, which loads the preset's
 * bindings, names the first key of each row and clears the bindings again. Select writes the Id
 * and sensitivity back; back closes without writing.
 */
#include "menus/windows/options/CWinControllerPC.h"

#include <algorithm>
#include <cctype>

#include "game/app/CApplication.h"
#include "game/database/CPreset.h"
#include "game/gamedata/CAppDataManager.h"
#include "input/CVeskKeyboardDevice.h"
#include "menu/CVeskMenuEvent.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "menus/windows/options/CWinSound.h"

namespace {

// Keyboard keys named by a language text rather than by their character.
struct ControllerNamedKey {
    int32_t m_iKeyCode;
    int32_t m_iTextId;
};
// KeyName searches this table before it asks the keyboard for a character, so a code listed here
// never shows as a character.
constexpr ControllerNamedKey kControllerNamedKeys[] = {
    {0, 33001},  {27, 33054}, {28, 33052}, {41, 33053}, {53, 33056}, {55, 33050}, {89, 33090},
    {92, 33093}, {94, 33095}, {96, 33097}, {97, 33098}, {99, 33100}, {13, 33048}};

// The first Id of each pad type's presets, types 1 to 3; the keyboard's depend on the controller.
constexpr int32_t kControllerPadFirstIds[] = {7, 10, 19};
// Keyboard presets of controller 0 start at the first Id, and those of controller 1 at the second.
constexpr int32_t kControllerKeyboardFirstIds[] = {1, 4};

// The preset record of the Id in the database's Preset table; null when there is none. The
// table's look-up falls back on its first record, which would show another preset's keys.
CPreset* FindControllerPreset(int32_t iId) {
    CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetPresetTable();
    if (!pkTable) return nullptr;
    CVeskRCPtr<CFixedRecord> spRecord;
    pkTable->GetRecordById(spRecord, iId);
    // Checking the returned Id turns that fallback record into null.
    if (spRecord.IsNull() || spRecord->GetId() != iId) return nullptr;
    // The table keeps its records.
    return dynamic_cast<CPreset*>(spRecord.Get());
}

CVeskKeyboardDevice* ControllerKeyboard() {
    CApplication* pkApp = GetApplication();
    // Null when there is no application or its keyboard is not a keyboard device; KeyName then
    // names only the keys in the table.
    return pkApp ? dynamic_cast<CVeskKeyboardDevice*>(pkApp->GetKeyboard()) : nullptr;
}

}  // namespace

CWinControllerPC::CWinControllerPC(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinControllerPC::~CWinControllerPC() = default;

// For example, type 2 with preset 1 gives 10 + 1 = 11, and the keyboard on controller 1 with
// preset 2 gives 4 + 2 = 6. Type 7 clamps to 3 and gives 19 plus the preset. Any controller other
// than 1 uses the keyboard Ids of controller 0.
int32_t CWinControllerPC::PresetId(int32_t iType, int32_t iPreset, int32_t iController) {
    iType = std::clamp(iType, 0, kTypeCount - 1);
    iPreset = std::clamp(iPreset, 0, kPresetCount - 1);
    if (iType == kTypeKeyboard) return kControllerKeyboardFirstIds[iController == 1 ? 1 : 0] + iPreset;
    return kControllerPadFirstIds[iType - 1] + iPreset;
}

// Keyboard ranges are tried before pad ranges. For example, 11 falls in 10 to 12 and gives type 2
// with preset 1, and 5 gives keyboard preset 1.
CWinControllerPC::Items CWinControllerPC::PresetItems(int32_t iPresetId) {
    // The first preset of a keyboard is left out: (0, 0) serves it as every unknown Id.
    for (const int32_t iFirst : kControllerKeyboardFirstIds)
        if (iPresetId > iFirst && iPresetId < iFirst + kPresetCount) return Items{kTypeKeyboard, iPresetId - iFirst};
    for (int32_t iType = 1; iType < kTypeCount; ++iType) {
        const int32_t iFirst = kControllerPadFirstIds[iType - 1];
        if (iPresetId >= iFirst && iPresetId < iFirst + kPresetCount) return Items{iType, iPresetId - iFirst};
    }
    return Items{};
}

// Pad codes from 0 to the last button map in a straight line, so code 3 gives text 33110. The
// character is cast to unsigned char before toupper, which is undefined for negative values other
// than EOF.
VeskString CWinControllerPC::KeyName(int32_t iType, int32_t iKeyCode, CVeskKeyboardDevice* pkKeyboard) {
    if (iType != kTypeKeyboard) {
        if (iKeyCode < 0 || iKeyCode > kLastButton) return VeskString("");
        return GetLanguageText(kFirstButtonTextId + iKeyCode);
    }
    for (const ControllerNamedKey& kKey : kControllerNamedKeys)
        if (kKey.m_iKeyCode == iKeyCode) return GetLanguageText(kKey.m_iTextId);
    const char cCharacter = pkKeyboard ? pkKeyboard->GetCharacter(iKeyCode) : 0;
    if (cCharacter == 0) return VeskString("");
    return VeskString::Format("%c", std::toupper(static_cast<unsigned char>(cCharacter)));
}

// Relies on the nine row fields following LBL_ACCELERATE_VALUE, in order, in the Field enum.
CVeskMenuControlLabel* CWinControllerPC::GetRowLabel(int iRow) const {
    if (iRow < 0 || iRow >= kRowCount) return nullptr;
    return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_ACCELERATE_VALUE + iRow]);
}

void CWinControllerPC::BindFields() { AddFields(m_akFields); }

void CWinControllerPC::RegisterEvents() {
    using Self = CWinControllerPC;
    // Sound events go on all three carousels, but only type and preset changes refresh the rows,
    // since sensitivity changes no binding.
    for (CVeskMenuControlCarouselText* pkCarousel : {GetTypesCarousel(), GetPresetsCarousel(), GetSensitivityCarousel()})
        CWinSound::AddCarouselSounds(*this, pkCarousel);
    for (CVeskMenuControlCarouselText* pkCarousel : {GetTypesCarousel(), GetPresetsCarousel()})
        if (pkCarousel)
            pkCarousel->GetCurrentItemProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<Self, &Self::OnPresetChanged>(this));
}

void CWinControllerPC::SetupNavigation() { CWinSound::ShowOptionNavigation(*this); }

// Returns a reference into the options, so callers both read and write the player's preset through
// it; controller 1 is player 2 and every other index is player 1.
int32_t& CWinControllerPC::StoredPresetId() const {
    CAppGameDataOptions& kOptions = CAppDataManager::Get().GetGameData().GetOptions();
    return m_iControllerIndex == 1 ? kOptions.m_iPresetPlayer2 : kOptions.m_iPresetPlayer1;
}

void CWinControllerPC::OnOpening() {
    // The carousels take the stored Id's items, so an unknown stored Id opens on keyboard preset
    // 0.
    SetLabelTextID(GetControllsLabel(), kTitleTextIds[m_iControllerIndex == 1 ? 1 : 0]);
    const Items kItems = PresetItems(StoredPresetId());
    CWinSound::SetCarouselItem(GetTypesCarousel(), kItems.m_iType);
    CWinSound::SetCarouselItem(GetPresetsCarousel(), kItems.m_iPreset);
    CWinSound::SetCarouselItem(GetSensitivityCarousel(), CWinSound::VolumeItem(CAppDataManager::Get().GetGameData().GetOptions().m_fSensitivity));
}

void CWinControllerPC::OnOpened() {
    if (CVeskMenuControlCarouselText* pkPresets = GetPresetsCarousel()) pkPresets->SetFocus(true);
}

// Rows are filled once the window is open and the carousels hold their opening items.
void CWinControllerPC::OnOpenedLate() { Refresh(); }

void CWinControllerPC::OnPresetChanged(CVeskMenuNode*) { Refresh(); }

int32_t CWinControllerPC::GetCurrentPresetId() const {
    return PresetId(CWinSound::CarouselItem(GetTypesCarousel()), CWinSound::CarouselItem(GetPresetsCarousel()), m_iControllerIndex);
}

void CWinControllerPC::Refresh() {
    const int32_t iType = CWinSound::CarouselItem(GetTypesCarousel());
    // The sensitivity is hidden for the keyboard and shown for pads.
    if (CVeskMenuControlCarouselText* pkSensitivity = GetSensitivityCarousel()) pkSensitivity->SetVisible(iType != kTypeKeyboard);

    // Rows start empty and every label is set, so names from the previous preset never stay on
    // rows the new one does not bind.
    VeskString akNames[kRowCount];
    if (CPreset* pkPreset = FindControllerPreset(GetCurrentPresetId())) {
        pkPreset->LoadBindings();
        CVeskKeyboardDevice* pkKeyboard = ControllerKeyboard();
        for (int iRow = 0; iRow < kRowCount; ++iRow) {
            const CPresetBinding* pkBinding = pkPreset->FindBinding(kRowActions[iRow]);
            if (pkBinding && pkBinding->m_kKeys.GetCount() > 0) akNames[iRow] = KeyName(iType, pkBinding->m_kKeys[0], pkKeyboard);
        }
        // The race loads the bindings it plays with; the window keeps none.
        pkPreset->ClearBindings();
    }
    for (int iRow = 0; iRow < kRowCount; ++iRow) SetLabelText(GetRowLabel(iRow), akNames[iRow]);
}

bool CWinControllerPC::OnActionReleased(int iAction) {
    if (iAction == MENU_ACTION_SELECT) {
        // The sensitivity is written from its carousel whatever the type, even while it is hidden
        // for the keyboard.
        StoredPresetId() = GetCurrentPresetId();
        CAppDataManager::Get().GetGameData().GetOptions().m_fSensitivity =
            CWinSound::ItemVolume(CWinSound::CarouselItem(GetSensitivityCarousel()));
        Close();
        PlayConfirmSound();
    } else if (iAction == MENU_ACTION_BACK) {
        PlayCancelSound();
        Close();
    } else {
        return false;
    }
    return true;
}
