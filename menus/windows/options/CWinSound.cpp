/*
 * Previews each carousel change on the running sound manager and stores the volumes only on
 * accept. OnOpening fills the carousels from the stored options with m_bFilling set, which
 * silences both the selection sound and the previews; after it, every item change is the player's.
 * RegisterEvents gives each interactive field the focus sound and each carousel a selection-sound
 * handler and a preview handler. OnActionReleased stores and applies the volumes on select, puts
 * the stored volumes back on back, and closes on both.
 */
#include "menus/windows/options/CWinSound.h"

#include <algorithm>
#include <cmath>

#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/CVeskMenuEvent.h"
#include "menus/CAppMenuLevel.h"

namespace {
// NaN gives 0, and anything else is clamped: 1.7 gives 1, and -0.2 gives 0.
float ClampOptionVolume(float fVolume) { return std::isnan(fVolume) ? 0.0f : std::clamp(fVolume, 0.0f, 1.0f); }
}  // namespace

CWinSound::CWinSound(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSound::~CWinSound() = default;

int32_t CWinSound::CarouselItem(const CVeskMenuControlCarouselText* pkCarousel) {
    return pkCarousel ? pkCarousel->GetCurrentItemProperty()->Get(2) : 0;
}

void CWinSound::SetCarouselItem(CVeskMenuControlCarouselText* pkCarousel, int32_t iItem) {
    // Restoring a stored choice redraws the item's text too; the property alone would keep showing
    // the item the carousel had before.
    if (pkCarousel) pkCarousel->SelectItem(iItem);
}

// Binds to the given window, not to this one, so the sounds come from that window.
void CWinSound::AddCarouselSounds(CAppStateWindow& kWindow, CVeskMenuControlCarouselText* pkCarousel) {
    if (!pkCarousel) return;
    pkCarousel->GetFocussedProperty()->GetChangedEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(&kWindow));
    pkCarousel->GetCurrentItemProperty()->GetChangedEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(&kWindow));
}

// 0.25 gives floor(2.5 + 0.5) = 3, 0.24 gives floor(2.9) = 2, and NaN gives item 0 by way of
// ClampOptionVolume.
int32_t CWinSound::VolumeItem(float fVolume) {
    // Clamped before the sum, so that no stored value can overflow the conversion.
    const float fItem = std::floor(ClampOptionVolume(fVolume) * static_cast<float>(kLastVolumeItem) + 0.5f);
    return std::clamp(static_cast<int32_t>(fItem), 0, kLastVolumeItem);
}

float CWinSound::ItemVolume(int32_t iItem) {
    // Item 7 gives 0.7; item 12 is clamped to 10 and gives 1, and item -3 gives 0.
    return static_cast<float>(std::clamp(iItem, 0, kLastVolumeItem)) / static_cast<float>(kLastVolumeItem);
}

void CWinSound::ApplyVolumes(float fMusic, float fEffects) {
    CApplication* pkApp = GetApplication();
    // Without an application neither volume changes.
    if (!pkApp) return;
    CAppSoundManager& kSound = pkApp->GetSoundManager();
    kSound.GetMusic().SetVolume(fMusic);
    kSound.SetGroupVolume(CAppSoundManager::GROUP_SFX, ClampOptionVolume(fEffects));
}

void CWinSound::BindFields() { AddFields(m_akFields); }

void CWinSound::RegisterEvents() {
    using Self = CWinSound;
    // Fields of another kind give null and get no focus sound.
    for (const CVeskMenuControlField& kField : m_akFields) {
        if (auto* pkControl = FieldControl<CVeskMenuControlInteractive>(kField))
            pkControl->GetFocussedProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
    }
    if (CVeskMenuControlCarouselText* pkMusic = GetMusicCarousel()) {
        CVeskMenuEventList& kEvents = pkMusic->GetCurrentItemProperty()->GetChangedEvents();
        // Both handlers check m_bFilling, so the fill in OnOpening neither sounds nor previews.
        kEvents.Add(CVeskMenuEvent::Bind<Self, &Self::OnItemChanged>(this));
        kEvents.Add(CVeskMenuEvent::Bind<Self, &Self::OnMusicChanged>(this));
    }
    if (CVeskMenuControlCarouselText* pkSound = GetSoundCarousel()) {
        CVeskMenuEventList& kEvents = pkSound->GetCurrentItemProperty()->GetChangedEvents();
        kEvents.Add(CVeskMenuEvent::Bind<Self, &Self::OnItemChanged>(this));
        kEvents.Add(CVeskMenuEvent::Bind<Self, &Self::OnSoundChanged>(this));
    }
}

void CWinSound::ShowOptionNavigation(CAppStateWindow& kWindow) {
    kWindow.ShowOnlyBackgroundFrames({kFrameBackground, FRAME_WHITE_BORDER});
    kWindow.SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    kWindow.SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

void CWinSound::SetupNavigation() { ShowOptionNavigation(*this); }

void CWinSound::OnOpening() {
    const CAppGameDataOptions& kOptions = CAppDataManager::Get().GetGameData().GetOptions();
    // Set across both fills so that their change events are not taken as the player's.
    m_bFilling = true;
    SetCarouselItem(GetMusicCarousel(), VolumeItem(kOptions.m_fMusicVolume));
    SetCarouselItem(GetSoundCarousel(), VolumeItem(kOptions.m_fEffectsVolume));
    m_bFilling = false;
}

void CWinSound::OnOpened() {
    // The music carousel takes the focus first.
    if (CVeskMenuControlCarouselText* pkMusic = GetMusicCarousel()) pkMusic->SetFocus(true);
}

void CWinSound::OnItemChanged(CVeskMenuNode*) {
    if (!m_bFilling) PlaySelectionSound();
}

void CWinSound::OnMusicChanged(CVeskMenuNode*) {
    if (m_bFilling) return;
    // Only a preview: the options keep the stored volume until accept.
    if (CApplication* pkApp = GetApplication())
        pkApp->GetSoundManager().GetMusic().SetVolume(ItemVolume(CarouselItem(GetMusicCarousel())));
}

void CWinSound::OnSoundChanged(CVeskMenuNode*) {
    if (m_bFilling) return;
    if (CApplication* pkApp = GetApplication())
        pkApp->GetSoundManager().SetGroupVolume(CAppSoundManager::GROUP_SFX, ItemVolume(CarouselItem(GetSoundCarousel())));
}

bool CWinSound::OnActionReleased(int iAction) {
    CAppGameDataOptions& kOptions = CAppDataManager::Get().GetGameData().GetOptions();
    if (iAction == MENU_ACTION_SELECT) {
        // The shown items become the stored volumes (item 3, for example, stores 0.3) and are
        // applied at once.
        kOptions.m_fMusicVolume = ItemVolume(CarouselItem(GetMusicCarousel()));
        kOptions.m_fEffectsVolume = ItemVolume(CarouselItem(GetSoundCarousel()));
        ApplyVolumes(kOptions.m_fMusicVolume, kOptions.m_fEffectsVolume);
        PlayConfirmSound();
    } else if (iAction == MENU_ACTION_BACK) {
        // The previews are undone, whatever was heard last.
        ApplyVolumes(kOptions.m_fMusicVolume, kOptions.m_fEffectsVolume);
        PlayCancelSound();
    } else {
        // Other actions are not consumed, and the window stays open.
        return false;
    }
    // Select and back both close the window.
    Close();
    return true;
}
