/*
 * Runs the menus as a game level. It owns a scene, a nested mouse level and five menu actions
 * taken from the input manager. Windows are kept as handles and updated after the level itself
 * each frame; a second handle list records the shown windows. Suspend, Resume and Render reach the
 * mouse level before the level. Update reaches the mouse level last, and only once it has started
 * and created its objects. RegisterControlTypes, LoadFonts, LoadScene, AddWindow and
 * FinishCreation are the setup steps; FinishCreation simply runs FinishObjectCreation.
 */
#include "menu/CVeskMenuLevel.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "input/CVeskInputManager.h"
#include "menu/CVeskMenuFocusFollower.h"
#include "menu/CVeskMenuRotator.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/LoadMenuSceneFile.h"
#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlCarousel.h"
#include "menu/controls/CVeskMenuControlCarouselSimple.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlEdit.h"
#include "menu/controls/CVeskMenuControlEditGrid.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/controls/CVeskMenuControlPlaceholder.h"
#include "menu/controls/CVeskMenuControlProgress.h"
#include "menu/controls/CVeskMenuControlSlider.h"
#include "menu/controls/CVeskMenuControlState.h"
#include "menu/text/CVeskMenuTextType.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

CVeskMenuLevel::CVeskMenuLevel() : CVeskGameLevel(false, nullptr), m_spMouseLevel(new CVeskMenuMouseLevel) {
    CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
    SetScene(spScene.Get());
    // Action ids are MENU_ACTION_LEFT plus the index, so the names must stay in the same order as
    // the ids.
    static constexpr const char* kActionNames[ACTION_COUNT] = {"MenuLeft", "MenuRight", "MenuUp", "MenuDown", "MenuSelect"};
    CVeskSgApplication* pkApplication = GetVeskApplication();
    // Without an application the actions stay null.
    if (!pkApplication) return;
    for (int i = 0; i < ACTION_COUNT; ++i)
        m_aspActions[i] = pkApplication->GetInputManager()->GetOrAddAction(kActionNames[i], MENU_ACTION_LEFT + i);
}

CVeskMenuLevel::~CVeskMenuLevel() {
    // The shown-window handles, the mouse level and the actions are released before the window
    // handles are cleared.
    m_kShownWindows.Clear(true);
    m_spMouseLevel.Release();
    for (CVeskRCPtr<CVeskBindedAction>& spAction : m_aspActions) spAction.Release();
    m_kWindows.Clear(true);
}

void CVeskMenuLevel::Suspend() {
    if (m_spMouseLevel.IsValid()) m_spMouseLevel->Suspend();
    CVeskGameLevel::Suspend();
}

void CVeskMenuLevel::Resume(void* pvArgument) {
    if (m_spMouseLevel.IsValid()) m_spMouseLevel->Resume(pvArgument);
    CVeskGameLevel::Resume(pvArgument);
}

void CVeskMenuLevel::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel::Update(kInfo);
    for (int i = 0; i < m_kWindows.GetCount(); ++i) {
        // A handle whose window has gone yields null and is skipped.
        if (auto* pkWindow = static_cast<CVeskMenuWindow*>(m_kWindows[i].Get())) pkWindow->UpdateWindow(kInfo);
    }
    if (m_spMouseLevel.IsValid() && m_spMouseLevel->IsStarted() && m_spMouseLevel->AreObjectsCreated()) {
        // A copy with the level swapped, so the mouse level's objects see their own level.
        CVeskGameFrameInfo kMouseInfo = kInfo;
        kMouseInfo.m_pkLevel = m_spMouseLevel.Get();
        m_spMouseLevel->Update(kMouseInfo);
    }
}

void CVeskMenuLevel::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    // The mouse level is drawn before the level's own objects in each pass.
    if (m_spMouseLevel.IsValid()) m_spMouseLevel->Render(kInfo, iPass);
    CVeskGameLevel::Render(kInfo, iPass);
}

