#pragma once
// The object placed in the scene graph: a named object with a parent, a local and a world
// transform, velocities, a world bounding sphere, the render-state properties attached to it, two
// flag words, the game objects asked during culling and the last fade value. Nodes, geometry,
// cameras, lights and effects derive from it.
//
// World data and bounds are valid only after an update that covered the object (Update, or one of
// the selective passes); cloning and loading leave them at their initial values.
#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgCullingCallback.h"
#include "Libraries/SgSDK/core/SgObjectNET.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPropertyList.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/SgSDK/core/SgTList.h"
#include "Libraries/SgSDK/core/SgTransform.h"

class SgBoundingVolume;
class SgCamera;
class SgCollisionRecord;
class SgDynamicEffectState;
class SgFadeProperty;
class SgIntersectRecord;
class SgNode;
class SgPick;
class SgPropertyState;

// Called with a contact of the object; a non-zero result ends the collision query.
using SgCollisionCallback = int (*)(SgIntersectRecord& kRecord);

class SgAVObject : public SgObjectNET {
    SG_DECLARE_RTTI
public:
    // Collision propagation, bits 1-3 of the flag word.
    enum PropagationMode : unsigned short {
        NONE = 0,
        USE_TRIANGLES = 1,
        USE_OBBS = 2,
        CONTINUE = 3,
    };

    // Main flag word.
    static constexpr unsigned short APP_CULLED_MASK = 0x0001;
    static constexpr unsigned short PROPAGATE_MASK = 0x000E;
    static constexpr unsigned short PROPAGATE_POS = 1;
    static constexpr unsigned int SELECTIVE_UPDATE_BIT = 4;
    static constexpr unsigned int SELECTIVE_TRANSFORMS_BIT = 5;
    static constexpr unsigned int SELECTIVE_PROP_CONTROLLERS_BIT = 6;
    static constexpr unsigned int SELECTIVE_RIGID_BIT = 7;
    // Nodes: at least one child contributes a world bound.
    static constexpr unsigned int CHILD_BOUND_BIT = 8;
    static constexpr unsigned short INITIAL_FLAGS = 0x0084;

    // Extra flag word.
    static constexpr unsigned int FIXED_BOUND_BIT = 0;
    static constexpr unsigned int NO_DESCENT_BIT = 2;
    static constexpr unsigned int NO_PLANE_TEST_BIT = 3;
    static constexpr unsigned int OWN_CLIP_PLANES_BIT = 4;
    static constexpr unsigned int SHOW_BOUND_BIT = 5;
    static constexpr unsigned int VISUAL_BIT = 6;
    static constexpr unsigned int IS_NODE_BIT = 7;

    // The time given to an update pass when no controller is to run.
    static constexpr float NO_CONTROLLER_TIME = -1.0f;

    ~SgAVObject() override;

