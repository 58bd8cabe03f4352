/*
 * Offers four language buttons, named from kButtonNames. RegisterEvents binds each one to a
 * handler that calls Choose with that button's index. Choose maps the index through kLanguages,
 * sets the data manager's language and speed unit, reloads the texts and closes the window. The
 * window opens with the Deutsch button focused and shows only background frames 0 and 1.
 */
#include "menus/windows/CWinSelectLanguage.h"

#include "game/gamedata/CAppDataManager.h"
#include "menu/CVeskMenuEvent.h"
#include "menus/windows/CWinBackground.h"

CWinSelectLanguage::CWinSelectLanguage(CAppStateMenu* pkOwner)
    : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    for (int i = 0; i < BUTTON_COUNT; ++i) m_akButtons[i].SetName(VeskString(kButtonNames[i]));
}

CWinSelectLanguage::~CWinSelectLanguage() = default;

CVeskMenuControlButton* CWinSelectLanguage::GetButton(int iButton) const {
    if (iButton < 0 || iButton >= BUTTON_COUNT) return nullptr;
    return dynamic_cast<CVeskMenuControlButton*>(m_akButtons[iButton].GetControl());
}

void CWinSelectLanguage::BindFields() {
    for (CVeskMenuControlField& kField : m_akButtons) AddField(&kField);
}

void CWinSelectLanguage::RegisterEvents() {
    using Self = CWinSelectLanguage;
    // The events are created in button order, so event i pairs with kButtonNames[i]; a button
    // missing from the scene leaves its event to be released below.
    CVeskMenuEvent* apEvents[BUTTON_COUNT] = {
        CVeskMenuEvent::Bind<Self, &Self::OnEnglish>(this), CVeskMenuEvent::Bind<Self, &Self::OnFrancais>(this),
        CVeskMenuEvent::Bind<Self, &Self::OnDeutsch>(this), CVeskMenuEvent::Bind<Self, &Self::OnNederlands>(this)};
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (CVeskMenuControlButton* pkButton = GetButton(i)) {
            pkButton->AddPressedEvent(apEvents[i]);
        } else {
            // Never entered in a list: nothing else holds it.
            CVeskRCPtr<CVeskMenuEvent> spUnused(apEvents[i]);
        }
    }
    if (CAppMenuWindow* pkWindow = GetWindowControl())
        pkWindow->GetFocusChangedEvents().Add(CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
}

void CWinSelectLanguage::SetupNavigation() {
    // Frames 0 and 1 are shown and every later frame is hidden.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) ShowBackgroundFrame(i, i <= 1);
    // The language is not chosen yet: the hint is the one word every language understands.
    SetNavigationText(NAVIGATION_ACCEPT, true, VeskString("select"));
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinSelectLanguage::OnOpened() {
    if (CVeskMenuControlButton* pkButton = GetButton(BTN_DEUTSCH)) pkButton->SetFocus(true);
}

void CWinSelectLanguage::Choose(int iButton) {
    if (iButton < 0 || iButton >= BUTTON_COUNT) return;
    CAppDataManager& kData = CAppDataManager::Get();
    kData.SetLanguage(kLanguages[iButton]);
    // Only English uses miles per hour; for example, Deutsch stores language 3 and 0 for miles per
    // hour.
    kData.SetMilesPerHour(iButton == BTN_ENGLISH ? 1 : 0);
    // The texts are reloaded after the language is set, so the reload reads the newly chosen
    // language.
    kData.LoadLanguageTexts();
    PlayConfirmSound();
    Close();
}
