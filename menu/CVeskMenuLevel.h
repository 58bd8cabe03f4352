#pragma once
// The level the menu windows and their controls live in: no physics world, no visibility manager,
// its own scene. It registers the menu's control types and the five menu actions, keeps the list
// of shown windows and the immediate mode that makes control changes skip their animations, and
// carries the mouse cursor's level. Until the slider is one of its control types, it makes a
// slider for every slider node of a scene it loads; it keeps the windows given to it and updates
// them after the level's objects.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameLevel.h"
#include "input/CVeskBindedAction.h"
#include "menu/CVeskMenuMouseLevel.h"
#include "menu/controls/CVeskMenuControl.h"

class CVeskMenuWindow;

class CVeskMenuLevel : public CVeskGameLevel {
public:
    // The actions in the order they are registered, ids 1001 to 1005.
    static constexpr int ACTION_COUNT = 5;

    CVeskMenuLevel();
    ~CVeskMenuLevel() override;

    void Suspend() override;
    void Resume(void* pvArgument) override;
    // The mouse level follows once it is started and its objects are created, with a frame that
    // names it.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The mouse level first; windows draw themselves in pass 0 only.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;

    void RegisterControlTypes();
    // Every value of the application INI's [Fonts], in order, through the font manager, which
    // keeps a font it has loaded; the keys do not matter.
    void LoadFonts(const CVeskGameFrameInfo& kInfo);
    // The scene file into the level's scene (LoadMenuSceneFile); false, the scene unchanged, when
    // it cannot be read.
    bool LoadScene(const char* pcPath);
    // The level counts as created: its types' and objects' creation hooks run.
    void FinishCreation(const CVeskGameFrameInfo& kInfo);

    // The level owns the window, a game object of it.
    void AddWindow(CVeskMenuWindow* pkWindow);

    // Windows add themselves when shown and remove their first entry when hidden.
    void AddShownWindow(CVeskMenuWindow* pkWindow);
    void RemoveShownWindow(CVeskMenuWindow* pkWindow);
    int GetShownWindowCount() const { return m_kShownWindows.GetCount(); }
    CVeskMenuWindow* GetShownWindow(int i) const;

    bool IsImmediateMode() const { return m_bImmediateMode; }
    void SetImmediateMode(bool bImmediate) { m_bImmediateMode = bImmediate; }
    CVeskMenuMouseLevel* GetMouseLevel() const { return m_spMouseLevel.Get(); }
    // 0 MenuLeft, 1 MenuRight, 2 MenuUp, 3 MenuDown, 4 MenuSelect; null without an application.
    CVeskBindedAction* GetAction(int i) const { return i >= 0 && i < ACTION_COUNT ? m_aspActions[i].Get() : nullptr; }
    // Read by the carousels; nothing in the framework fills it.
    const VeskString& GetPointerText() const { return m_kPointerText; }
    void SetPointerText(const VeskString& kText) { m_kPointerText = kText; }

private:
    CVeskArray<CVeskObjectRef> m_kWindows;
    CVeskArray<CVeskObjectRef> m_kShownWindows;
    bool m_bImmediateMode = false;
    CVeskRCPtr<CVeskMenuMouseLevel> m_spMouseLevel;
    CVeskRCPtr<CVeskBindedAction> m_aspActions[ACTION_COUNT];
    VeskString m_kPointerText;
};
