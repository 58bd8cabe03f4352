#pragma once
// The base of the game's menu states: the menu level and accumulators of CAppStateMenuBase, plus
// the windows every menu shares. The background window and the navigation bar are made, loaded
// and shown on entering; the menu updates and draws them itself, behind its current window, and
// they are never its child state. The info and yes/no popups are made by CreatePopups (or handed
// over by the main menu's loading window) and given to windows that ask for a popup.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menus/CAppStateMenuBase.h"

class CWinBackground;
class CWinInfo;
class CWinNavigation;
class CWinYesNo;

class CAppStateMenu : public CAppStateMenuBase {
public:
    CAppStateMenu(const char* pcName, int iNumber);
    ~CAppStateMenu() override;

    void Enter() override;
    // Closes the shared windows, lets go of all four and purges the INI cache of unused files.
    void Leave() override;
    void Update() override;
    // The background, the navigation bar, then the current window with its popup.
    void Render(int iPass) override;

    // Types 0 and 2 give the info popup in that mode, 1 the yes/no popup, each with the text on
    // its label; any other type, or a popup not made, gives null.
    CAppState* ShowPopupString(int iType, const VeskString& kText) override;
    CAppState* ShowPopupTextID(int iType, int32_t iTextId) override;

    // Makes the info and yes/no popups for this menu and loads both.
    void CreatePopups();
    bool HasPopups() const;
    void SetInfoPopup(CWinInfo* pkPopup);
    void SetYesNoPopup(CWinYesNo* pkPopup);

    CWinBackground* GetBackgroundWindow() const;
    CWinNavigation* GetNavigationWindow() const;
    CWinInfo* GetInfoPopup() const;
    CWinYesNo* GetYesNoPopup() const;

private:
    CVeskRCPtr<CWinBackground> m_spBackground;
    CVeskRCPtr<CWinNavigation> m_spNavigation;
    CVeskRCPtr<CWinInfo> m_spInfo;
    CVeskRCPtr<CWinYesNo> m_spYesNo;
};
