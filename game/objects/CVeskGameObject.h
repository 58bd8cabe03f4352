#pragma once
// The base of every placed, living thing of a level. An object has a name, its type, optionally a
// scene node that represents it, three relations to other objects (owner, update parent, render
// parent), listeners that receive its events, and membership flags for the level's update, render,
// visibility and pending-removal lists. List membership is by intrusive links and flag bits, so
// joining and leaving a list costs nothing per frame; frame stamps keep an object from being
// updated or drawn twice in one frame.
//
// Objects are held through CVeskObjectRef handles; the level's handles own them, and removing an
// object from its level destroys it.
//
// The object also takes part in the culling of the nodes it lists as extra nodes: culling asks it
// through IsInViewRange whether such a node is to be drawn for a camera.
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgCullingCallback.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskObjectWithRefProp.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectVizInfo.h"

class CPhysicalCollisionInfo;
class CVeskGameLevel;
class CVeskGameLevelVizMgr;
class CVeskGameObjectType;
class SgCamera;
struct CVeskGameFrameInfo;

class CVeskGameObject : public CVeskObjectWithRefProp, public SgCullingCallback {
public:
    // Flag bits.
    static constexpr uint32_t FLAG_ACTIVE = 0x1;
    // A mark without behaviour of its own (every tenth event particle system carries it).
    static constexpr uint32_t FLAG_MARK = 0x2;
    static constexpr uint32_t FLAG_ENABLED = 0x4;
    static constexpr uint32_t FLAG_NODE_IS_SGNODE = 0x8;
    static constexpr uint32_t FLAG_NEVER_UPDATED = 0x10;
    static constexpr uint32_t FLAG_PASS0_PENDING = 0x20;
    static constexpr uint32_t FLAG_PASS1_PENDING = 0x40;
    static constexpr uint32_t FLAG_RENDERABLE = 0x80;
    static constexpr uint32_t FLAG_MARKED_FOR_REMOVAL = 0x100;
    static constexpr uint32_t FLAG_VISIBILITY_TRACKING = 0x200;
    static constexpr uint32_t FLAG_COMMITTED_VISIBLE = 0x400;
    static constexpr uint32_t FLAG_VISIBLE_THIS_FRAME = 0x800;
    static constexpr uint32_t INITIAL_FLAGS = FLAG_ACTIVE | FLAG_ENABLED | FLAG_NEVER_UPDATED | FLAG_PASS0_PENDING |
                                              FLAG_PASS1_PENDING;

    // Relations, also the indices of the relation arrays.
    enum Relation { RELATION_OWNER = 0, RELATION_UPDATE = 1, RELATION_RENDER = 2, RELATION_COUNT = 3 };

    // Visibility modes.
    enum VizMode { VIZ_NONE = 0, VIZ_DYNAMIC = 1, VIZ_STATIC = 2, VIZ_STATIC_FIXED = 3 };

