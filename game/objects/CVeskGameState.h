#pragma once
// The framework's small state node: a parent, one current child state and a number, and handlers
// for input events. Input is offered to the root of a chain of states first and then down through
// the current child states, until a state handles it or blocks that kind of input.
//
// Parent and child hold each other counted: whoever ends a chain clears the child first.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskBindedAction;
class CVeskInputDevice;
class CVeskIOProperty;
struct CVeskGameFrameInfo;

class CVeskGameState : public CVeskRC {
public:
    // Blocking flags: a state with the bit set does not pass on events of that kind it did not
    // handle.
    static constexpr uint32_t BLOCK_KEYBOARD = 0x1;
    static constexpr uint32_t BLOCK_MOUSE = 0x2;
    static constexpr uint32_t BLOCK_JOYSTICK = 0x4;

    CVeskGameState(int iNumber, CVeskGameState* pkParent);
    ~CVeskGameState() override;

    virtual void Update(const CVeskGameFrameInfo& kInfo);
    virtual void Render(const CVeskGameFrameInfo& kInfo, int iPass);
    // Handlers return true when they consumed the event; the time is the application's game time
    // and frame step.
    virtual bool OnKeyDown(CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime);
    virtual bool OnKeyUp(CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime);
    virtual bool OnMouseButtonDown(CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                                   const CVeskGameFrameInfo& kTime);
    virtual bool OnMouseButtonUp(CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                                 const CVeskGameFrameInfo& kTime);
    virtual bool OnMouseMove(CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime);
    virtual bool OnJoystickButtonDown(CVeskInputDevice* pkDevice, int iJoystick, CVeskIOProperty* pkProperty,
                                      const CVeskGameFrameInfo& kTime);
    virtual bool OnJoystickButtonUp(CVeskInputDevice* pkDevice, int iJoystick, CVeskIOProperty* pkProperty,
                                    const CVeskGameFrameInfo& kTime);
    virtual bool OnActionStart(CVeskBindedAction* pkAction, const CVeskGameFrameInfo& kTime);
    virtual bool OnActionStop(CVeskBindedAction* pkAction, const CVeskGameFrameInfo& kTime);

    // The state becomes the parent's current child (leaving its old parent); with a null parent
    // only the number changes.
    void SetParent(int iNumber, CVeskGameState* pkParent);
    void SetCurrentChild(CVeskGameState* pkChild) { m_spCurrentChild = pkChild; }
    CVeskGameState* GetCurrentChild() const { return m_spCurrentChild.Get(); }
    CVeskGameState* GetParent() const { return m_spParent.Get(); }
    int GetNumber() const { return m_iNumber; }
    bool IsFinished() const { return m_bFinished; }
    void SetFinished(bool bFinished) { m_bFinished = bFinished; }
    uint32_t GetBlockingFlags() const { return m_uiBlockingFlags; }
    void SetBlockingFlags(uint32_t uiFlags) { m_uiBlockingFlags = uiFlags; }
    CVeskArray<CVeskRCPtr<CVeskGameState>>& GetSubStates() { return m_kSubStates; }

    // Each offers the event from the root of the state's chain downwards and returns whether a
    // state handled it.
    static bool DispatchKeyDown(CVeskGameState* pkState, CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                                const CVeskGameFrameInfo& kTime);
    static bool DispatchKeyUp(CVeskGameState* pkState, CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                              const CVeskGameFrameInfo& kTime);
    static bool DispatchMouseButtonDown(CVeskGameState* pkState, CVeskInputDevice* pkDevice,
                                        CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime);
    static bool DispatchMouseButtonUp(CVeskGameState* pkState, CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                                      const CVeskGameFrameInfo& kTime);
    static bool DispatchMouseMove(CVeskGameState* pkState, CVeskInputDevice* pkDevice, CVeskIOProperty* pkProperty,
                                  const CVeskGameFrameInfo& kTime);
    static bool DispatchJoystickButtonDown(CVeskGameState* pkState, CVeskInputDevice* pkDevice, int iJoystick,
                                           CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime);
    static bool DispatchJoystickButtonUp(CVeskGameState* pkState, CVeskInputDevice* pkDevice, int iJoystick,
                                         CVeskIOProperty* pkProperty, const CVeskGameFrameInfo& kTime);
    static bool DispatchActionStart(CVeskGameState* pkState, CVeskBindedAction* pkAction,
                                    const CVeskGameFrameInfo& kTime);
    static bool DispatchActionStop(CVeskGameState* pkState, CVeskBindedAction* pkAction,
                                   const CVeskGameFrameInfo& kTime);

private:
    template <class Handler>
    static bool Dispatch(CVeskGameState* pkState, uint32_t uiBlockingFlag, Handler&& kHandler);

    CVeskRCPtr<CVeskGameState> m_spCurrentChild;
    CVeskRCPtr<CVeskGameState> m_spParent;
    int32_t m_iNumber = 0;
    bool m_bFinished = false;
    CVeskArray<CVeskRCPtr<CVeskGameState>> m_kSubStates;
    uint32_t m_uiBlockingFlags = 0;
};
