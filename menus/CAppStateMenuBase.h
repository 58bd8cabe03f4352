#pragma once
// A menu state: an application state that owns a menu level with its control types, runs it every
// frame and shows its menu windows one at a time as its child state. While it runs, the windows
// draw with a sorting alpha accumulator of the menu's own in place of the renderer's.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppState.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "menus/CAppMenuLevel.h"

class CAppStateMenuBase : public CAppState {
public:
    CAppStateMenuBase(const char* pcName, int iNumber);
    ~CAppStateMenuBase() override;

    // Saves the renderer's accumulator and makes the menu's.
    void Enter() override;
    // The level animates the controls, then the current window updates.
    void Update() override;

    // The popup of the type with the text for a window to open; a base menu has none.
    virtual CAppState* ShowPopupString(int iType, const VeskString& kText);
    virtual CAppState* ShowPopupTextID(int iType, int32_t iTextId);

    CAppMenuLevel* GetMenuLevel() const { return m_spLevel.Get(); }
    SgAccumulator* GetSavedAccumulator() const { return m_spSavedAccumulator; }
    SgAccumulator* GetMenuAccumulator() const { return m_spMenuAccumulator; }
    // The application's game time and frame time in the menu level.
    CVeskGameFrameInfo GetFrameInfo() const;

private:
    void CreateMenuLevel();

    // Held, not a member: the window builder counts its references to the level.
    CVeskRCPtr<CAppMenuLevel> m_spLevel;
    SgPointer<SgAccumulator> m_spSavedAccumulator;
    SgPointer<SgAccumulator> m_spMenuAccumulator;
};
