#pragma once
// A menu window: an application state that owns one menu scene and the window control built from
// it. Its menu state makes it the child state to show it and reads its result once it has
// finished. The state's name is the window's type name.
//
// Until the menu framework builds windows, Load only marks the scene as loaded and a shown
// window finishes on its first update with the result that StandInResult gives (each window
// takes its own from CAppMenusState).
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppState.h"

class CAppStateMenu;

class CAppStateWindowBase : public CAppState {
public:
    CAppStateWindowBase(CAppStateMenu* pkOwner, const char* pcTypeName, const char* pcSceneFile);
    ~CAppStateWindowBase() override;

    void Leave() override;
    void Update() override;

    // Loads the window's scene now unless it is loaded already; menu states load windows ahead
    // of showing them.
    void Load();
    bool IsLoaded() const { return m_bLoaded; }

    CAppStateMenu* GetOwner() const { return m_pkOwner; }
    const VeskString& GetSceneFileName() const { return m_kSceneFile; }

protected:
    virtual int StandInResult() const { return 0; }

private:
    // Not owned: the owner holds its windows.
    CAppStateMenu* m_pkOwner;
    VeskString m_kSceneFile;
    bool m_bLoaded = false;
};
