/*
 * Keeps a car's sound state: its owner through an object reference, plus the position, velocity
 * and activity flags the vehicle pushes in. The load, update, collision and surface hooks accept
 * their arguments but do not act on them.
 */
#include "game/vehicles/CAudibleVehicle.h"

#include "game/objects/CVeskGameObject.h"

CAudibleVehicle::CAudibleVehicle(CVeskGameObject* pkOwner) : m_kOwner(pkOwner) {}

CAudibleVehicle::~CAudibleVehicle() = default;

bool CAudibleVehicle::Load(CVeskIniFile*, CSndListenerId) { return m_bLoaded; }

void CAudibleVehicle::Update(const CVeskGameFrameInfo&) {}

void CAudibleVehicle::SetPosition(const SgPoint3& kPosition) { m_kPosition = kPosition; }

void CAudibleVehicle::SetVelocity(const SgPoint3& kVelocity) { m_kVelocity = kVelocity; }

void CAudibleVehicle::OnCollision(CPhysicalCollisionInfo*) {}

void CAudibleVehicle::SetInWater(bool) {}

void CAudibleVehicle::SetOnDust(bool) {}

// Get hands back the referenced object as a base type; the cast restores the game-object type
// given to the constructor.
CVeskGameObject* CAudibleVehicle::GetOwner() const { return static_cast<CVeskGameObject*>(m_kOwner.Get()); }
