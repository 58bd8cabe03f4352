#pragma once
// How often each other car has hit a computer driver's car: counts up to a maximum, and every
// positive count falls by one each decay interval so that old grudges fade. Entries are never
// removed; the bash goals weigh their targets by these counts.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CAppAIVehicleDriver;
class CPhysicalCollisionInfo;
class CVehicle;
struct CVeskGameFrameInfo;

class CAppAIVehicleCollisionHandler : public CVeskObject {
public:
    static constexpr float DEFAULT_DECAY_INTERVAL = 60.0f;
    static constexpr float DEFAULT_MAX_COUNT = 10.0f;

    struct CEntry {
        CVehicle* m_pkVehicle = nullptr;
        int m_iCount = 0;
    };

    explicit CAppAIVehicleCollisionHandler(CAppAIVehicleDriver* pkOwner) : m_pkOwner(pkOwner) {}
    virtual ~CAppAIVehicleCollisionHandler();

    // Advances the decay by the frame time.
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // Counts the other car of the collision (the one that is not the owner's).
    void OnCollision(CPhysicalCollisionInfo* pkInfo);
    // The car of the collision that is not the own one; null when it is no car.
    static CVehicle* GetOtherVehicle(const CPhysicalCollisionInfo* pkInfo, const CVehicle* pkOwn);
    // One more hit by the vehicle, up to the maximum count.
    void Register(CVehicle* pkVehicle);
    // 0 for a vehicle that never hit.
    int GetCount(const CVehicle* pkVehicle) const;
    // Lowers every count above the new maximum to it.
    void SetMaxCount(int iMax);
    // Every positive count one lower.
    void DecrementAll();

    int GetEntryCount() const { return m_kEntries.GetCount(); }
    float GetMaxCount() const { return m_fMaxCount; }
    float GetDecayTimer() const { return m_fDecayTimer; }
    CAppAIVehicleDriver* GetOwner() const { return m_pkOwner; }

private:
    CAppAIVehicleDriver* m_pkOwner;
    float m_fDecayTimer = 0.0f;
    float m_fDecayInterval = DEFAULT_DECAY_INTERVAL;
    float m_fMaxCount = DEFAULT_MAX_COUNT;
    CVeskArray<CEntry> m_kEntries;
};
