/*
 * Lets the player choose resolution, colour depth and quality, starting from the saved options.
 * Apply stores the quality at once, then builds full-screen hardware renderer settings from the
 * carousels. If they differ from the running mode, it checks them, switches to them and asks
 * whether to keep them. OnPopupResult saves or reverts the mode according to m_iOutcome, which
 * records whether the last Apply changed the mode or was refused; a refusal resets the carousels
 * to the running mode.
 */
#include "menus/windows/options/CWinDisplay.h"

#include <algorithm>

#include "game/app/CApplication.h"
#include "game/app/CApplicationState.h"
#include "game/cameras/properties/CVeskRearViewMirror.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/windows/options/CWinSound.h"

CWinDisplay::CWinDisplay(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinDisplay::~CWinDisplay() = default;

// Returns the position of the index in the resolution table; an index not in the table shows as
// item 0.
int32_t CWinDisplay::ResolutionItem(int32_t iResolutionIndex) {
    const auto* piFound = std::find(std::begin(kResolutionIndexes), std::end(kResolutionIndexes), iResolutionIndex);
    return piFound == std::end(kResolutionIndexes) ? 0 : static_cast<int32_t>(piFound - std::begin(kResolutionIndexes));
}

// Clamps the item first, so items past either end give the first or last entry of the table.
int32_t CWinDisplay::ResolutionIndex(int32_t iItem) {
    return kResolutionIndexes[std::clamp(iItem, 0, kResolutionItemCount - 1)];
}

void CWinDisplay::BindFields() { AddFields(m_akFields); }

// Adds carousel sounds to every field, passing null for any field that is not a carousel.
void CWinDisplay::RegisterEvents() {
    for (const CVeskMenuControlField& kField : m_akFields)
        CWinSound::AddCarouselSounds(*this, FieldControl<CVeskMenuControlCarouselText>(kField));
}

void CWinDisplay::SetupNavigation() { CWinSound::ShowOptionNavigation(*this); }

void CWinDisplay::OnOpening() {
    const CAppGameDataOptions& kOptions = CAppDataManager::Get().GetGameData().GetOptions();
    // A new opening drops any outcome left from an earlier one, so late popup answers change
    // nothing.
    m_iOutcome = OUTCOME_NONE;
    ShowMode(kOptions.m_iResolutionIndex, kOptions.m_iColorDepth);
}

void CWinDisplay::ShowMode(int32_t iResolutionIndex, int32_t iColourDepth) {
    CWinSound::SetCarouselItem(GetResolutionCarousel(), ResolutionItem(iResolutionIndex));
    CWinSound::SetCarouselItem(GetColourDepthCarousel(), ColourDepthItem(iColourDepth));
    // Quality always comes from the saved options, even when ShowRunningMode passes the renderer's
    // mode.
    CWinSound::SetCarouselItem(GetQualityCarousel(), QualityItem(CAppDataManager::Get().GetGameData().GetOptions().m_iQuality));
}

void CWinDisplay::ShowRunningMode() {
    // Without an application the carousels keep what they show.
    if (const CApplication* pkApp = GetApplication()) {
        const CVeskSgRendererSettings& kRunning = pkApp->GetRendererSettings();
        ShowMode(kRunning.m_iResolution, kRunning.m_iDepth);
    }
}

void CWinDisplay::OnOpened() {
    if (CVeskMenuControlCarouselText* pkResolution = GetResolutionCarousel()) pkResolution->SetFocus(true);
}

bool CWinDisplay::OnActionReleased(int iAction) {
    if (iAction == MENU_ACTION_SELECT) {
        PlayConfirmSound();
        Apply();
    } else if (iAction == MENU_ACTION_BACK) {
        PlayCancelSound();
        Close();
    } else {
        return false;
    }
    return true;
}

void CWinDisplay::Apply() {
    CAppGameDataOptions& kOptions = CAppDataManager::Get().GetGameData().GetOptions();
    // Quality and the rear-view mirror take effect at once, before the mode is checked, so they
    // stay even when the mode is refused or reverted.
    kOptions.m_iQuality = Quality(CWinSound::CarouselItem(GetQualityCarousel()));
    SetRearViewMirrorAllowed(kOptions.m_iQuality != 0);

    CApplication* pkApp = GetApplication();
    if (!pkApp) {
        Refuse();
        return;
    }
    m_kPreviousSettings = pkApp->GetRendererSettings();
    // Starts from default settings so that only the fields set below carry over; stencil and the
    // reserved byte are copied from the running mode.
    m_kNewSettings = CVeskSgRendererSettings();
    m_kNewSettings.m_kVendor = VeskString("");
    m_kNewSettings.m_iResolution = ResolutionIndex(CWinSound::CarouselItem(GetResolutionCarousel()));
    m_kNewSettings.m_iDepth = ColourDepth(CWinSound::CarouselItem(GetColourDepthCarousel()));
    m_kNewSettings.m_bHardware = true;
    m_kNewSettings.m_bFullScreen = true;
    m_kNewSettings.m_bStencil = m_kPreviousSettings.m_bStencil;
    m_kNewSettings.m_ucReserved = m_kPreviousSettings.m_ucReserved;

    // Only resolution, depth, hardware and full screen are compared; when all match, the window
    // closes with no popup and nothing but the quality is saved.
    if (m_kNewSettings.m_iResolution == m_kPreviousSettings.m_iResolution &&
        m_kNewSettings.m_iDepth == m_kPreviousSettings.m_iDepth &&
        m_kNewSettings.m_bHardware == m_kPreviousSettings.m_bHardware &&
        m_kNewSettings.m_bFullScreen == m_kPreviousSettings.m_bFullScreen) {
        Close();
        return;
    }
    // ChangeRenderer runs only when CheckRenderer passes; in either call, a result above
    // RENDERER_OK_NOT_HARDWARE counts as a failure.
    if (CApplicationState::CheckRenderer(*pkApp, m_kNewSettings) > RENDERER_OK_NOT_HARDWARE ||
        CApplicationState::ChangeRenderer(*pkApp, m_kNewSettings) > RENDERER_OK_NOT_HARDWARE) {
        Refuse();
        return;
    }
    m_iOutcome = OUTCOME_CHANGED;
    ShowPopupText(POPUP_QUESTION, kKeepTextId);
}

void CWinDisplay::Refuse() {
    m_iOutcome = OUTCOME_REFUSED;
    // The refused mode never took effect; the window must not go on offering it as the current one.
    ShowRunningMode();
    ShowPopupText(POPUP_QUESTION, kRefusedTextId);
}

// Acts only on yes after a change, no after a change, and no after a refusal; any other answer
// leaves the window open and m_iOutcome as it is.
void CWinDisplay::OnPopupResult(int iAnswer) {
    constexpr int kAnswerYes = 2;
    constexpr int kAnswerNo = 3;
    if (m_iOutcome == OUTCOME_CHANGED && iAnswer == kAnswerYes) {
        CAppGameDataOptions& kOptions = CAppDataManager::Get().GetGameData().GetOptions();
        // The options take the new mode only on this yes; until then they keep the old one.
        kOptions.m_iResolutionIndex = m_kNewSettings.m_iResolution;
        kOptions.m_iColorDepth = m_kNewSettings.m_iDepth;
        m_iOutcome = OUTCOME_NONE;
        Close();
    } else if (m_iOutcome == OUTCOME_CHANGED && iAnswer == kAnswerNo) {
        // Asks the renderer to go back to the settings saved in Apply before the change.
        if (CApplication* pkApp = GetApplication()) CApplicationState::ChangeRenderer(*pkApp, m_kPreviousSettings);
        // The previous mode is back: the player chooses again, starting from the mode now running
        // (the previous one, or whatever the renderer fell back to when it could not go back).
        ShowRunningMode();
        m_iOutcome = OUTCOME_NONE;
    } else if (m_iOutcome == OUTCOME_REFUSED && iAnswer == kAnswerNo) {
        m_iOutcome = OUTCOME_NONE;
        Close();
    }
}
