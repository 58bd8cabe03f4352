/*
 * Gives the default state behaviour: every handler consumes nothing, and the chain of parent and
 * current child is kept counted both ways. SetParent moves a state under a new parent. Dispatch
 * climbs from any state to the root of its chain and then offers the event down through the
 * current children, stopping at the first state that handles it or blocks that kind of input. Each
 * public Dispatch method only picks the blocking bit and the handler to call.
 */
#include "game/objects/CVeskGameState.h"

// The number is set even without a parent; with one, the state becomes that parent's current
// child.
CVeskGameState::CVeskGameState(int iNumber, CVeskGameState* pkParent) { SetParent(iNumber, pkParent); }

CVeskGameState::~CVeskGameState() {
    // The counted links are released here so that parent and child do not keep each other alive.
    m_kSubStates.Clear(true);
    m_spParent = nullptr;
    m_spCurrentChild = nullptr;
}

void CVeskGameState::Update(const CVeskGameFrameInfo&) {}
void CVeskGameState::Render(const CVeskGameFrameInfo&, int) {}
bool CVeskGameState::OnKeyDown(CVeskInputDevice*, CVeskIOProperty*, const CVeskGameFrameInfo&) { return false; }
bool CVeskGameState::OnKeyUp(CVeskInputDevice*, CVeskIOProperty*, const CVeskGameFrameInfo&) { return false; }
bool CVeskGameState::OnMouseButtonDown(CVeskInputDevice*, CVeskIOProperty*, const CVeskGameFrameInfo&) { return false; }
bool CVeskGameState::OnMouseButtonUp(CVeskInputDevice*, CVeskIOProperty*, const CVeskGameFrameInfo&) { return false; }
bool CVeskGameState::OnMouseMove(CVeskInputDevice*, CVeskIOProperty*, const CVeskGameFrameInfo&) { return false; }
bool CVeskGameState::OnJoystickButtonDown(CVeskInputDevice*, int, CVeskIOProperty*, const CVeskGameFrameInfo&) {
    return false;
}
bool CVeskGameState::OnJoystickButtonUp(CVeskInputDevice*, int, CVeskIOProperty*, const CVeskGameFrameInfo&) {
    return false;
}
bool CVeskGameState::OnActionStart(CVeskBindedAction*, const CVeskGameFrameInfo&) { return false; }
bool CVeskGameState::OnActionStop(CVeskBindedAction*, const CVeskGameFrameInfo&) { return false; }

void CVeskGameState::SetParent(int iNumber, CVeskGameState* pkParent) {
    m_iNumber = iNumber;
    // With no parent, any old parent link stays as it was.
    if (!pkParent) return;
    // Held while the old parent lets go of this state, which may be its last holder.
    const CVeskRCPtr<CVeskGameState> spSelf(this);
    // The state leaves its old parent only if it is still that parent's current child, so a newer
    // child of that parent is kept.
    if (m_spParent.IsValid() && m_spParent->m_spCurrentChild == this) m_spParent->m_spCurrentChild = nullptr;
    m_spParent = pkParent;
    // Any earlier current child of the new parent loses its place but keeps its own parent link.
    pkParent->m_spCurrentChild = this;
}

template <class Handler>
bool CVeskGameState::Dispatch(CVeskGameState* pkState, uint32_t uiBlockingFlag, Handler&& kHandler) {
    if (!pkState) return false;
    while (pkState->m_spParent.IsValid()) pkState = pkState->m_spParent.Get();
    // The state being asked is held counted while its handler runs and the walk moves on.
    CVeskRCPtr<CVeskGameState> spAsked(pkState);
    while (spAsked.IsValid()) {
        if (kHandler(spAsked.Get())) return true;
        // Example: a root with BLOCK_MOUSE that does not handle a mouse move ends the walk with
        // false, so its child is never asked; a key press passes on to the child.
        if (spAsked->m_uiBlockingFlags & uiBlockingFlag) return false;
        // The walk ends after a state with no current child, returning false.
        spAsked = spAsked->m_spCurrentChild;
    }
    return false;
}

bool CVeskGameState::DispatchKeyDown(CVeskGameState* pkState, CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                                     const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, BLOCK_KEYBOARD, [&](CVeskGameState* s) { return s->OnKeyDown(pkDevice, pkProperty, kTime); });
}

bool CVeskGameState::DispatchKeyUp(CVeskGameState* pkState, CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                                   const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, BLOCK_KEYBOARD, [&](CVeskGameState* s) { return s->OnKeyUp(pkDevice, pkProperty, kTime); });
}

bool CVeskGameState::DispatchMouseButtonDown(CVeskGameState* pkState, CVeskInputDevice* pkDevice,
                                             CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, BLOCK_MOUSE,
                    [&](CVeskGameState* s) { return s->OnMouseButtonDown(pkDevice, pkProperty, kTime); });
}

bool CVeskGameState::DispatchMouseButtonUp(CVeskGameState* pkState, CVeskInputDevice* pkDevice,
                                           CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, BLOCK_MOUSE,
                    [&](CVeskGameState* s) { return s->OnMouseButtonUp(pkDevice, pkProperty, kTime); });
}

bool CVeskGameState::DispatchMouseMove(CVeskGameState* pkState, CVeskInputDevice* pkDevice,
                                       CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, BLOCK_MOUSE, [&](CVeskGameState* s) { return s->OnMouseMove(pkDevice, pkProperty, kTime); });
}

bool CVeskGameState::DispatchJoystickButtonDown(CVeskGameState* pkState, CVeskInputDevice* pkDevice, int iJoystick,
                                                CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, BLOCK_JOYSTICK, [&](CVeskGameState* s) {
        return s->OnJoystickButtonDown(pkDevice, iJoystick, pkProperty, kTime);
    });
}

bool CVeskGameState::DispatchJoystickButtonUp(CVeskGameState* pkState, CVeskInputDevice* pkDevice, int iJoystick,
                                              CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, BLOCK_JOYSTICK, [&](CVeskGameState* s) {
        return s->OnJoystickButtonUp(pkDevice, iJoystick, pkProperty, kTime);
    });
}

// Actions are never blocked.
bool CVeskGameState::DispatchActionStart(CVeskGameState* pkState, CVeskBindedAction* pkAction,
                                         const CVeskGameFrameInfo& kTime) {
    // Passing 0 means the check above never stops an action, so it reaches every state in the
    // chain until one handles it.
    return Dispatch(pkState, 0, [&](CVeskGameState* s) { return s->OnActionStart(pkAction, kTime); });
}

bool CVeskGameState::DispatchActionStop(CVeskGameState* pkState, CVeskBindedAction* pkAction,
                                        const CVeskGameFrameInfo& kTime) {
    return Dispatch(pkState, 0, [&](CVeskGameState* s) { return s->OnActionStop(pkAction, kTime); });
}
