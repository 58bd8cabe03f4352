/*
 * Implements the physics part. Create runs NewTemplate, ReadSettings, CreatePhysicalObject and
 * DeleteTemplate in that order, so the template lives only during creation. ReadSettings turns
 * [Physics] entries into the template, choosing a material and finding or building a named
 * geometry shared through the world. CreatePhysicalObject makes the body where the node is.
 * Afterwards SyncPhysicsToNode and CopyPoseToNode keep node and body in step. CollisionHook passes
 * collisions to the game object, and the group-bit counters live in the shared objects state.
 */
#include "game/objects/CVeskGameObjectPhysics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/objects/CollisionGeometryCollector.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkEnvironment.h"

namespace {

// Movement and rotation damping written into every template ReadSettings fills.
constexpr float kSpeedDamping = 0.05f;
constexpr float kRotationSpeedDamping = 0.6f;

bool Is(const VeskString& kWord, const char* pcWord) { return StrCmpFlag(kWord.GetText(), pcWord, 0) == 0; }

// The comma-separated floats of the text; false unless there are exactly three.
bool ReadThreeFloats(const VeskString& kText, SgPoint3& kOut) {
    float afValues[3] = {};
    int iItems = 0;
    const char* pc = kText.GetText();
    while (true) {
        // strtof reads 0 from text without a number, so "1,,3" gives 1, 0 and 3.
        if (iItems < 3) afValues[iItems] = std::strtof(pc, nullptr);
        // Every item is counted even past three, so extra values make the result false: "1,2,3,4"
        // counts 4 and is rejected, and an empty text counts 1.
        ++iItems;
        pc = std::strchr(pc, ',');
        if (!pc) break;
        ++pc;
    }
    if (iItems != 3) return false;
    kOut = SgPoint3(afValues[0], afValues[1], afValues[2]);
    return true;
}

bool IsIdentity(const SgMatrix3& kRotation) { return kRotation == SgMatrix3::IDENTITY; }

}  // namespace

CVeskGameObjectPhysics::CVeskGameObjectPhysics() = default;

// The owner link is cleared first, so CollisionHook and GetGameObjectOfKitObject find no game
// object for the body from then on.
CVeskGameObjectPhysics::~CVeskGameObjectPhysics() {
    DeleteTemplate();
    if (m_pkPhysicalObject) {
        m_pkPhysicalObject->SetOwner(nullptr);
        delete m_pkPhysicalObject;
        m_pkPhysicalObject = nullptr;
    }
}

void CVeskGameObjectPhysics::Create(CVeskGameObject* pkObject, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                                    CVeskSgApplication* pkApplication, uint32_t uiFlags) {
    m_pkObject = pkObject;
    NewTemplate();
    ReadSettings(pkObject, pkIni, pkLevel, pkApplication, uiFlags);
    CreatePhysicalObject(pkLevel);
    DeleteTemplate();
}

void CVeskGameObjectPhysics::NewTemplate() {
    // Deleting first lets NewTemplate be called twice without leaking the earlier template.
    delete m_pkTemplate;
    m_pkTemplate = new CPhysicalObjectTemplate;
}

void CVeskGameObjectPhysics::DeleteTemplate() {
    delete m_pkTemplate;
    m_pkTemplate = nullptr;
}

