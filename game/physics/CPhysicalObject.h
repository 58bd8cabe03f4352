#pragma once
// The game's side of one simulated body: the link to the kit body, a pose cached once per world
// step, the collision masks the pair filter reads, the callbacks through which game objects hear of
// collisions, contacts and sleep, and the force actuators pushing it. Made only by the world
// manager through its creators.
#include <cstdint>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "platform/physkit/PkBodyTemplate.h"
#include "platform/physkit/PkConstraintTemplate.h"
#include "platform/physkit/PkVec3.h"

class CPhysicalActuatorForce;
class CPhysicalCollisionInfo;
class CPhysicalGeometry;
class CPhysicalObject;
class CPhysicalObjectCollisionCallback;
class CPhysicalWorldManager;
class PkBody;
class PkConstraint;
class PkMaterial;

// The kit's constraint template with its defaults; callers fill it (anchor in physics units, the
// body's own axes) and hand it to CPhysicalObject::AddConstraint.
class CPhysicalConstraintTemplate : public PkConstraintTemplate {};

// Creation values: the kit's own part, then the game's.
class CPhysicalObjectTemplate : public PkBodyTemplate {
public:
    using CollisionCallback = void (*)(CPhysicalCollisionInfo* pkInfo, CPhysicalObject* pkObject);

    CPhysicalObjectTemplate();

    // Stores the group and writes its decimal text as the kit's no-collision group text; a text
    // longer than 7 characters does not fit the kit's field and becomes "###".
    void SetCollisionGroup(int32_t iGroup);
    const char* GetNoCollisionGroup() const { return m_acNoCollisionGroup; }

    VeskString m_kName;
    int32_t m_iCollisionGroup = 0;
    uint8_t m_ucIsBall = 0;
    float m_fBallRadius = 1.0f;
    CPhysicalGeometry* m_pkGeometry = nullptr;
    SgMatrix3 m_kRotation;
    SgPoint3 m_kMassCentreShift;
    uint8_t m_ucCollisionEnabled = 0;
    uint8_t m_ucSimulateAtOnce = 0;
    uint8_t m_ucIsPartOfPile = 0;
    // The creator's flags (0x2 not drivable, 0x4 solid); the object keeps them for its users.
    uint32_t m_uiCreationFlags = 0;
    void* m_pvOwner = nullptr;
    CollisionCallback m_pfnCollisionCallback = nullptr;
    CollisionCallback m_pfnContactBeginCallback = nullptr;
    CollisionCallback m_pfnContactEndCallback = nullptr;

private:
    char m_acNoCollisionGroup[8] = {};
};

class CPhysicalObject : public CVeskObjectNoCopy {
public:
    using EnableCallback = void (*)(int iReason, CPhysicalObject* pkObject);
    // True refuses the pair; the pair pointer holds the two kit bodies in the filter's order.
    using FilterCallback = bool (*)(CPhysicalObject* pkSelf, CPhysicalObject* pkOther, PkBody* const* ppkPair);
    using CollisionCallback = CPhysicalObjectTemplate::CollisionCallback;

    CPhysicalObject();
    virtual ~CPhysicalObject();

    virtual void DetachFromWorld();
    virtual bool CreateFromTemplate(const CPhysicalObjectTemplate& kTemplate, const SgPoint3& kPosition);
    virtual bool SetEnabled(bool bEnabled);
    // Moves the body to the pose (game units) and makes the next read ask the kit again.
    virtual void SetTransform(const SgPoint3& kPosition, const SgMatrix3& kRotation);
    // The rotation Rz(az) x Rx(ax) x Ry(ay) of the angles (ax, ay, az).
    virtual void SetTransformFromAngles(const SgPoint3& kPosition, const SgPoint3& kAngles);
    // A local constraint of the body in the world; null without a kit body (or for a fixed one).
    virtual PkConstraint* AddConstraint(const CPhysicalConstraintTemplate* pkTemplate);
    PkConstraint* GetConstraint() const { return m_pkConstraint; }

    // Refreshes the cache from the kit when the world has stepped since the last refresh.
    void UpdateCachedPose();
    void UpdateFromSimulation();
    const SgPoint3& GetPosition() { UpdateCachedPose(); return m_kPosition; }
    const SgPoint3& GetPhysicsPosition() { UpdateCachedPose(); return m_kPhysicsPosition; }
    const SgMatrix3& GetRotation() { UpdateCachedPose(); return m_kRotation; }
    const SgPoint3& GetVelocity() { UpdateCachedPose(); return m_kVelocity; }
    void GetRotationSpeed(SgPoint3& kOut) const;
    void PushAtLocalPoint(const SgPoint3& kPoint, const SgPoint3& kImpulse);

