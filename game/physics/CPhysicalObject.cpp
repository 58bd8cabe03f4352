/*
 * Creates and tracks the kit body behind a physical object. CreateFromTemplate builds a ball or
 * polygon body, links the body back through SetClient so FromKitObject can recover the object, and
 * copies the game settings. Pose reads go through UpdateCachedPose, which compares m_uiStamp with
 * the world step counter so the kit is asked at most once per step. SetTransform sets the stamp to
 * 0, so with any nonzero counter the next read asks again. Destruction detaches listeners and
 * client and removes the object from its world, unless the world is shutting down.
 */
#include "game/physics/CPhysicalObject.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkSurface.h"

namespace {

PkMat3 ToKitRotation(const SgMatrix3& kRotation) {
    PkMat3 kResult;
    for (unsigned int uiRow = 0; uiRow < 3; ++uiRow) {
        for (unsigned int uiCol = 0; uiCol < 3; ++uiCol) kResult.m[uiRow][uiCol] = kRotation.GetEntry(uiRow, uiCol);
    }
    return kResult;
}

}  // namespace

// The constructor sets the group to 0 so the no-collision text reads "0" from the start.
CPhysicalObjectTemplate::CPhysicalObjectTemplate() : m_kRotation(SgMatrix3::IDENTITY) { SetCollisionGroup(0); }

void CPhysicalObjectTemplate::SetCollisionGroup(int32_t iGroup) {
    m_iCollisionGroup = iGroup;
    char acText[16];
    const int iLength = std::snprintf(acText, sizeof(acText), "%d", iGroup);
    // Eight bytes hold seven characters and a terminator: 1234567 fits, while -1234567 (eight
    // characters) and 123456789 become "###".
    if (iLength < 0 || iLength > 7) std::strcpy(acText, "###");
    std::memcpy(m_acNoCollisionGroup, acText, std::strlen(acText) + 1);
}

CPhysicalObject::CPhysicalObject() : m_kRotation(SgMatrix3::IDENTITY) {}

CPhysicalObject::~CPhysicalObject() {
    // While the world shuts down, the body is neither detached nor removed from the world.
    if (m_pkWorld && !m_pkWorld->IsShuttingDown()) {
        DetachFromWorld();
        m_pkWorld->RemoveObject(this);
    }
    // Deleted again here because DetachFromWorld may not have run, for example without a kit body
    // or during shutdown.
    delete m_pkCollisionListener;
    m_pkCollisionListener = nullptr;
    // The actuators belong to the kit body.
    m_kActuators.Clear(true);
}

void CPhysicalObject::DetachFromWorld() {
    // Without a kit body, the listener stays alive until the destructor deletes it.
    if (!m_pkKitObject) return;
    m_pkKitObject->SetCollisionListener(nullptr);
    m_pkKitObject->SetObjectListener(nullptr);
    delete m_pkCollisionListener;
    m_pkCollisionListener = nullptr;
    // With the client cleared, FromKitObject returns null for this body.
    m_pkKitObject->SetClient(nullptr);
}

