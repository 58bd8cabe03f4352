#pragma once
// A node of the tree of application states that carries the game from the boot screens through
// the menus to the race and back. A state has at most one current child and one action handler;
// the application gives the root, every frame, input processing, update, post-update and two
// render passes, and each state passes them on to its child unless the child is finished. A state
// ends itself by setting its result and finished flag; its parent reads both and replaces it.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CAppActionHandler;

class CAppState : public CVeskRC {
public:
    CAppState();
    CAppState(const char* pcName, int iNumber);
    // Stops the state (its children's Leave runs; its own derived Leave is gone by now), then
    // lets go of the handler and the child.
    ~CAppState() override;

    virtual bool IsFinished() const { return m_bFinished; }
    virtual void SetFinished(bool bFinished) { m_bFinished = bFinished; }
    virtual void Enter() {}
    virtual void Leave() {}
    // The child's update, unless it is finished.
    virtual void Update();
    virtual void Render(int iPass);
    // The handler's input step, then the child's.
    virtual void ProcessInput();
    virtual void PostUpdate();

    // Enter, then the finished flag cleared: a state that finishes inside Enter still runs.
    void Start();
    // The child is stopped first, then this state leaves, lets go of its child and is finished.
    void Stop();
    // The old child is stopped and released; the new one (null allowed) is taken and started.
    void SetChildState(CAppState* pkChild);
    // The old handler is deactivated, the new one (null allowed) taken and activated; the same
    // handler again is deactivated and activated again.
    void SetActionHandler(CAppActionHandler* pkHandler);

    void UpdateUnlessFinished();
    void RenderUnlessFinished(int iPass);
    void ProcessInputUnlessFinished();
    void PostUpdateUnlessFinished();

    const VeskString& GetName() const { return m_kName; }
    int GetNumber() const { return m_iNumber; }
    int GetResult() const { return m_iResult; }
    void SetResult(int iResult) { m_iResult = iResult; }
    CAppState* GetChildState() const { return m_spChild.Get(); }
    CAppActionHandler* GetActionHandler() const { return m_spActionHandler.Get(); }

protected:
    bool m_bFinished = false;
    VeskString m_kName;
    int32_t m_iNumber = 0;
    int32_t m_iResult = 0;
    CVeskRCPtr<CAppState> m_spChild;
    CVeskRCPtr<CAppActionHandler> m_spActionHandler;

private:
    // Set by Start and cleared by the Leave of Stop, so that a state is left once per start: a
    // parent's Leave that drops its child would otherwise stop the already stopped child again.
    bool m_bEntered = false;
};
