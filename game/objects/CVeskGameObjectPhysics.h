#pragma once
// The physics part of a game object: reads the [Physics] section of the node's INI text, derives
// or shares the collision geometry, makes the physical object in the level's physics world and
// places it where the node is, passes collisions on to the game object, and reads the
// [Constraint] section. Also the collision-group bits handed out to the players' cars and the ray
// cast that puts things on the ground.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CPhysicalCollisionInfo;
class CPhysicalGeometry;
class CPhysicalObject;
class CPhysicalObjectTemplate;
class CVeskGameLevel;
class CVeskGameObject;
class CVeskIniFile;
class CVeskSgApplication;
class PkBody;
struct CVeskGameFrameInfo;

class CVeskGameObjectPhysics : public CVeskObjectNoCopy {
public:
    // Creation flags the part adds to the caller's.
    static constexpr uint32_t FLAG_NOT_DRIVABLE = 0x2;
    static constexpr uint32_t FLAG_SOLID = 0x4;
    // The first collision-group bit handed out after a reset.
    static constexpr uint32_t FIRST_GROUP_BIT = 0x800;

    CVeskGameObjectPhysics();
    virtual ~CVeskGameObjectPhysics();

    virtual void CreatePhysicalObject(CVeskGameLevel* pkLevel);
    virtual void ReadSettings(CVeskGameObject* pkObject, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                              CVeskSgApplication* pkApplication, uint32_t uiFlags);
    // Keeps the object, reads the settings into a template, makes the physical object and drops
    // the template.
    virtual void Create(CVeskGameObject* pkObject, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                        CVeskSgApplication* pkApplication, uint32_t uiFlags);
    // True when the physical object is in its world and not fixed.
    virtual bool IsMovable() const;
    bool IsFixed() const;

    void SetSimulated(bool bSimulated);
    // Moves the physical object to the node's local placement.
    void SyncPhysicsToNode();
    // Copies the physical object's pose (game units, world axes) into the node's local placement
    // (relative to its parent) and updates the node; with a visibility manager in dynamic mode the
    // object is placed there anew. Only
    // while the level's physics runs, the physical object is in its world and the node is a
    // scene node; false otherwise.
    bool SyncNodeToPhysics(const CVeskGameFrameInfo& kInfo);
    // The same copy whatever the level's state, the node updated at the given time.
    bool CopyPoseToNode(float fTime);

    // Reads [Constraint] of the node's INI text and ties the physical object to the world.
    void CreateConstraint();

    // The creation template lives from NewTemplate to DeleteTemplate; kinds that change it between
    // ReadSettings and CreatePhysicalObject (phantoms make it fixed) call these themselves.
    void NewTemplate();
    void DeleteTemplate();

    CVeskGameObject* GetObject() const { return m_pkObject; }
    CPhysicalObject* GetPhysicalObject() const { return m_pkPhysicalObject; }
    CPhysicalGeometry* GetGeometry() const { return m_pkGeometry; }
    CPhysicalObjectTemplate* GetTemplate() const { return m_pkTemplate; }
    bool IsDebug() const { return m_bDebug; }

    // The game object whose physical object the kit body belongs to, or null.
    static CVeskGameObject* GetGameObjectOfKitObject(const PkBody* pkBody);

    // Two counters of collision-group bits: a reset puts the first (with bBoth also the second) at
    // 0x800; each allocation gives the counter's bit and moves it one place left.
    static void ResetGroupBits(bool bBoth);
    static uint32_t AllocateGroupBit();
    static uint32_t AllocateSecondGroupBit();

    // Casts a ray straight down from the point over the length through the level's physics
    // world. On a hit the result is the hit point lifted by fLift; without one, or without a
    // physics world, the point itself.
    static void RayCastToGround(SgPoint3* pkOut, const SgPoint3& kPoint, float fLength, float fLift,
                                CVeskGameLevel* pkLevel);

protected:
    // The hook the physics layer calls for the physical object's collisions: passed on to the
    // game object once its level's physics has stepped.
    static void CollisionHook(CPhysicalCollisionInfo* pkInfo, CPhysicalObject* pkObject);

    CVeskGameObject* m_pkObject = nullptr;
    bool m_bDebug = false;
    CPhysicalObjectTemplate* m_pkTemplate = nullptr;
    CPhysicalGeometry* m_pkGeometry = nullptr;
    CPhysicalObject* m_pkPhysicalObject = nullptr;
};
