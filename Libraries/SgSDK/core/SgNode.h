#pragma once
// The interior object of the scene graph: indexed child slots (empty slots stay in place), the
// dynamic effects that light its subtree, its bound in model space for rigid updates and the fade
// property of its render state.
//
// Every child's parent is this node and a child belongs to one node at a time. Effects and nodes
// point at each other without references; the two lists always agree, and whichever side dies
// first unlinks both.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgTArray.h"

class SgDynamicEffect;

class SgNode : public SgAVObject {
    SG_DECLARE_RTTI
public:
    SgNode();
    ~SgNode() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the scene-object record, then the child link ids (-1 for an empty slot) and the
    // effect link ids.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    // Compacts the children first: the record has no empty slots between children.
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Attaches the effects' clones to this node's clone, then passes the pass on to the children.
    void ProcessClone() override;

    void UpdateControllers(float fTime) override;
    void UpdateModelBound() override;
    void ApplyTransform(const SgMatrix3& kRotate, const SgPoint3& kTranslate, bool bInParentSpace) override;
    void CreateWorldVertices() override;
    void UpdateWorldVertices() override;
    void DestroyWorldVertices() override;
    void CreateWorldNormals() override;
    void UpdateWorldNormals() override;
    void DestroyWorldNormals() override;
    SgAVObject* GetObjectByName(const char* pcName) override;
    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    void CreateOBBTree(int iSplitThreshold) override;
    void DestroyOBBTree() override;
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    void UpdateWorldABV() override;
    // One step of the collision traversal with this node as record 0's current object.
    bool TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;
    int FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;
    // A ray that misses the world bound ends here; otherwise the children are asked in slot order.
    bool FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) override;
    void UpdateWorldBound() override;
    SgFadeProperty* GetFadeProperty() const override;
    // Passes the state, with this node's properties over a copy when it has any, to every child.
    void UpdatePropertiesDownward(SgPropertyState* pkParentState) override;
    // Passes the state, with this node's effects added to a copy when it has any, to every child.
    void UpdateEffectsDownward(SgDynamicEffectState* pkParentState) override;
    // Culls every child when one of them contributes a bound.
    void OnVisible(SgCamera* pkCamera) override;

    // The parent's effect state with this node's effects added: the parent's state itself (null
    // stays null) when it has none, else a new state (bCopy, or no parent state) or the parent's
    // state changed in place.
    SgPointer<SgDynamicEffectState> PushLocalEffects(SgDynamicEffectState* pkParentState, bool bCopy);
    // The effect state gathered from the root down to and including this node, made afresh; null
    // when no effect reaches it.
    SgPointer<SgDynamicEffectState> GatherEffectState();

    // Null is ignored. The child leaves its former parent (this node too) first; with
    // bFirstAvailable it takes the lowest empty slot, else it is appended.
    virtual void AttachChild(SgAVObject* pkChild, bool bFirstAvailable = false);
    // Empties the child's slot (the size drops by one when it was the last slot) and hands the
    // child over; null when it is not a child of this node.
    virtual SgPointer<SgAVObject> DetachChild(SgAVObject* pkChild);
    // As DetachChild for the child in the slot; null for an empty slot or one beyond the size.
    virtual SgPointer<SgAVObject> DetachChildAt(unsigned int uiIndex);
    // Puts the child (null allowed) into the slot, growing the size to the index when needed, and
    // hands the former child over.
    virtual SgPointer<SgAVObject> SetAt(unsigned int uiIndex, SgAVObject* pkChild);
    // The world bound from the children (or moved with the node for a fixed bound), then the same
    // for every ancestor.
    virtual void UpdateUpwardPass();

    // When slots are empty: moves the children to the front in their order and cuts the storage
    // to their number.
    void CompactChildren();
    // The child in a slot below the size, no reference added.
    SgAVObject* GetAt(unsigned int uiIndex) const { return m_kChildren.GetAt(uiIndex); }
    // One past the highest slot in use, and the number of children.
    unsigned int GetArrayCount() const { return m_kChildren.GetSize(); }
    unsigned int GetChildCount() const { return m_kChildren.GetEffectiveSize(); }

    // False when the effect is null or already attached; otherwise the effect becomes the head of
    // this node's list and the node is added to the effect's.
    bool AttachEffect(SgDynamicEffect* pkEffect);
    // Unlinks the effect and the node on both sides; false when the effect is not attached.
    bool DetachEffect(SgDynamicEffect* pkEffect);
    // Unlinks every effect; false when there was none.
    bool DetachAllEffects();
    const SgTList<SgDynamicEffect*>& GetEffectList() const { return m_kEffectList; }

    const SgBound& GetModelBound() const { return m_kModelBound; }
    void SetModelBound(const SgBound& kBound) { m_kModelBound = kBound; }
    void SetFadeProperty(SgFadeProperty* pkProperty);

    // True when the object is this node or one of its ancestors, so that attaching it here would
    // make the tree a loop.
    bool IsSelfOrAncestor(const SgAVObject* pkObject) const;

protected:
    // Member copy for cloning: the scene-object members, then a clone of every child in its slot.
    void CopyMembers(SgNode* pkClone);
    // The world bound from the contributing children; sets or clears the child-bound bit.
    void MergeChildBounds();

private:
    friend class SgDynamicEffect;

    void ReleaseChildren();

    SgTArray<SgPointer<SgAVObject>> m_kChildren{1, 1};
    SgTList<SgDynamicEffect*> m_kEffectList;
    SgBound m_kModelBound;
    // Held, so that a property detached from an ancestor stays valid until the next update.
    SgPointer<SgFadeProperty> m_spFadeProperty;
};