void CVeskGameObjectPhysics::ReadSettings(CVeskGameObject* pkObject, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                                          CVeskSgApplication*, uint32_t uiFlags) {
    // Without a template or INI text, nothing is read, and the template and geometry stay as they
    // were.
    if (!m_pkTemplate || !pkIni) return;
    m_pkObject = pkObject;
    SgAVObject* pkNode = pkObject ? pkObject->GetNode() : nullptr;
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;

    // The current flag is the default, so a missing entry keeps an earlier setting.
    m_bDebug = pkIni->GetBool("Physics", "debug", m_bDebug);
    bool bBall = pkIni->GetBool("Physics", "isBall", false);
    const bool bCollisionEnabled = pkIni->GetBool("Physics", "CollisionEnabled", true);
    const bool bPartOfPile = pkIni->GetBool("Physics", "isPartOfPile", false);
    const float fMass = pkIni->GetFloat("Physics", "mass", 10.0f);
    VeskString kFeed, kType, kMaterialName, kSkinId, kShiftText;
    pkIni->GetString(kFeed, "Physics", "feed", "hull");
    pkIni->GetString(kType, "Physics", "type", "none");
    const bool bDrivable = pkIni->GetBool("Physics", "IsDrivable", true);
    const bool bSolid = pkIni->GetBool("Physics", "IsSolid", false);
    pkIni->GetString(kMaterialName, "Physics", "material", "");
    pkIni->GetString(kSkinId, "Physics", "TrackOptSkinID", "");
    pkIni->GetString(kShiftText, "Physics", "MassCenterShift", "0,0,0");
    const bool bFloor = Is(kType, "floor");
    // The world bound radius sizes box and ball shapes; without a node it is 0.
    const float fRadius = pkNode ? pkNode->GetWorldBound().m_fRadius : 0.0f;

    CPhysicalMaterial* pkMaterial = nullptr;
    // A non-drivable floor uses "rails", a non-floor with no material name uses "debris", and
    // others use their named material. A name the world does not know falls back to
    // "DefaultMaterial". For example, type floor with IsDrivable 0 gives "rails" whatever material
    // says. A world implies a level here.
    if (pkWorld && pkLevel->GetMaterialHandler()) {
        VeskString kUsed = kMaterialName;
        if (bFloor && !bDrivable) {
            kUsed = "rails";
        } else if (kMaterialName.IsEmpty() && !bFloor) {
            kUsed = "debris";
        }
        pkMaterial = pkWorld->FindMaterial(kUsed);
        if (!pkMaterial) pkMaterial = pkWorld->FindMaterial("DefaultMaterial");
    }

    CollisionGeometryCollector kCollector(pkNode);
    // With a skin id, the geometry is named skin id plus feed; otherwise collector name plus
    // "Geom". Objects with the same geometry name share one geometry, and only the first builds
    // it.
    const VeskString kGeometryName = kSkinId.IsEmpty() ? kCollector.GetName() + "Geom" : kSkinId + kFeed;
    CPhysicalGeometry* pkGeometry = pkWorld ? pkWorld->FindGeometry(kGeometryName) : nullptr;
    if (pkWorld && !pkGeometry) {
        // The box side is the bounding diameter: radius 3 gives a 6 by 6 by 6 box.
        if (Is(kFeed, "box")) {
            const SgPoint3 kSide(2.0f * fRadius, 2.0f * fRadius, 2.0f * fRadius);
            pkGeometry = pkWorld->AddPrimitiveGeometry(kGeometryName, CPhysicalGeometry::KIND_BOX, kSide, kSide);
        } else if (Is(kFeed, "ball")) {
            // A ball feed builds no geometry and only marks the template as a ball with the bound
            // radius.
            bBall = true;
        } else if (Is(kFeed, "triangles")) {
            const SgPoint3 kUnit(1.0f, 1.0f, 1.0f);
            pkGeometry = pkWorld->AddPrimitiveGeometry(kGeometryName, CPhysicalGeometry::KIND_NO_SURFACE, kUnit, kUnit);
            if (pkGeometry) {
                const CVeskArray<SgPoint3>& kCorners =
                    kCollector.GetTriangles(CollisionGeometryCollector::MODE_TRIANGLES, true);
                pkGeometry->BeginTriangles();
                // Corners come in threes, and one or two left over are ignored: 7 corners give 2
                // triangles.
                for (int i = 0; i + 2 < kCorners.GetCount(); i += 3)
                    pkGeometry->AddTriangle(kCorners[i], kCorners[i + 1], kCorners[i + 2]);
                pkGeometry->EndTriangles(!bFloor);
            }
        } else {
            // Any other feed, including the default "hull", builds a mesh from the collected hull
            // points.
            const CVeskArray<SgPoint3>& kPoints =
                kCollector.GetTriangles(CollisionGeometryCollector::MODE_HULL_POINTS, true);
            pkGeometry = pkWorld->AddMeshGeometry(kGeometryName, kPoints.GetCount(), kPoints.GetData());
        }
    }
    // A geometry whose surface could not be built is left out; the physics layer then makes no body.
    if (pkGeometry && !pkGeometry->GetSurface()) pkGeometry = nullptr;
    m_pkGeometry = pkGeometry;

    CPhysicalObjectTemplate& kTemplate = *m_pkTemplate;
    kTemplate.m_kName = VeskString(pkNode && pkNode->GetName() ? pkNode->GetName() : "") + "Template";
    kTemplate.m_pvOwner = pkObject;
    kTemplate.mass = fMass;
    kTemplate.material = pkMaterial;
    kTemplate.m_pkGeometry = pkGeometry;
    kTemplate.m_ucIsBall = bBall ? 1 : 0;
    kTemplate.m_fBallRadius = fRadius;
    kTemplate.inertiaFactor = 1.0f;
    SgPoint3 kShift;
    // A MassCenterShift that is not exactly three numbers leaves the template's own shift.
    if (ReadThreeFloats(kShiftText, kShift)) kTemplate.m_kMassCentreShift = kShift;
    kTemplate.linearDamping = kSpeedDamping;
    kTemplate.angularDamping = kRotationSpeedDamping;
    // Only type "frozen" starts the body frozen and unsimulated, and only "floor" makes it fixed.
    // Other types, including "none", start simulating.
    const bool bFrozen = Is(kType, "frozen");
    kTemplate.m_ucSimulateAtOnce = bFrozen ? 0 : 1;
    kTemplate.startFrozen = bFrozen;
    kTemplate.fixed = bFloor;
    kTemplate.m_ucIsPartOfPile = bPartOfPile ? 1 : 0;
    kTemplate.collisionEnabled = bCollisionEnabled;
    kTemplate.m_ucCollisionEnabled = bCollisionEnabled ? 1 : 0;
    kTemplate.m_pfnCollisionCallback = &CollisionHook;
    // The caller's flags pass through with the drivable and solid flags added: caller 0x1 with
    // IsDrivable 0 and IsSolid 1 gives 0x1 | 0x2 | 0x4 = 0x7.
    kTemplate.m_uiCreationFlags = uiFlags | (bDrivable ? 0u : FLAG_NOT_DRIVABLE) | (bSolid ? FLAG_SOLID : 0u);
}