    // Record: the named-object record, the flags (remapped for old files), local translation,
    // rotation (row by row), scale and velocity, the property link ids and the collision volume.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // When the time is not NO_CONTROLLER_TIME: the controllers of the properties, then the
    // object's own; nodes go on with their children.
    virtual void UpdateControllers(float fTime);
    virtual void UpdateModelBound();
    // Nodes and geometry move their model data by the transform.
    virtual void ApplyTransform(const SgMatrix3& kRotate, const SgPoint3& kTranslate, bool bInParentSpace);
    virtual void CreateWorldVertices();
    virtual void UpdateWorldVertices();
    virtual void DestroyWorldVertices();
    virtual void CreateWorldNormals();
    virtual void UpdateWorldNormals();
    virtual void DestroyWorldNormals();
    // This object when the name is not null and equals the object's name; nodes search their
    // subtree depth first.
    virtual SgAVObject* GetObjectByName(const char* pcName);
    // Computes the selective-update bits 4-7 of the subtree. The object's parent moves when
    // bTransforms is set; bSelective tells the caller whether anything below needs work, bRigid
    // whether nothing below moves relative to the object.
    virtual void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid);
    virtual void CreateOBBTree(int iSplitThreshold);
    virtual void DestroyOBBTree();
    virtual void UpdateDownwardPass(float fTime, bool bUpdateControllers);
    virtual void UpdateSelectedDownwardPass(float fTime);
    virtual void UpdateRigidDownwardPass(float fTime);
    virtual void UpdatePropertiesDownward(SgPropertyState* pkParentState);
    virtual void UpdateEffectsDownward(SgDynamicEffectState* pkParentState);
    // Geometry keeps the states it was given; other objects have none.
    virtual SgPropertyState* GetPropertyState() const;
    virtual SgDynamicEffectState* GetEffectState() const;
    virtual void OnVisible(SgCamera* pkCamera);
    // The world volume from the model volume and the world transform, when there is a model volume.
    virtual void UpdateWorldABV();
    // Query entry points: record 0's current object is the receiver; the base takes no part.
    virtual bool TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1);
    // 1 when a collision callback ended the query.
    virtual int FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1);
    virtual bool FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick);
    virtual void UpdateWorldBound();
    // World transform from the parent's and the local one.
    virtual void UpdateWorldData();
    virtual SgFadeProperty* GetFadeProperty() const;

    // Controllers to the time (unless NO_CONTROLLER_TIME or bUpdateControllers is clear), world
    // data and bounds of the subtree, then the bounds of every ancestor.
    void Update(float fTime, bool bUpdateControllers = true);

    // World transform from the parent's and the local one by mode: 0 ignores the parent's scale
    // (world scale 1), 1 does so only while the parent's world scale and the local scale are both
    // exactly 1, 2 composes fully; other modes leave the world transform alone. The world bound
    // centre follows the change of the world translation. Vehicles use it for parts that must not
    // inherit a scale.
    void UpdateWorldTransformMode(int iMode);

    // ---- Flags
    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlags(unsigned short usFlags) { m_usFlags = usFlags; }
    void SetFlagBit(bool bValue, unsigned int uiBit);
    bool GetFlagBit(unsigned int uiBit) const { return (m_usFlags >> uiBit) & 1u; }
    bool GetAppCulled() const { return (m_usFlags & APP_CULLED_MASK) != 0; }
    void SetAppCulled(bool bAppCulled) { SetFlagBit(bAppCulled, 0); }
    PropagationMode GetPropagationMode() const {
        return static_cast<PropagationMode>((m_usFlags & PROPAGATE_MASK) >> PROPAGATE_POS);
    }
    void SetPropagationMode(PropagationMode eMode) {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~PROPAGATE_MASK) | ((eMode << PROPAGATE_POS) & PROPAGATE_MASK));
    }
    unsigned short GetExtraFlags() const { return m_usExtraFlags; }
    void SetExtraFlags(unsigned short usFlags) { m_usExtraFlags = usFlags; }
    void SetExtraFlagBit(bool bValue, unsigned int uiBit);
    bool GetExtraFlagBit(unsigned int uiBit) const { return (m_usExtraFlags >> uiBit) & 1u; }
    // The object adds its world bound to its parent's: it is visual, and a node only when one of
    // its children contributes.
    bool ContributesBound() const {
        return GetExtraFlagBit(VISUAL_BIT) && (!GetExtraFlagBit(IS_NODE_BIT) || GetFlagBit(CHILD_BOUND_BIT));
    }

    // ---- Transforms, velocities and bound
    SgNode* GetParent() const { return m_pkParent; }
    const SgTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const SgTransform& kTransform) { m_kLocal = kTransform; }
    const SgMatrix3& GetRotate() const { return m_kLocal.m_Rotate; }
    void SetRotate(const SgMatrix3& kRotate) { m_kLocal.m_Rotate = kRotate; }
    const SgPoint3& GetTranslate() const { return m_kLocal.m_Translate; }
    void SetTranslate(const SgPoint3& kTranslate) { m_kLocal.m_Translate = kTranslate; }
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float fScale) { m_kLocal.m_fScale = fScale; }
    const SgPoint3& GetVelocity() const { return m_kLocalVelocity; }
    void SetVelocity(const SgPoint3& kVelocity) { m_kLocalVelocity = kVelocity; }

    const SgTransform& GetWorldTransform() const { return m_kWorld; }
    // For objects that keep their world transform themselves (vehicles copy their local one).
    void SetWorldTransform(const SgTransform& kTransform) { m_kWorld = kTransform; }
    const SgMatrix3& GetWorldRotate() const { return m_kWorld.m_Rotate; }
    const SgPoint3& GetWorldTranslate() const { return m_kWorld.m_Translate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const SgPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetWorldVelocity(const SgPoint3& kVelocity) { m_kWorldVelocity = kVelocity; }
    const SgBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const SgBound& kBound) { m_kWorldBound = kBound; }

    // Class-wide switch: world velocities follow the parents' (off unless the application sets it).
    static bool GetVelocityPropagation();
    static void SetVelocityPropagation(bool bOn);

    // ---- Properties
    // The property becomes the head of the list; null is ignored.
    void AttachProperty(SgProperty* pkProperty);
    // The first property of the type (0-12), no reference added; null when none.
    SgProperty* GetProperty(int iType) const;
    // Unlinks the first property of the type and hands it over; null for a type outside 0-12 or
    // when there is none.
    SgPointer<SgProperty> RemoveProperty(int iType);
    const SgPropertyList& GetPropertyList() const { return m_kPropertyList; }
    // Unlinks the property from the list; nothing when it is not there.
    void DetachProperty(SgProperty* pkProperty) { m_kPropertyList.Remove(SgPointer<SgProperty>(pkProperty)); }
    // True when one of the attached properties has controllers.
    bool HasPropertyControllers() const;

    // ---- Collision
    // Takes ownership of the volume (null removes it) and makes its world copy from the world
    // transform; the old model and world volumes are deleted.
    void SetModelABV(SgBoundingVolume* pkVolume);
    SgBoundingVolume* GetModelABV() const { return m_pkSeldom ? m_pkSeldom->m_pkModelABV : nullptr; }
    SgBoundingVolume* GetWorldABV() const { return m_pkSeldom ? m_pkSeldom->m_pkWorldABV : nullptr; }
    // First-level test of this object and another moving with their world velocities over the
    // step: the two world volumes when both have one, a volume made from the world bound of the
    // side without one when only one has, else the moving world bounds.
    bool TestCollision(float fTimeStep, SgAVObject* pkOther);
    // The same with the first contact (this object's normal first); outputs written only on a
    // contact.
    bool FindCollisionPoint(float fTimeStep, SgAVObject* pkOther, float& fTime, SgPoint3& kPoint, bool bWantNormals,
                            SgPoint3& kNormal0, SgPoint3& kNormal1);
    SgCollisionCallback GetCollisionCallback() const { return m_pkSeldom ? m_pkSeldom->m_pfnCollisionCallback : nullptr; }
    void* GetCollisionCallbackData() const { return m_pkSeldom ? m_pkSeldom->m_pvCollisionCallbackData : nullptr; }
    void SetCollisionCallback(SgCollisionCallback pfnCallback, void* pvData);
    // Root 0's callback with the record, then root 1's with the two sides exchanged (and exchanged
    // back afterwards); true when either answered non-zero, which ends the query.
    static bool CallCollisionCallbacks(SgIntersectRecord& kRecord);

    // ---- Render state
    // Recomputes the property state of the subtree from the properties on the path from the root.
    void UpdateProperties();
    // The parent's state with this object's properties stored over it (the one nearest the tail
    // of the list wins per type): the parent's state itself when there are none, else a new copy
    // (bCopy) or the parent's state changed in place.
    SgPointer<SgPropertyState> PushLocalProperties(SgPropertyState* pkParentState, bool bCopy);
    // The state gathered from the root down to and including this object, made afresh.
    SgPointer<SgPropertyState> GatherPropertyState();
    // Recomputes the dynamic-effect state of the subtree from the effects of its ancestors.
    void UpdateEffects();

    // ---- Culling
    // Decides whether the object is drawn for the camera: app-culled, faded out, outside one of
    // the camera's planes or refused by a culling callback ends here; otherwise OnVisible. The
    // camera's plane state is as before afterwards.
    void Cull(SgCamera* pkCamera);
    // Class-wide switch: culling asks no culling callback (off unless the application sets it).
    static bool GetSkipCullingCallbacks();
    static void SetSkipCullingCallbacks(bool bSkip);
    // The game object goes to the head of the list; a game object already there is not added
    // again, so that each appears once.
    void AddCullingCallback(SgCullingCallback* pkGameObject);
    void RemoveCullingCallback(SgCullingCallback* pkGameObject);
    const SgTList<SgCullingCallback*>& GetCullingCallbacks() const;
    unsigned char GetFadeValue() const { return m_ucFadeValue; }
    void SetFadeValue(unsigned char ucValue) { m_ucFadeValue = ucValue; }
    // The camera's culling plane state, kept while an accumulator defers the object.
    const unsigned int* GetPlaneState() const { return m_auiPlaneState; }
    void SetPlaneState(const unsigned int auiState[4]);

    // The loader's update of files older than the selective-update version: a scene object
    // without a parent gets its subtree's selective-update bits.
    static void UpdateOldFileObject(SgObject* pkObject);

    // The names from the farthest ancestor (at most 49 above the object) down to the object,
    // joined by "." ("(null)" for a missing name), cut after the last name that fits with its
    // separator and terminator; always terminated. A null buffer or a length below 1 is returned
    // untouched.
    char* GetPathName(char* pcBuffer, int iLength) const;

