/*
 * Helpers that each quick-race set-up window calls with itself as the argument. None of them keeps
 * state except ImmediateScope, which saves a menu level's immediate mode when built and puts it
 * back when destroyed.
 */
#include "menus/windows/race/QuickRaceWindows.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "menu/CVeskMenuLevel.h"
#include "menus/windows/CWinBackground.h"

namespace QuickRaceWindows {

namespace {
void RemoveTexturingBelow(SgAVObject* pkObject) {
    while (pkObject->GetProperty(SgProperty::TEXTURING)) pkObject->RemoveProperty(SgProperty::TEXTURING);
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        if (SgAVObject* pkChild = pkNode->GetAt(i)) RemoveTexturingBelow(pkChild);
}
}  // namespace

void SetupNavigation(CAppStateWindow& kWindow) {
    // Frames 0 and 1 are shown, and every later frame up to FRAME_COUNT is hidden.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) kWindow.ShowBackgroundFrame(i, i < 2);
    kWindow.SetNavigationTextID(CAppStateWindow::NAVIGATION_ACCEPT, true, kAcceptTextId);
    kWindow.SetNavigationTextID(CAppStateWindow::NAVIGATION_BACK, true, kBackTextId);
}

void AddCarouselSounds(CAppStateWindow& kWindow, std::initializer_list<CVeskMenuControlCarouselText*> kCarousels) {
    for (CVeskMenuControlCarouselText* pkCarousel : kCarousels) {
        if (!pkCarousel) continue;
        pkCarousel->GetFocussedProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(&kWindow));
        pkCarousel->GetCurrentItemProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(&kWindow));
    }
}

void Back(CAppStateWindow& kWindow) {
    // The back result is in place before the cancel sound plays and the window closes.
    kWindow.SetWindowResult(CAppStateWindow::kResultBack);
    kWindow.PlayCancelSound();
    kWindow.Close();
}

int32_t CurrentItem(const CVeskMenuControlCarouselText* pkCarousel) {
    return pkCarousel ? pkCarousel->GetCurrentItemProperty()->Get(2) : 0;
}

void ShowPicture(SgAVObject* pkNode, SgTexturingProperty* pkPicture) {
    if (!pkNode) return;
    // The whole subtree is cleared before attaching, so switching tracks never leaves two
    // texturing properties stacked. A null picture leaves the node with none.
    RemoveTexturingBelow(pkNode);
    if (pkPicture) pkNode->AttachProperty(pkPicture);
    pkNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    pkNode->UpdateProperties();
    pkNode->UpdateEffects();
}

ImmediateScope::ImmediateScope(CVeskMenuLevel* pkLevel) : m_pkLevel(pkLevel) {
    if (!m_pkLevel) return;
    // Each scope saves the mode it found, so nested scopes restore one another in turn. A null
    // level makes the scope do nothing at either end.
    m_bWasImmediate = m_pkLevel->IsImmediateMode();
    m_pkLevel->SetImmediateMode(true);
}

ImmediateScope::~ImmediateScope() {
    if (m_pkLevel) m_pkLevel->SetImmediateMode(m_bWasImmediate);
}

}  // namespace QuickRaceWindows
