#pragma once
// A node that shows one child at a time: the one in the slot "m_iIndex" names (-1 shows none).
// The level-of-detail and flip-book nodes derive from it and choose the index themselves.
//
// With update-only-active (main flag bit 10, set by the constructors) the update passes reach only
// the shown child. A child that becomes the shown one between two updates is brought up to date
// when it is first drawn, with the time and flag of the last update: each update pass raises a
// revision number, and every child slot remembers the revision it was last updated at.
#include "Libraries/SgSDK/core/SgNode.h"

class SgSwitchNode : public SgNode {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned int UPDATE_ONLY_ACTIVE_BIT = 10;

    SgSwitchNode();
    ~SgSwitchNode() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the node record, then "m_iIndex".
    void LoadBinary(SgStream& kStream) override;
    // The index must name a child slot of the file (or be -1).
    void LinkObject(SgStream& kStream) override;
    // The node record compacts the children; the index follows the shown child.
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    void UpdateControllers(float fTime) override;
    // The node's flags, and the switch always takes part in selective updates.
    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    void UpdateWorldBound() override;
    // Brings the shown child up to date when it missed the last update, then culls it alone.
    void OnVisible(SgCamera* pkCamera) override;
    // Only the shown child is asked.
    bool FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) override;
    bool TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;
    int FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;

    void AttachChild(SgAVObject* pkChild, bool bFirstAvailable = false) override;
    SgPointer<SgAVObject> DetachChild(SgAVObject* pkChild) override;
    SgPointer<SgAVObject> DetachChildAt(unsigned int uiIndex) override;
    SgPointer<SgAVObject> SetAt(unsigned int uiIndex, SgAVObject* pkChild) override;

    int GetIndex() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }
    // The child in the shown slot; null when the index is negative, beyond the slots, or the slot
    // is empty.
    SgAVObject* GetActiveChild() const;
    bool GetUpdateOnlyActive() const { return GetFlagBit(UPDATE_ONLY_ACTIVE_BIT); }
    void SetUpdateOnlyActive(bool bOn) { SetFlagBit(bOn, UPDATE_ONLY_ACTIVE_BIT); }

    unsigned int GetRevision() const { return m_uiRevision; }
    // The revision at which the child of the slot was last updated; 0 never.
    unsigned int GetChildRevision(unsigned int uiIndex) const { return m_kChildRevisions.GetAt(uiIndex); }
    float GetUpdateTime() const { return m_fUpdateTime; }

protected:
    // Member copy for cloning: the node's members and children, then the index.
    void CopyMembers(SgSwitchNode* pkClone);
    // The selective and rigid passes when only the shown child is updated.
    void UpdateActiveChildSelectively(float fTime, bool bRigidPass);
    // The slot's child updated by the last pass: it needs no lazy update.
    void MarkChildUpdated(unsigned int uiIndex);
    // The shown child's bound, or none: sets or clears the child-bound bit.
    void TakeActiveChildBound(const SgAVObject* pkChild, bool bCopyAlways);
    // For the traversal step of the detail node without update-only-active.
    static bool TestChild(float fTimeStep, SgAVObject* pkChild, SgCollisionRecord* pkRecord0,
                          SgCollisionRecord* pkRecord1);
    static int FindChild(float fTimeStep, SgAVObject* pkChild, SgCollisionRecord* pkRecord0,
                         SgCollisionRecord* pkRecord1);
    // -1, or a slot below the count (0 also when there are no slots).
    static bool IndexFitsSlots(int iIndex, unsigned int uiSlots);

    int m_iIndex = -1;

private:
    // Every change of children makes every child due for a lazy update.
    void ChildrenChanged();
    void ClearChildRevision(unsigned int uiIndex);
    // The common end of the detach operations.
    void AfterDetach(unsigned int uiIndex);

    float m_fUpdateTime = 0.0f;
    unsigned int m_uiRevision = 1;
    SgTArray<unsigned int> m_kChildRevisions{1, 1};
    bool m_bUpdateControllers = true;
};