void CVeskGameObjectPhysics::CreatePhysicalObject(CVeskGameLevel* pkLevel) {
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    SgAVObject* pkNode = m_pkObject ? m_pkObject->GetNode() : nullptr;
    // Does nothing without a world or template, and never replaces an existing physical object.
    if (!pkWorld || !m_pkTemplate || m_pkPhysicalObject) return;
    const SgPoint3 kTranslate = pkNode ? pkNode->GetTranslate() : SgPoint3();
    // The body starts in the node's own rotation too: a rotated node directly under the scene
    // root would otherwise lose its rotation to the first pose copied back from the physics.
    if (pkNode) m_pkTemplate->m_kRotation = pkNode->GetRotate();
    m_pkPhysicalObject = pkWorld->CreateObjectFromTemplate("RealObject", *m_pkTemplate, kTranslate);
    if (!m_pkPhysicalObject || !pkNode) return;
    const SgNode* pkParent = pkNode->GetParent();
    // Only a node at least two levels below the root is moved to its world transform, and only if
    // its world translation differs from the local one or its world rotation is not the identity.
    // A node directly under the root keeps its local placement.
    if (pkParent && pkParent->GetParent() &&
        (!(pkNode->GetWorldTranslate() == kTranslate) || !IsIdentity(pkNode->GetWorldRotate()))) {
        m_pkPhysicalObject->SetTransform(pkNode->GetWorldTranslate(), pkNode->GetWorldRotate());
    }
}

bool CVeskGameObjectPhysics::IsMovable() const {
    // A body outside its world counts as not movable even when it is not fixed.
    return m_pkPhysicalObject && m_pkPhysicalObject->IsInWorld() && !m_pkPhysicalObject->IsFixed();
}

bool CVeskGameObjectPhysics::IsFixed() const { return m_pkPhysicalObject && m_pkPhysicalObject->IsFixed(); }

void CVeskGameObjectPhysics::SetSimulated(bool bSimulated) {
    if (m_pkPhysicalObject) m_pkPhysicalObject->SetEnabled(bSimulated);
}

