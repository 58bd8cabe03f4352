/*
 * Keeps a per-vehicle hit count for one computer driver. OnCollision finds the car on the far side
 * of a physics collision event, and Register raises that car's count, starting a new entry at 1
 * and stopping at the maximum. Update adds each frame step to a timer; once the timer passes the
 * decay interval, every positive count drops by one. Entries stay in the array at zero, so each
 * lookup scans every car that has ever hit.
 */
#include "game/ai/CAppAIVehicleCollisionHandler.h"

#include "game/ai/CAppAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/physics/CPhysicalCollision.h"
#include "platform/physkit/PkCollisionEvent.h"
#include "game/vehicles/CVehicle.h"

CAppAIVehicleCollisionHandler::~CAppAIVehicleCollisionHandler() = default;

// The timer adds up frame steps and goes back to 0 only after passing the interval, so any
// overshoot is dropped. For example, with 0.5 s steps and an interval of 60, the 121st step gives
// 60.5 > 60 and triggers one decrement.
void CAppAIVehicleCollisionHandler::Update(const CVeskGameFrameInfo& kInfo) {
    m_fDecayTimer += kInfo.m_fFrameStep;
    if (m_fDecayTimer > m_fDecayInterval) {
        DecrementAll();
        m_fDecayTimer = 0.0f;
    }
}

CVehicle* CAppAIVehicleCollisionHandler::GetOtherVehicle(const CPhysicalCollisionInfo* pkInfo, const CVehicle* pkOwn) {
    const PkCollisionEvent* pkEvent = pkInfo ? pkInfo->GetEvent() : nullptr;
    if (!pkEvent) return nullptr;
    CVeskGameObject* pkOther = CVeskGameObjectPhysics::GetGameObjectOfKitObject(pkEvent->first);
    // If the first body maps to no game object or to the owner's car, the second body is tried
    // instead.
    if (!pkOther || pkOther == pkOwn) pkOther = CVeskGameObjectPhysics::GetGameObjectOfKitObject(pkEvent->second);
    // This is null when both bodies are the owner's or the other object is not a CVehicle.
    return pkOther == pkOwn ? nullptr : dynamic_cast<CVehicle*>(pkOther);
}

void CAppAIVehicleCollisionHandler::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    // With no owner, or an owner without a car, pkOwn is null and the first body's object is
    // taken.
    Register(GetOtherVehicle(pkInfo, m_pkOwner ? m_pkOwner->GetVehicle() : nullptr));
}

void CAppAIVehicleCollisionHandler::Register(CVehicle* pkVehicle) {
    if (!pkVehicle) return;
    for (int i = 0; i < m_kEntries.GetCount(); ++i) {
        CEntry& kEntry = m_kEntries[i];
        if (kEntry.m_pkVehicle != pkVehicle) continue;
        // The count is compared as a float against the float maximum, so with the default 10 an
        // eleventh hit leaves the count at 10.
        if (static_cast<float>(kEntry.m_iCount) < m_fMaxCount) ++kEntry.m_iCount;
        return;
    }
    m_kEntries.Add(CEntry{pkVehicle, 1});
}

int CAppAIVehicleCollisionHandler::GetCount(const CVehicle* pkVehicle) const {
    for (int i = 0; i < m_kEntries.GetCount(); ++i)
        if (m_kEntries[i].m_pkVehicle == pkVehicle) return m_kEntries[i].m_iCount;
    return 0;
}

void CAppAIVehicleCollisionHandler::SetMaxCount(int iMax) {
    m_fMaxCount = static_cast<float>(iMax);
    for (int i = 0; i < m_kEntries.GetCount(); ++i)
        if (m_kEntries[i].m_iCount > iMax) m_kEntries[i].m_iCount = iMax;
}

void CAppAIVehicleCollisionHandler::DecrementAll() {
    for (int i = 0; i < m_kEntries.GetCount(); ++i)
        if (m_kEntries[i].m_iCount > 0) --m_kEntries[i].m_iCount;
}