    // Returns the new actuator's index.
    int AddForceActuator(const SgPoint3& kPoint);
    void SetForceActuator(const SgPoint3& kForce, int iIndex);
    CPhysicalActuatorForce* GetForceActuator(int iIndex) const;

    PkBody* GetKitObject() const { return m_pkKitObject; }
    // The physical object a kit body was made for, or null (bodies of others, detached objects).
    static CPhysicalObject* FromKitObject(const PkBody* pkBody);
    // Whether it has a body in its world's simulation.
    bool IsInWorld() const { return m_pkKitObject && m_pkWorld; }
    // Fixed bodies (floors, phantoms) never move.
    bool IsFixed() const;
    CPhysicalGeometry* GetGeometry() const { return m_pkGeometry; }
    CPhysicalWorldManager* GetWorld() const { return m_pkWorld; }
    void SetWorld(CPhysicalWorldManager* pkWorld) { m_pkWorld = pkWorld; }
    void* GetOwner() const { return m_pvOwner; }
    // The client the object belongs to (a game object); cleared when that client goes first.
    void SetOwner(void* pvOwner) { m_pvOwner = pvOwner; }
    uint32_t GetCreationFlags() const { return m_uiCreationFlags; }
    bool IsPartOfPile() const { return m_bPartOfPile; }
    bool IsEnabled() const { return m_bEnabled; }
    const char* GetNoCollisionGroup() const { return m_acNoCollisionGroup; }
    const PkVec3& GetMassCentre() const { return m_kMassCentre; }
    bool HasShiftedMassCentre() const { return m_bMassCentreSet; }
    uint32_t GetStamp() const { return m_uiStamp; }
    // How often the cache was filled from the kit.
    uint32_t GetKitReadCount() const { return m_uiKitReads; }
    int GetOpenContactCount() const { return m_iOpenContacts; }
    const PkMaterial* GetContactPartnerMaterial() const { return m_pkContactPartnerMaterial; }

    // Called by the listeners of the kit's events.
    void NotifyEnabled(bool bEnabled);
    void OnContactOpened() { ++m_iOpenContacts; }
    // The partner material is forgotten when the last open contact closes.
    void OnContactClosed() {
        if (--m_iOpenContacts == 0) m_pkContactPartnerMaterial = nullptr;
    }
    void SetContactPartnerMaterial(const PkMaterial* pkMaterial) { m_pkContactPartnerMaterial = pkMaterial; }

    EnableCallback m_pfnEnableCallback = nullptr;
    FilterCallback m_pfnFilterCallback = nullptr;
    CollisionCallback m_pfnCollisionCallback = nullptr;
    CollisionCallback m_pfnContactBeginCallback = nullptr;
    CollisionCallback m_pfnContactEndCallback = nullptr;
    uint32_t m_uiCollisionGroupMask = 0;
    uint32_t m_uiCollisionIdentMask = 0;

private:
    CPhysicalGeometry* m_pkGeometry = nullptr;
    PkBody* m_pkKitObject = nullptr;
    PkConstraint* m_pkConstraint = nullptr;
    CVeskArray<CPhysicalActuatorForce*> m_kActuators;
    CPhysicalObjectCollisionCallback* m_pkCollisionListener = nullptr;
    bool m_bEnabled = false;
    void* m_pvOwner = nullptr;
    uint32_t m_uiCreationFlags = 0;
    bool m_bPartOfPile = false;
    PkVec3 m_kMassCentre;
    bool m_bMassCentreSet = false;
    SgPoint3 m_kPhysicsPosition;
    SgMatrix3 m_kRotation;
    SgPoint3 m_kPosition;
    SgPoint3 m_kVelocity;
    uint32_t m_uiStamp = 0;
    uint32_t m_uiKitReads = 0;
    const PkMaterial* m_pkContactPartnerMaterial = nullptr;
    int m_iOpenContacts = 0;
    CPhysicalWorldManager* m_pkWorld = nullptr;
    char m_acNoCollisionGroup[8] = {};
};

// Static level bodies ("MapObject") and movable ones ("RealObject"); the kind is the class alone.
class CMapObject : public CPhysicalObject {};
class CRealObject : public CPhysicalObject {};