void CVeskGameObjectPhysics::SyncPhysicsToNode() {
    SgAVObject* pkNode = m_pkObject ? m_pkObject->GetNode() : nullptr;
    if (m_pkPhysicalObject && pkNode) m_pkPhysicalObject->SetTransform(pkNode->GetTranslate(), pkNode->GetRotate());
}

bool CVeskGameObjectPhysics::CopyPoseToNode(float fTime) {
    // Fails, leaving the node untouched, without an owner or a body in its world.
    if (!m_pkObject || !m_pkPhysicalObject || !m_pkPhysicalObject->IsInWorld()) return false;
    SgNode* pkNode = SgDynamicCast<SgNode>(m_pkObject->GetNode());
    if (!pkNode) return false;
    m_pkPhysicalObject->UpdateCachedPose();
    SgTransform kPose(m_pkPhysicalObject->GetRotation(), m_pkPhysicalObject->GetPosition(), 1.0f);
    // The physics places the node in the world; below a moved parent that is not its local place.
    const SgNode* pkParent = pkNode->GetParent();
    // A parent with the default world transform needs no conversion. With an unrotated parent at
    // world (10,0,0), a body at (12,0,0) puts the node at local (2,0,0).
    if (pkParent && pkParent->GetWorldTransform() != SgTransform()) {
        SgTransform kToParent;
        pkParent->GetWorldTransform().Invert(kToParent);
        kPose = kToParent * kPose;
    }
    pkNode->SetTranslate(kPose.m_Translate);
    pkNode->SetRotate(kPose.m_Rotate);
    pkNode->Update(fTime, true);
    return true;
}

bool CVeskGameObjectPhysics::SyncNodeToPhysics(const CVeskGameFrameInfo& kInfo) {
    // Skipped while the level's physics is not running, so the node keeps its own placement.
    if (!kInfo.m_pkLevel || !kInfo.m_pkLevel->IsPhysicsRunning()) return false;
    if (!CopyPoseToNode(SgAVObject::NO_CONTROLLER_TIME)) return false;
    CVeskGameLevelVizMgr* pkVizMgr = m_pkObject->GetVizMgr();
    // m_pkObject is non-null here, since CopyPoseToNode succeeded. Only dynamic-mode objects are
    // placed anew.
    if (pkVizMgr && m_pkObject->GetVizMode() == CVeskGameObject::VIZ_DYNAMIC) pkVizMgr->UpdateDynamicObject(m_pkObject);
    return true;
}

void CVeskGameObjectPhysics::CollisionHook(CPhysicalCollisionInfo* pkInfo, CPhysicalObject* pkObject) {
    // The owner is cast as a game object, matching the owner ReadSettings stored in the template.
    auto* pkGameObject = static_cast<CVeskGameObject*>(pkObject ? pkObject->GetOwner() : nullptr);
    if (!pkGameObject) return;
    CVeskGameLevel* pkLevel = pkGameObject->GetLevel();
    // Collisions before the level's physics has stepped are dropped.
    if (pkLevel && pkLevel->HasPhysicsStepped()) pkGameObject->OnCollision(pkInfo);
}

