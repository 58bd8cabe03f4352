/*
 * Drives an entity each frame: the physics pose is copied into the node, the sound is moved to the
 * node, the base update runs, and the object's active state is then set to whether it still moves.
 * The entity owns its physics part and shares its sound through a counted pointer.
 */
#include "game/objects/CVeskGameObjectEntity.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "game/objects/CVeskGameObjectPhysics.h"

namespace {

// Sound positions are in the sound engine's units.
constexpr float kSoundUnitsPerGameUnit = 0.1f;

}  // namespace

CVeskGameObjectEntity::CVeskGameObjectEntity(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType) {}

CVeskGameObjectEntity::~CVeskGameObjectEntity() {
    delete m_pkPhysics;
    m_pkPhysics = nullptr;
    m_spSound = nullptr;
}

void CVeskGameObjectEntity::SetPhysics(CVeskGameObjectPhysics* pkPhysics) {
    // Without this check, setting the same part again would delete it and keep a dangling pointer.
    if (pkPhysics == m_pkPhysics) return;
    delete m_pkPhysics;
    m_pkPhysics = pkPhysics;
}

void CVeskGameObjectEntity::Update(const CVeskGameFrameInfo& kInfo) {
    if (HasFlag(FLAG_ENABLED)) {
        if (m_pkPhysics) m_pkPhysics->SyncNodeToPhysics(kInfo);
        if (CVeskSoundProperty* pkSound = m_spSound.Get()) {
            if (pkSound->Is3D() && GetNode()) pkSound->SetPosition(GetNode()->GetWorldTranslate() * kSoundUnitsPerGameUnit);
            if (HasFlag(FLAG_NEVER_UPDATED)) pkSound->SetPlaying(true);
        }
    }
    CVeskGameObject::Update(kInfo);
    const bool bMoving = IsMoving();
    // The active state is changed only when it differs, so an entity with a resting body and no
    // per-frame sound drops out of updates.
    if (bMoving != IsActive()) SetActive(bMoving);
}

bool CVeskGameObjectEntity::IsMoving() const {
    if (!HasFlag(FLAG_ENABLED)) return false;
    return (m_pkPhysics && m_pkPhysics->IsMovable()) || (m_spSound.IsValid() && m_spSound->NeedsFrameUpdate());
}

void CVeskGameObjectEntity::SetEnabled(bool bEnabled) {
    if (m_pkPhysics) m_pkPhysics->SetSimulated(bEnabled);
    if (m_spSound.IsValid()) m_spSound->SetPlaying(bEnabled);
}

void CVeskGameObjectEntity::OnLevelCreated() {
    if (m_pkPhysics) m_pkPhysics->CreateConstraint();
}
