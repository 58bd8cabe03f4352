/*
 * Runs the menu state's persistent windows around the base state. Enter creates, loads and shows
 * the background and navigation windows, and Update and Render drive these two windows before the
 * base. The info and yes/no popups exist only after CreatePopups or the setters are called, and
 * ShowPopupString picks one of them by type. Leave closes both windows and releases all four, then
 * purges unused INI files from the default file system.
 */
#include "menus/CAppStateMenu.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/CWinYesNo.h"

CAppStateMenu::CAppStateMenu(const char* pcName, int iNumber) : CAppStateMenuBase(pcName, iNumber) {}

CAppStateMenu::~CAppStateMenu() {
    // The windows leave the level while it is still there.
    Stop();
    m_spBackground.Release();
    m_spNavigation.Release();
    m_spInfo.Release();
    m_spYesNo.Release();
}

void CAppStateMenu::Enter() {
    // The base state is entered first, before the two windows are created.
    CAppStateMenuBase::Enter();
    m_spBackground = new CWinBackground(this);
    m_spNavigation = new CWinNavigation(this);
    for (CAppStateWindow* pkWindow : {static_cast<CAppStateWindow*>(m_spBackground.Get()),
                                      static_cast<CAppStateWindow*>(m_spNavigation.Get())}) {
        pkWindow->Load();
        // Load comes before Show for each window, background first.
        pkWindow->Show();
    }
}

void CAppStateMenu::Leave() {
    CAppStateMenuBase::Leave();
    if (m_spBackground.IsValid()) m_spBackground->Close();
    if (m_spNavigation.IsValid()) m_spNavigation->Close();
    m_spBackground.Release();
    m_spNavigation.Release();
    m_spInfo.Release();
    m_spYesNo.Release();
    // Purging happens after the releases, so the files these windows used may be dropped.
    CVeskIniFileSystem::GetDefault()->PurgeUnused();
}

void CAppStateMenu::Update() {
    // Finished windows are skipped but stay held until Leave.
    if (m_spBackground.IsValid()) m_spBackground->UpdateUnlessFinished();
    if (m_spNavigation.IsValid()) m_spNavigation->UpdateUnlessFinished();
    CAppStateMenuBase::Update();
}

void CAppStateMenu::Render(int iPass) {
    if (m_spBackground.IsValid()) m_spBackground->RenderUnlessFinished(iPass);
    if (m_spNavigation.IsValid()) m_spNavigation->RenderUnlessFinished(iPass);
    CAppStateMenuBase::Render(iPass);
}

// The popups are only loaded, not shown; ShowPopupString fills their text later.
void CAppStateMenu::CreatePopups() {
    m_spInfo = new CWinInfo(this);
    m_spYesNo = new CWinYesNo(this);
    m_spInfo->Load();
    m_spYesNo->Load();
}

// This is true only when both popups are present.
bool CAppStateMenu::HasPopups() const { return m_spInfo.IsValid() && m_spYesNo.IsValid(); }

void CAppStateMenu::SetInfoPopup(CWinInfo* pkPopup) { m_spInfo = pkPopup; }

void CAppStateMenu::SetYesNoPopup(CWinYesNo* pkPopup) { m_spYesNo = pkPopup; }

CWinBackground* CAppStateMenu::GetBackgroundWindow() const { return m_spBackground.Get(); }
CWinNavigation* CAppStateMenu::GetNavigationWindow() const { return m_spNavigation.Get(); }
CWinInfo* CAppStateMenu::GetInfoPopup() const { return m_spInfo.Get(); }
CWinYesNo* CAppStateMenu::GetYesNoPopup() const { return m_spYesNo.Get(); }

CAppState* CAppStateMenu::ShowPopupString(int iType, const VeskString& kText) {
    switch (iType) {
        case CAppStateWindowBase::POPUP_INFO:
        case CAppStateWindowBase::POPUP_QUESTION:
            // Info and question popups share the info window, which is switched by mode; without
            // it the result is null.
            if (!m_spInfo.IsValid()) return nullptr;
            m_spInfo->SetMode(iType);
            SetLabelText(m_spInfo->GetInfoLabel(), kText);
            return m_spInfo.Get();
        case CAppStateWindowBase::POPUP_YES_NO:
            if (!m_spYesNo.IsValid()) return nullptr;
            // The yes/no popup has no mode to set, only its label.
            SetLabelText(m_spYesNo->GetInfoLabel(), kText);
            return m_spYesNo.Get();
        default: return nullptr;
    }
}

CAppState* CAppStateMenu::ShowPopupTextID(int iType, int32_t iTextId) { return ShowPopupString(iType, GetLanguageText(iTextId)); }