protected:
    SgAVObject();
    // Member copy for cloning: the named-object members, the flags, local transform and velocity,
    // and the properties (shared through the clone map, else cloned) in the source's order.
    void CopyMembers(SgAVObject* pkClone);
    // The controller step of the update passes.
    void RunPropertyControllers(float fTime);
    void RunOwnControllers(float fTime);
    // Clones of the properties at the head of the clone's list, tail first.
    void CloneProperties(SgAVObject* pkClone);

private:
    friend class SgNode;

    // What few objects use lives apart, made on first use: a scene holds many thousands of
    // objects, and most have no collision volume, collision callback or culling callback.
    struct Seldom : CVeskHeapObject {
        ~Seldom();
        SgBoundingVolume* m_pkModelABV = nullptr;
        SgBoundingVolume* m_pkWorldABV = nullptr;
        SgCollisionCallback m_pfnCollisionCallback = nullptr;
        void* m_pvCollisionCallbackData = nullptr;
        SgTList<SgCullingCallback*> m_kCullingCallbacks;
    };
    // Null when it cannot be had.
    Seldom* MakeSeldom();

    // Small members first and the floats together, so that no padding falls between them.
    unsigned short m_usFlags = INITIAL_FLAGS;
    unsigned short m_usExtraFlags = 1u << VISUAL_BIT;
    unsigned char m_ucFadeValue = 255;
    SgBound m_kWorldBound;
    SgTransform m_kLocal;
    SgTransform m_kWorld;
    SgPoint3 m_kLocalVelocity;
    SgPoint3 m_kWorldVelocity;
    unsigned int m_auiPlaneState[4] = {};
    SgNode* m_pkParent = nullptr;
    SgPropertyList m_kPropertyList;
    Seldom* m_pkSeldom = nullptr;
};

// UpdateWorldTransformMode on the object and, when recursive, on every object below it.
void UpdateWorldTransformsForMode(SgAVObject* pkObject, bool bRecursive, int iMode);
