/*
 * Binds six menu actions to keyboard keys and, each frame, turns their states into single steps
 * through the menu state's current list. Per-action latches turn held states into edges: the
 * arrows act on press and Select acts on release. Left, Right and Select pass the selected item's
 * answer to Follow, which may switch the shown list to a child or to the parent.
 */
#include "menus/textmenu/CSimpleMenuActionHandler.h"

#include "game/app/CAppBinding.h"
#include "game/app/CApplication.h"
#include "input/CVeskInputManager.h"
#include "menus/textmenu/CSimpleMenuState.h"

const CSimpleMenuActionHandler::Key CSimpleMenuActionHandler::kKeys[ACTION_COUNT] = {
    {"MnUp", 94}, {"MnDown", 99}, {"MnLeft", 96}, {"MnRight", 97}, {"MnSelect", 27}, {"MnBack", 13},
};

CSimpleMenuActionHandler::CSimpleMenuActionHandler(CSimpleMenuState* pkMenuState, CVeskInputManager* pkInputManager)
    : m_pkMenuState(pkMenuState), m_pkInputManager(pkInputManager ? pkInputManager : GetInputManager()) {
    // Repeat timing is set on the whole keyboard, but repeat is switched on below only for the
    // four arrow keys' properties.
    CVeskInputDevice* pkKeyboard = m_pkInputManager ? m_pkInputManager->GetDevice(VeskInputKeyboard, 0) : nullptr;
    if (pkKeyboard) pkKeyboard->SetRepeat(GetRepeatDelay(), GetRepeatInterval());
    for (int i = 0; i < ACTION_COUNT; ++i) {
        if (!m_pkInputManager) break;
        m_aspActions[i] = m_pkInputManager->AddAction(kKeys[i].pcName, NextActionNumber());
        if (!m_aspActions[i].IsValid() || !pkKeyboard) continue;
        CVeskArray<int> kCodes;
        kCodes.Add(kKeys[i].iKey);
        CAppBinding kBinding(pkKeyboard, kCodes);
        BindAction(m_aspActions[i].Get(), kBinding);
        // The arrows move on while held; Return and Backspace act once.
        if (i <= ACTION_RIGHT) {
            // ACTION_UP to ACTION_RIGHT are 0 to 3, so only the arrows get an entry here; the
            // entries for Return and Backspace stay empty.
            m_aspRepeating[i] = kBinding.GetProperty(0);
            if (m_aspRepeating[i].IsValid()) m_aspRepeating[i]->EnableRepeat(true);
        }
    }
}

CSimpleMenuActionHandler::~CSimpleMenuActionHandler() {
    // Repeat is switched off before the actions are removed, so it does not outlast this handler.
    for (CVeskRCPtr<CVeskIOProperty>& spKey : m_aspRepeating) {
        if (spKey.IsValid()) spKey->EnableRepeat(false);
    }
    for (CVeskRCPtr<CVeskBindedAction>& spAction : m_aspActions) {
        if (spAction.IsValid() && m_pkInputManager) m_pkInputManager->RemoveAction(spAction);
        // The reference is dropped even without an input manager, so none is kept past
        // destruction.
        spAction.Release();
    }
}

void CSimpleMenuActionHandler::ProcessInput() {
    const auto Active = [this](int iAction) {
        return m_aspActions[iAction].IsValid() && m_aspActions[iAction]->IsActive(VeskInputThreshold);
    };
    bool abPressed[ACTION_COUNT] = {};
    // All latches are updated before the list is checked, so a key held while no list is shown
    // gives no edge once a list appears.
    for (int i = 0; i < ACTION_COUNT; ++i) {
        abPressed[i] = i == ACTION_SELECT ? WasReleased(Active(i), m_aucLatches[i]) : WasPressed(Active(i), m_aucLatches[i]);
    }
    CSimpleMenuItem* pkList = m_pkMenuState ? m_pkMenuState->GetCurrentList() : nullptr;
    if (!pkList) return;
    CVeskSgTextWindow& kWindow = m_pkMenuState->GetTextWindow();
    if (abPressed[ACTION_UP]) {
        pkList->SelectPrevious();
        kWindow.Scroll(1);
    }
    if (abPressed[ACTION_DOWN]) {
        kWindow.Scroll(-1);
        pkList->SelectNext();
    }
    if (abPressed[ACTION_LEFT]) {
        if (CSimpleMenuItem* pkItem = pkList->GetSelected()) {
            kWindow.SetPosition(0.1f, 0.1f);
            Follow(pkItem->Left());
        }
    }
    if (abPressed[ACTION_RIGHT]) {
        if (CSimpleMenuItem* pkItem = m_pkMenuState->GetCurrentList()->GetSelected()) {
            kWindow.ScrollToStart();
            Follow(pkItem->Right());
        }
    }
    if (abPressed[ACTION_SELECT]) {
        if (CSimpleMenuItem* pkItem = m_pkMenuState->GetCurrentList()->GetSelected()) {
            // Each chosen line writes a numbered line to the text window; m_iSelectCount starts at
            // 0 and counts these lines.
            kWindow.AddLine(VeskString::Format("buf%d", m_iSelectCount++).GetText());
            Follow(pkItem->Select());
        }
    }
}

void CSimpleMenuActionHandler::Follow(int iResult) {
    CSimpleMenuItem* pkList = m_pkMenuState->GetCurrentList();
    // OPEN makes the selected item the new list and BACK shows the parent. Any other answer, or a
    // missing selected item or parent, leaves the list as it is.
    if (iResult == CSimpleMenuItem::OPEN && pkList->GetSelected()) m_pkMenuState->SetCurrentList(pkList->GetSelected());
    if (iResult == CSimpleMenuItem::BACK && pkList->GetParent()) m_pkMenuState->SetCurrentList(pkList->GetParent());
}
