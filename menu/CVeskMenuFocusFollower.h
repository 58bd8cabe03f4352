#pragma once
// A highlight that follows its window's focus ("FocusFollower"): whenever the focus moves it plays
// "<previous control>_TO_<new control>" once, quick moves in turn, then rests in the range named
// after the focused control, restarting it whenever it ends. It reads no "Properties".
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuNode.h"
#include "menu/CVeskMenuNodeType.h"

class CVeskMenuWindow;

class CVeskMenuFocusFollower : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuFocusFollower(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuFocusFollower() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The first update finds the window and joins its focus changes; every update plays the
    // current range and, once it has ended, moves on to the next transition or the resting range.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The window's event list names the follower without owning it: the event leaves with it.
    void DetachRelations() override;

    // Queues the transition to the window's focused control when its name differs.
    void OnFocusChanged(CVeskMenuNode* pkSender);

    CVeskMenuWindow* GetWindow() const;
    const VeskString& GetPosition() const { return m_kPosition; }
    const VeskString& GetCurrentAnimation() const { return m_kCurrentAnimation; }
    int GetPendingCount() const { return m_kPending.GetCount(); }
    const VeskString& GetPending(int iIndex) const { return m_kPending[iIndex]; }
    bool IsInitialised() const { return m_bInitialised; }

private:
    // A handle rather than a pointer: the window may leave the level first.
    CVeskObjectRef m_kWindow;
    CVeskArray<VeskString> m_kPending;
    VeskString m_kPosition;
    VeskString m_kCurrentAnimation;
    bool m_bInitialised = false;
};

class CVeskMenuFocusFollowerType : public CVeskMenuNodeType {
public:
    static constexpr const char* TYPE_NAME = "FocusFollower";

    CVeskMenuFocusFollowerType() : CVeskMenuNodeType(TYPE_NAME) {}
    ~CVeskMenuFocusFollowerType() override;

    // The follower on the description's node with its animations; null without a node.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
