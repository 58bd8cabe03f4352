/*
 * Builds a menu window's keyboard input. The constructor takes the level's shared actions, clears
 * their earlier key combinations and binds each key of kActionKeys as its own single-key binding.
 * ProcessInput then routes all seven actions to the window every frame. Because the actions are
 * shared, constructing a handler replaces whatever keys an earlier handler bound.
 */
#include "menus/CAppMenuActionHandler.h"

#include <initializer_list>

#include "game/app/CAppBinding.h"
#include "input/CVeskInputManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/CAppStateWindowBase.h"

namespace {
// The keys of each action, in the handler's action order.
const std::initializer_list<int> kActionKeys[CAppMenuActionHandler::ACTION_COUNT] = {
    {CAppMenuActionHandler::kKeyLeft},
    {CAppMenuActionHandler::kKeyRight},
    {CAppMenuActionHandler::kKeyUp},
    {CAppMenuActionHandler::kKeyDown},
    {CAppMenuActionHandler::kKeySpace, CAppMenuActionHandler::kKeyReturn, CAppMenuActionHandler::kKeyPadEnter},
    {CAppMenuActionHandler::kKeyEscape},
    {CAppMenuActionHandler::kKeyHome},
};
}  // namespace

CAppMenuActionHandler::CAppMenuActionHandler(CAppStateWindowBase* pkWindow) : m_pkWindow(pkWindow) {
    if (CAppMenuLevel* pkLevel = pkWindow ? pkWindow->GetMenuLevel() : nullptr) {
        // The level's first actions fill the slots by index, and then slots 5 and 6 are
        // overwritten with the game's back and start actions.
        for (int i = 0; i < CVeskMenuLevel::ACTION_COUNT; ++i) m_aspActions[i] = pkLevel->GetAction(i);
        m_aspActions[5] = pkLevel->GetBackAction();
        m_aspActions[6] = pkLevel->GetStartAction();
    }
    // The keys of an earlier handler go first, whatever the keyboard.
    for (CVeskRCPtr<CVeskBindedAction>& spAction : m_aspActions)
        if (spAction.IsValid()) spAction->RemoveAllCombinations();
    CVeskInputManager* pkManager = GetInputManager();
    // The combinations were already cleared above, so without keyboard 0 every action is left with
    // no keys at all.
    if (!pkManager || !pkManager->HasDevice(VeskInputKeyboard, 0)) return;
    CVeskInputDevice* pkKeyboard = pkManager->GetDevice(VeskInputKeyboard, 0);
    for (int i = 0; i < ACTION_COUNT; ++i) {
        if (!m_aspActions[i].IsValid()) continue;
        // One binding per key: any of them alone triggers the action.
        for (int iKey : kActionKeys[i]) {
            CVeskArray<int> kCodes;
            kCodes.Add(iKey);
            CAppBinding kBinding(pkKeyboard, kCodes);
            BindAction(m_aspActions[i].Get(), kBinding);
        }
    }
}

CAppMenuActionHandler::~CAppMenuActionHandler() {
    // Only this handler's references are dropped; the level still holds the actions.
    for (CVeskRCPtr<CVeskBindedAction>& spAction : m_aspActions) spAction.Release();
}

void CAppMenuActionHandler::ProcessInput() {
    if (!m_pkWindow) return;
    // Slots left empty are routed too, as null pointers.
    for (CVeskRCPtr<CVeskBindedAction>& spAction : m_aspActions) m_pkWindow->RouteAction(spAction.Get());
}

CAppMenuActionHandlerCtrl1::~CAppMenuActionHandlerCtrl1() = default;

CAppMenuActionHandlerCtrl2::~CAppMenuActionHandlerCtrl2() = default;