void CVeskGameObjectPhysics::CreateConstraint() {
    if (!m_pkPhysicalObject || IsFixed() || !m_pkObject) return;
    SgNode* pkNode = SgDynamicCast<SgNode>(m_pkObject->GetNode());
    if (!pkNode) return;
    // The node's text is parsed anew, since the description's INI text lives only for the creation
    // call.
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
    const SgPoint3 kAnchor(spIni->GetFloat("Constraint", "posx", 0.0f), spIni->GetFloat("Constraint", "posy", 0.0f),
                           spIni->GetFloat("Constraint", "posz", 0.0f));
    const float afLimit[3] = {spIni->GetFloat("Constraint", "limitxrot", 0.0f),
                              spIni->GetFloat("Constraint", "limityrot", 0.0f),
                              spIni->GetFloat("Constraint", "limitzrot", 0.0f)};
    const float fBreakForce = spIni->GetFloat("Constraint", "breakforce", 0.0f);
    VeskString kType;
    spIni->GetString(kType, "Constraint", "type", "");

    CPhysicalConstraintTemplate kTemplate;
    kTemplate.anchor = GameToPhysicsUnits(kAnchor);
    // Translation is locked on every axis for both constraint kinds.
    for (PkConstraintAxis& kAxis : kTemplate.translation) kAxis.mode = PkAxisMode::Fixed;
    // "fixed" also locks rotation, and "rotator" frees, fixes or limits each rotation axis. Any
    // other type, including an empty one, adds no constraint.
    if (Is(kType, "fixed")) {
        for (PkConstraintAxis& kAxis : kTemplate.rotation) kAxis.mode = PkAxisMode::Fixed;
    } else if (Is(kType, "rotator")) {
        int iLimited = 0;
        for (float fLimit : afLimit) iLimited += fLimit != 0.0f ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
            PkConstraintAxis& kAxis = kTemplate.rotation[i];
            // With no limits, all axes turn freely, and with all three limited, all are fixed.
            // Otherwise zero-limit axes are fixed and the rest are limited to plus or minus the
            // absolute limit: limits 0, -30, 0 give y within -30..30, with x and z fixed.
            if (iLimited == 0) {
                kAxis.mode = PkAxisMode::Free;
            } else if (iLimited == 3 || afLimit[i] == 0.0f) {
                kAxis.mode = PkAxisMode::Fixed;
            } else {
                kAxis.mode = PkAxisMode::Limited;
                kAxis.low = -std::fabs(afLimit[i]);
                kAxis.high = std::fabs(afLimit[i]);
            }
        }
    } else {
        return;
    }
    // The break force is set only when positive; otherwise the template's own value stays.
    if (fBreakForce > 0.0f) kTemplate.breakForce = fBreakForce;
    m_pkPhysicalObject->AddConstraint(&kTemplate);
}

CVeskGameObject* CVeskGameObjectPhysics::GetGameObjectOfKitObject(const PkBody* pkBody) {
    const CPhysicalObject* pkObject = CPhysicalObject::FromKitObject(pkBody);
    return pkObject ? static_cast<CVeskGameObject*>(pkObject->GetOwner()) : nullptr;
}

void CVeskGameObjectPhysics::ResetGroupBits(bool bBoth) {
    CVeskGameObjectsState& kState = CVeskGameObjectsState::Get();
    // The counters live in the shared objects state, so every physics part allocates from the same
    // sequence.
    kState.m_uiGroupBit = FIRST_GROUP_BIT;
    if (bBoth) kState.m_uiSecondGroupBit = FIRST_GROUP_BIT;
}

uint32_t CVeskGameObjectPhysics::AllocateGroupBit() {
    uint32_t& uiBit = CVeskGameObjectsState::Get().m_uiGroupBit;
    const uint32_t uiResult = uiBit;
    // The bit is returned before shifting. After a reset, calls give 0x800, 0x1000, 0x2000 and so
    // on; the 21st call gives 0x80000000, and later calls give 0.
    uiBit <<= 1;
    return uiResult;
}

uint32_t CVeskGameObjectPhysics::AllocateSecondGroupBit() {
    uint32_t& uiBit = CVeskGameObjectsState::Get().m_uiSecondGroupBit;
    const uint32_t uiResult = uiBit;
    // The same scheme on the second counter, which a reset with bBoth false leaves alone.
    uiBit <<= 1;
    return uiResult;
}

void CVeskGameObjectPhysics::RayCastToGround(SgPoint3* pkOut, const SgPoint3& kPoint, float fLength, float fLift,
                                             CVeskGameLevel* pkLevel) {
    if (!pkOut) return;
    *pkOut = kPoint;
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    const PkEnvironment* pkEnvironment = pkWorld ? pkWorld->GetEnvironment() : nullptr;
    if (!pkEnvironment) return;
    const PkVec3 kFrom = GameToPhysicsUnits(kPoint);
    // The ray runs down the z axis from the point to fLength below it.
    const PkVec3 kTo = GameToPhysicsUnits(SgPoint3(kPoint.x, kPoint.y, kPoint.z - fLength));
    PkRayHit kHit;
    if (!pkEnvironment->CastRayNearest(kFrom, kTo, &kHit)) return;
    // The hit distance is divided by the input unit scale: scale 2, distance 8, point z 10 and
    // lift 0.5 give 10 - 4 + 0.5 = 6.5.
    pkOut->z = kPoint.z - kHit.distance / CPhysicalWorldManager::GetInputUnitsScale() + fLift;
}