bool CPhysicalObject::CreateFromTemplate(const CPhysicalObjectTemplate& kTemplate, const SgPoint3& kPosition) {
    PkEnvironment* pkEnvironment = m_pkWorld ? m_pkWorld->GetEnvironment() : nullptr;
    // A second call, or a call before a world with an environment is set, fails without changes.
    if (!pkEnvironment || m_pkKitObject) return false;
    PkBodyTemplate kKitTemplate = kTemplate;
    const PkSurface* pkSurface = kTemplate.m_pkGeometry ? kTemplate.m_pkGeometry->GetSurface() : nullptr;
    const SgPoint3& kShift = kTemplate.m_kMassCentreShift;
    // With a surface whose mass centre is c and a nonzero shift s, the centre becomes c +
    // GameToPhysicsUnits(s); a zero shift keeps the kit's own centre.
    if ((kShift.x != 0.0f || kShift.y != 0.0f || kShift.z != 0.0f) && pkSurface) {
        m_kMassCentre = pkSurface->GetMassProperties().centre + GameToPhysicsUnits(kShift);
        m_bMassCentreSet = true;
        kKitTemplate.hasMassCentre = true;
        kKitTemplate.massCentre = m_kMassCentre;
    }
    // The geometry is stored even when the body creation below fails.
    m_pkGeometry = kTemplate.m_pkGeometry;
    const PkPose kPose(ToKitRotation(kTemplate.m_kRotation), GameToPhysicsUnits(kPosition));
    // Only the value 1 makes a ball; a radius r becomes r times the input units scale.
    if (kTemplate.m_ucIsBall == 1) {
        const float fRadius = kTemplate.m_fBallRadius * CPhysicalWorldManager::GetInputUnitsScale();
        m_pkKitObject = pkEnvironment->CreateBall(kKitTemplate, fRadius, kPose);
    } else if (pkSurface) {
        // Without the ball flag and without a surface, no body is made and the call returns false.
        m_pkKitObject = pkEnvironment->CreatePolygon(kKitTemplate, *pkSurface, kPose);
    }
    if (!m_pkKitObject) return false;
    m_pkKitObject->SetClient(this);
    std::memcpy(m_acNoCollisionGroup, kTemplate.GetNoCollisionGroup(), sizeof(m_acNoCollisionGroup));
    if (kTemplate.m_pfnCollisionCallback) {
        m_pfnCollisionCallback = kTemplate.m_pfnCollisionCallback;
        // A listener is made only when the template has a collision callback.
        m_pkCollisionListener = new CPhysicalObjectCollisionCallback(m_pkKitObject);
        m_pkKitObject->SetCollisionListener(m_pkCollisionListener);
    }
    // A zero flag leaves the body's collision setting as the kit made it.
    if (kTemplate.m_ucCollisionEnabled) m_pkKitObject->SetCollisionEnabled(true);
    m_pvOwner = kTemplate.m_pvOwner;
    m_uiCreationFlags = kTemplate.m_uiCreationFlags;
    m_bPartOfPile = kTemplate.m_ucIsPartOfPile != 0;
    if (kTemplate.m_ucSimulateAtOnce) m_pkKitObject->Wake();
    m_pkKitObject->SetObjectListener(CListenerObject::Get());
    // The group number is read as mask bits, so group -1 gives 0xFFFFFFFF.
    m_uiCollisionGroupMask = static_cast<uint32_t>(kTemplate.m_iCollisionGroup);
    m_pfnContactBeginCallback = kTemplate.m_pfnContactBeginCallback;
    m_pfnContactEndCallback = kTemplate.m_pfnContactEndCallback;
    return true;
}

CPhysicalObject* CPhysicalObject::FromKitObject(const PkBody* pkBody) {
    // Relies on SetClient(this) in CreateFromTemplate to make the cast hold.
    return pkBody ? static_cast<CPhysicalObject*>(pkBody->GetClient()) : nullptr;
}

bool CPhysicalObject::IsFixed() const {
    return m_pkKitObject && m_pkKitObject->GetMovementState() == PkMovementState::Fixed;
}

bool CPhysicalObject::SetEnabled(bool bEnabled) {
    // Runs before the body check, so the flag and the callback change even when the call returns
    // false.
    NotifyEnabled(bEnabled);
    if (!m_pkKitObject) return false;
    m_pkKitObject->SetCollisionEnabled(bEnabled);
    if (bEnabled) {
        m_pkKitObject->Wake();
    } else {
        m_pkKitObject->Freeze();
    }
    return true;
}

void CPhysicalObject::NotifyEnabled(bool bEnabled) {
    m_bEnabled = bEnabled;
    if (m_pfnEnableCallback) m_pfnEnableCallback(0, this);
}

void CPhysicalObject::SetTransform(const SgPoint3& kPosition, const SgMatrix3& kRotation) {
    if (!m_pkKitObject) return;
    m_pkKitObject->Beam(PkPose(ToKitRotation(kRotation), GameToPhysicsUnits(kPosition)));
    m_uiStamp = 0;
}

