#pragma once
// A bound callback: a receiver the event does not own and a function that calls it with the sender
// (a menu control or window). Properties, controls and windows keep them in event lists and fire
// them when something changed. The receiver must outlive the lists the event is entered in.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menu/CVeskMenuObject.h"

class CVeskMenuNode;

class CVeskMenuEvent : public CVeskMenuObject {
public:
    static const SgRuntimeType ms_RTTI;

    using Callback = void (*)(void* pTarget, CVeskMenuNode* pkSender);

    // Reference count 0: the list the event is added to takes the first reference.
    CVeskMenuEvent(void* pTarget, Callback pfnCallback) : m_pTarget(pTarget), m_pfnCallback(pfnCallback) {}
    ~CVeskMenuEvent() override;

    // An event that calls the member function on the target.
    template <class T, void (T::*Method)(CVeskMenuNode*)>
    static CVeskMenuEvent* Bind(T* pkTarget) {
        return new CVeskMenuEvent(pkTarget,
                                  [](void* pTarget, CVeskMenuNode* pkSender) { (static_cast<T*>(pTarget)->*Method)(pkSender); });
    }

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }

    // Nothing happens without a target or a callback.
    void Call(CVeskMenuNode* pkSender) const;

    void* GetTarget() const { return m_pTarget; }

private:
    void* m_pTarget;
    Callback m_pfnCallback;
};

using CVeskMenuEventList = CVeskArray<CVeskRCPtr<CVeskMenuEvent>>;

// Calls the list's events in index order. The count is read again before each call, so an event
// added during the pass is called in the same pass; each event is held for the length of its call,
// so one that removes itself from the list lives until it returns.
void FireMenuEvents(const CVeskMenuEventList& kList, CVeskMenuNode* pkSender);