    CVeskGameObject(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObject() override;

    // ---- Overridables
    // Updates the update children (derived classes call it to update the objects they carry).
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // Draws the render children.
    virtual void Render(const CVeskGameFrameInfo& kInfo, int iPass);
    virtual void OnAddedToLevel();
    virtual void OnRemovedFromLevel();
    virtual void OnVizMgrAttached();
    virtual void OnVizMgrDetached();
    // Called by the level's visibility commit when the committed visible flag changes.
    virtual void OnVisibilityChanged();
    // Culling asks this for every node that lists the object in its culling-callback list.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    virtual void SetEnabled(bool bEnabled);
    virtual void OnCollision(CPhysicalCollisionInfo* pkInfo);
    // Passes the event to every listener's PostEvent, in listener order. The value is
    // pointer-sized: triggers pass the physical object that entered them.
    virtual void HandleEvent(intptr_t iValue, const VeskString& kEvent);
    // Run by the level when the object leaves it: every relation, in both directions, is cleared.
    virtual void DetachRelations();
    // Called once for every object when the level's objects have all been created.
    virtual void OnLevelCreated();
    // HandleEvent when the object is in a level, else nothing.
    virtual void PostEvent(intptr_t iValue, const VeskString& kEvent);

    // ---- Frame work
    void UpdateIfDue(const CVeskGameFrameInfo& kInfo);
    void RenderIfDue(const CVeskGameFrameInfo& kInfo, int iPass);

    // ---- Relations
    void SetOwner(CVeskGameObject* pkOwner) { SetRelation(RELATION_OWNER, pkOwner); }
    void SetRenderParent(CVeskGameObject* pkParent) { SetRelation(RELATION_RENDER, pkParent); }
    void SetUpdateParent(CVeskGameObject* pkParent);
    void SetRelation(int iRelation, CVeskGameObject* pkTarget);
    CVeskGameObject* GetRelation(int iRelation) const { return m_apkRelationTarget[iRelation]; }
    CVeskGameObject* GetOwner() const { return m_apkRelationTarget[RELATION_OWNER]; }
    CVeskGameObject* GetUpdateParent() const { return m_apkRelationTarget[RELATION_UPDATE]; }
    CVeskGameObject* GetRenderParent() const { return m_apkRelationTarget[RELATION_RENDER]; }
    // The objects whose relation of that index names this one, in the order they joined.
    const CVeskArray<CVeskGameObject*>& GetRelationArray(int iRelation) const { return m_akRelations[iRelation]; }

    // ---- Flags and list membership
    uint32_t GetFlags() const { return m_uiFlags; }
    bool HasFlag(uint32_t uiFlag) const { return (m_uiFlags & uiFlag) != 0; }
    bool IsActive() const { return HasFlag(FLAG_ACTIVE); }
    bool IsRenderable() const { return HasFlag(FLAG_RENDERABLE); }
    bool IsMarkedForRemoval() const { return HasFlag(FLAG_MARKED_FOR_REMOVAL); }
    bool IsTrackingVisibility() const { return HasFlag(FLAG_VISIBILITY_TRACKING); }
    void SetActive(bool bActive);
    void SetRenderable(bool bRenderable);
    void SetVisibilityTracking(bool bTracking);
    void SetMarkFlag(bool bOn) { m_uiFlags = bOn ? (m_uiFlags | FLAG_MARK) : (m_uiFlags & ~FLAG_MARK); }
    // Marks the object and, recursively, every object it owns; the level removes them after the
    // update walk of the frame.
    void MarkForRemoval();

    // ---- Scene node and visibility
    // Binds the node (found again from the node with FromNode) and the visibility mode.
    void SetNode(SgAVObject* pkNode, int iVizMode = VIZ_STATIC);
    SgAVObject* GetNode() const { return m_spNode; }
    void SetVizMode(int iVizMode);
    int GetVizMode() const { return m_iVizMode; }
    void SetVizMgr(CVeskGameLevelVizMgr* pkVizMgr);
    CVeskGameLevelVizMgr* GetVizMgr() const { return m_pkVizMgr; }
    // Drops the manager pointer without the detach hook: the manager's DetachObject does this.
    void ForgetVizMgr() { m_pkVizMgr = nullptr; }
    // Binds to the level's manager and enters the object there when it has a node and a mode.
    void BindToLevelVizMgr();
    CVeskGameObjectVizInfo* GetVizInfo() const { return m_spVizInfo.Get(); }
    // The new record gains its reference before the previous one is released (null allowed).
    void SetVizInfo(CVeskGameObjectVizInfo* pkInfo) { m_spVizInfo = pkInfo; }
    // Called after the object was put down at a new place: the record forgets where it was.
    void UpdateVizInfo();
    // Sets the object's visible-this-frame flag when it tracks visibility and visible is true.
    static void SetVisibleThisFrame(CVeskGameObject* pkObject, bool bVisible);
    // The committed visible flag, copied into one byte shared by every caller.
    const bool* GetVisibleFlag() const;
    // With a node and bAdd, the object lists the node and is asked about it during culling;
    // with a node and not bAdd, it stops; with no node it lets go of every listed node.
    void SetExtraNode(SgAVObject* pkNode, bool bAdd);
    int GetExtraNodeCount() const { return m_kExtraNodes.GetCount(); }
    SgAVObject* GetExtraNode(int iIndex) const { return m_kExtraNodes[iIndex]; }
    // The object bound to the node, or null.
    static CVeskGameObject* FromNode(SgAVObject* pkNode);

    // ---- Events
    // The listener leaves its previous owner's listeners and joins this object's.
    void AddListener(CVeskGameObject* pkListener);
    // Null for an emptied entry.
    CVeskGameObject* GetListener(int iIndex) const;
    // Entries, emptied ones included.
    int GetListenerCount() const { return m_kListeners.GetCount(); }
    // The object whose listeners hold this one, or null.
    CVeskGameObject* GetOwnerLink() const;
    // Whether an on/off switch in state bIsOn changes on the event word.
    static bool EventWordChangesSwitch(bool bIsOn, const VeskString& kWord);

    // ---- Identity
    const VeskString& GetName() const { return m_kName; }
    CVeskGameObjectType* GetType() const { return m_pkType; }
    CVeskGameLevel* GetLevel() const { return m_pkLevel; }
    int GetUpdateStamp() const { return m_iUpdateStamp; }
    int GetRenderStamp(int iPass) const { return m_aiRenderStamp[iPass == 1 ? 1 : 0]; }
    // The next object of the list this one is in (its level's, or its update parent's children).
    CVeskGameObject* GetNextInUpdateList() const { return m_pkUpdateNext; }
    CVeskGameObject* GetNextInRenderList() const { return m_pkRenderNext; }
    CVeskGameObject* GetNextInVisibilityList() const { return m_pkVisibilityNext; }
    CVeskGameObject* GetNextInPendingList() const { return m_pkPendingNext; }
    CVeskGameObject* GetChildUpdateListHead() const { return m_pkChildUpdateHead; }

private:
    friend class CVeskGameLevel;

    // The head of the update list this object belongs in: its update parent's child list, else
    // its level's list; null outside a level without update parent.
    CVeskGameObject** UpdateListHead();
    // The lists share two operations over the link fields; a list without previous links passes
    // null for pPrev.
    using Link = CVeskGameObject* CVeskGameObject::*;
    void LinkAtHead(CVeskGameObject*& rpkHead, Link pNext, Link pPrev);
    void Unlink(CVeskGameObject** ppkHead, Link pNext, Link pPrev);
    void LinkUpdate();
    void UnlinkUpdate();
    void LinkRender();
    void UnlinkRender();
    void LinkVisibility();
    void UnlinkVisibility();
    void LinkPending();
    void UnlinkPending();
    // Leaves the visibility manager: OnVizMgrDetached and the manager's DetachObject.
    void LeaveVizMgr();
    // Clears every relation in both directions; objects that followed this one as update parent
    // move to their level's update list.
    void ClearRelations();
    void SetUpdateParentKeepingActivity(CVeskGameObject* pkParent);
    // Updates or draws the object when it is due for the frame counter.
    void UpdateIfDueAt(const CVeskGameFrameInfo& kInfo, int iFrame);
    void RenderIfDueAt(const CVeskGameFrameInfo& kInfo, int iPass, int iFrame);

    uint32_t m_uiFlags = INITIAL_FLAGS;
    CVeskArray<CVeskGameObject*> m_akRelations[RELATION_COUNT];
    CVeskGameObject* m_pkChildUpdateHead = nullptr;
    CVeskGameLevel* m_pkLevel = nullptr;
    CVeskGameLevelVizMgr* m_pkVizMgr = nullptr;
    int m_iVizMode = VIZ_STATIC;
    CVeskRCPtr<CVeskGameObjectVizInfo> m_spVizInfo;
    CVeskGameObject* m_pkVisibilityNext = nullptr;
    CVeskGameObject* m_pkVisibilityPrev = nullptr;
    CVeskGameObject* m_pkUpdateNext = nullptr;
    CVeskGameObject* m_pkUpdatePrev = nullptr;
    CVeskGameObject* m_pkRenderNext = nullptr;
    CVeskGameObject* m_pkPendingNext = nullptr;
    CVeskGameObjectType* m_pkType;
    VeskString m_kName;
    CVeskArray<SgAVObject*> m_kExtraNodes;
    CVeskArray<CVeskObjectRef> m_kListeners;
    CVeskObjectRef m_kOwnerLink;
    SgPointer<SgAVObject> m_spNode;
    CVeskGameObject* m_apkRelationTarget[RELATION_COUNT] = {nullptr, nullptr, nullptr};
    int m_iUpdateStamp = -1;
    int m_aiRenderStamp[2] = {-1, -1};
};