void CVeskMenuLevel::RegisterControlTypes() {
    // In the order of the menus' type table.
    CVeskGameObjectType* apkTypes[] = {new CVeskMenuControlButtonType,
                                       new CVeskMenuControlCarouselType,
                                       new CVeskMenuControlCarouselSimpleType,
                                       new CVeskMenuControlCarouselTextType,
                                       new CVeskMenuControlCheckBoxType,
                                       new CVeskMenuControlEditType,
                                       new CVeskMenuControlEditGridType,
                                       new CVeskMenuControlFormType,
                                       new CVeskMenuControlLabelType,
                                       new CVeskMenuControlOptionType,
                                       new CVeskMenuControlPlaceholderType,
                                       new CVeskMenuControlProgressType,
                                       new CVeskMenuControlProgressItemType,
                                       new CVeskMenuControlSliderType,
                                       new CVeskMenuControlStateType,
                                       new CVeskMenuRotatorType,
                                       new CVeskMenuTextType,
                                       new CVeskMenuFocusFollowerType};
    for (CVeskGameObjectType* pkType : apkTypes) {
        // A type the level refuses is deleted here. Accepted types are not freed by this method.
        if (!RegisterObjectType(pkType)) delete pkType;
    }
}

void CVeskMenuLevel::LoadFonts(const CVeskGameFrameInfo& kInfo) {
    CVeskSgApplication* pkApplication =
        kInfo.m_pkApplication ? kInfo.m_pkApplication : GetVeskApplication();
    CVeskIniFile* pkIni = pkApplication ? pkApplication->GetApplicationIni() : nullptr;
    const CVeskIniSection* pkFonts = pkIni ? pkIni->FindSection("Fonts") : nullptr;
    for (int i = 0; pkFonts && i < pkFonts->GetEntryCount(); ++i) {
        const VeskString kFont = VeskIniEntryValue(*pkFonts->GetEntry(i));
        // Each non-empty value in the [Fonts] section is requested from the font manager. The
        // returned font is not kept here.
        if (kFont.GetLength() > 0) pkApplication->GetFontMgr().GetFont(kFont.GetText(), pkApplication);
    }
}

void CVeskMenuLevel::AddShownWindow(CVeskMenuWindow* pkWindow) {
    // Duplicates are allowed, and RemoveShownWindow removes only the first match, so a window
    // added twice needs two removals.
    if (pkWindow) m_kShownWindows.Add(CVeskObjectRef(pkWindow));
}

void CVeskMenuLevel::RemoveShownWindow(CVeskMenuWindow* pkWindow) {
    for (int i = 0; pkWindow && i < m_kShownWindows.GetCount(); ++i) {
        if (m_kShownWindows[i].Get() == pkWindow) {
            m_kShownWindows.RemoveAt(i, 1);
            return;
        }
    }
}

CVeskMenuWindow* CVeskMenuLevel::GetShownWindow(int i) const {
    // Null for an index outside the list, or when the window behind the handle is gone.
    return i >= 0 && i < m_kShownWindows.GetCount() ? static_cast<CVeskMenuWindow*>(m_kShownWindows[i].Get()) : nullptr;
}

bool CVeskMenuLevel::LoadScene(const char* pcPath) {
    VeskString kMessage;
    // A null path fails without loading. The loader's message is discarded.
    if (!pcPath || !LoadMenuSceneFile(pcPath, GetScene(), kMessage)) return false;
    return true;
}

void CVeskMenuLevel::FinishCreation(const CVeskGameFrameInfo& kInfo) { FinishObjectCreation(kInfo); }

void CVeskMenuLevel::AddWindow(CVeskMenuWindow* pkWindow) {
    if (!pkWindow) return;
    // A window the builder made is an object of the level already.
    if (pkWindow->GetLevel() != this) AddObject(pkWindow);
    m_kWindows.Add(CVeskObjectRef(pkWindow));
}