void CPhysicalObject::SetTransformFromAngles(const SgPoint3& kPosition, const SgPoint3& kAngles) {
    SgMatrix3 kRotation;
    kRotation.FromEulerAnglesZXY(kAngles.z, kAngles.x, kAngles.y);
    SetTransform(kPosition, kRotation);
}

PkConstraint* CPhysicalObject::AddConstraint(const CPhysicalConstraintTemplate* pkTemplate) {
    if (!pkTemplate || !m_pkKitObject) return nullptr;
    // Only the newest constraint is kept in m_pkConstraint.
    m_pkConstraint = m_pkKitObject->GetEnvironment().CreateConstraint(*m_pkKitObject, *pkTemplate);
    return m_pkConstraint;
}

void CPhysicalObject::UpdateCachedPose() {
    // With no world, every read goes to the kit.
    if (!m_pkWorld || m_uiStamp != m_pkWorld->GetStepCounter()) UpdateFromSimulation();
}

void CPhysicalObject::UpdateFromSimulation() {
    if (m_pkKitObject) {
        ++m_uiKitReads;
        const PkPose kPose = m_pkKitObject->GetPose();
        const float fScale = CPhysicalWorldManager::GetInputUnitsScale();
        m_kPhysicsPosition = SgPoint3(kPose.position.x, kPose.position.y, kPose.position.z);
        // The game position is the kit position divided by the scale; the velocity below is copied
        // unscaled.
        m_kPosition = m_kPhysicsPosition / fScale;
        m_kRotation = SgMatrix3(kPose.rotation.m[0][0], kPose.rotation.m[0][1], kPose.rotation.m[0][2],
                                kPose.rotation.m[1][0], kPose.rotation.m[1][1], kPose.rotation.m[1][2],
                                kPose.rotation.m[2][0], kPose.rotation.m[2][1], kPose.rotation.m[2][2]);
        const PkVec3 kVelocity = m_pkKitObject->GetVelocity();
        m_kVelocity = SgPoint3(kVelocity.x, kVelocity.y, kVelocity.z);
    }
    // The stamp is updated even without a kit body, so later reads in the same step skip the kit.
    if (m_pkWorld) m_uiStamp = m_pkWorld->GetStepCounter();
}

void CPhysicalObject::GetRotationSpeed(SgPoint3& kOut) const {
    if (!m_pkKitObject) {
        kOut = SgPoint3();
        return;
    }
    const PkVec3 kSpeed = m_pkKitObject->GetRotationSpeed();
    kOut = SgPoint3(kSpeed.x, kSpeed.y, kSpeed.z);
}

void CPhysicalObject::PushAtLocalPoint(const SgPoint3& kPoint, const SgPoint3& kImpulse) {
    if (!m_pkKitObject) return;
    // Only the point is moved into world space by the current pose; the impulse is scaled but not
    // rotated.
    m_pkKitObject->Push(m_pkKitObject->GetPose().ToWorld(GameToPhysicsUnits(kPoint)), GameToPhysicsUnits(kImpulse));
}

int CPhysicalObject::AddForceActuator(const SgPoint3& kPoint) {
    if (!m_pkKitObject) return -1;
    // The kit body takes ownership while the list keeps a raw pointer; the index is the count
    // before adding, so the third actuator gets 2.
    auto pkActuator = std::make_unique<CPhysicalActuatorForce>(m_pkWorld, m_pkKitObject, GameToPhysicsUnits(kPoint));
    CPhysicalActuatorForce* pkRaw = pkActuator.get();
    m_pkKitObject->AddActuator(std::move(pkActuator));
    const int iIndex = m_kActuators.GetCount();
    m_kActuators.Add(pkRaw);
    return iIndex;
}

CPhysicalActuatorForce* CPhysicalObject::GetForceActuator(int iIndex) const {
    // An index out of range gives null, and SetForceActuator then does nothing.
    return iIndex >= 0 && iIndex < m_kActuators.GetCount() ? m_kActuators[iIndex] : nullptr;
}

void CPhysicalObject::SetForceActuator(const SgPoint3& kForce, int iIndex) {
    if (CPhysicalActuatorForce* pkActuator = GetForceActuator(iIndex)) pkActuator->SetForce(kForce);
}
