#pragma once
// A level that shows one menu scene: no physics world, no visibility manager, its own scene. It
// makes a control for every label and slider node of the scene and keeps the windows built over
// it, which it updates after the level's objects.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameLevel.h"
#include "menu/CVeskMenuControl.h"

class CVeskMenuWindow;

class CVeskMenuLevel : public CVeskGameLevel {
public:
    CVeskMenuLevel();
    ~CVeskMenuLevel() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Pass 0 only: menus draw over the frame once.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;

    void RegisterControlTypes();
    // The fonts come from the application's font manager, which the frame information names.
    void LoadFonts(const CVeskGameFrameInfo& kInfo);
    // The scene file with its controls; false (and no scene) when it cannot be read.
    bool LoadScene(const char* pcPath);
    // The level counts as created: its types' and objects' creation hooks run.
    void FinishCreation(const CVeskGameFrameInfo& kInfo);

    // The control on the node of that name, or null.
    CVeskMenuControl* FindControl(const char* pcName) const;
    int GetControlCount() const { return m_kControls.GetCount(); }
    // The level owns the window, a game object of it.
    void AddWindow(CVeskMenuWindow* pkWindow);

private:
    void CollectControls(SgAVObject* pkObject);

    // Handles that own the scene's controls.
    CVeskArray<CVeskObjectRef> m_kControls;
    CVeskArray<CVeskObjectRef> m_kWindows;
};
