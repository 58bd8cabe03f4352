#pragma once
// One simulated world of a game level: its step bookkeeping (step counter, simulation time, last
// step), gravity, and the named geometries and materials, kept sorted by name without regard to
// case with unique names. The physics kit that moves objects in it goes under this class later;
// until then a step only advances the bookkeeping and tells the step observer.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskString.h"

class CPhysicalGeometry;
class CPhysicalMaterial;
class SgPoint3;

class CPhysicalWorldManager : public CVeskObjectVirtualNoCopy {
public:
    // Told of every step with its length; stands where the kit's step will be called.
    using StepObserver = void (*)(void* pvUser, float fStep);

    CPhysicalWorldManager();
    ~CPhysicalWorldManager() override;

    // Builds the world with the internal step length (seconds): default materials, a provisional
    // gravity that the level replaces at once.
    void Init(float fStep);
    void SetGravity(float fX, float fY, float fZ);
    // One step of dt seconds.
    void Simulate(float fDeltaTime);
    // Deletes the geometries and materials; the world is empty afterwards.
    void Shutdown();

    CPhysicalGeometry* FindGeometry(const VeskString& kName) const;
    // A primitive geometry (box from extents, or a geometry without surface) entered by name.
    CPhysicalGeometry* AddPrimitiveGeometry(const VeskString& kName, int iKind, const SgPoint3& kA, const SgPoint3& kB);
    CPhysicalMaterial* FindMaterial(const VeskString& kName) const;
    // Makes a material and enters it by name.
    CPhysicalMaterial* CreateMaterial(const VeskString& kName, float fFriction, float fElasticity);
    // Enters an existing material by its name. False (and the material left to the caller) when
    // the name is taken.
    bool AddMaterial(CPhysicalMaterial* pkMaterial);

    bool IsInitialized() const { return m_bInitialized; }
    float GetStepLength() const { return m_fStepLength; }
    const float* GetGravity() const { return m_afGravity; }
    uint32_t GetStepCounter() const { return m_uiStepCounter; }
    void SetStepCounter(uint32_t uiCounter) { m_uiStepCounter = uiCounter; }
    float GetSimulationTime() const { return m_fSimulationTime; }
    float GetLastDelta() const { return m_fLastDelta; }
    int GetGeometryCount() const { return m_kGeometries.GetCount(); }
    CPhysicalGeometry* GetGeometry(int iIndex) const { return m_kGeometries[iIndex]; }
    int GetMaterialCount() const { return m_kMaterials.GetCount(); }
    CPhysicalMaterial* GetMaterial(int iIndex) const { return m_kMaterials[iIndex]; }

    void SetStepObserver(StepObserver pfnObserver, void* pvUser) {
        m_pfnStepObserver = pfnObserver;
        m_pvStepObserverUser = pvUser;
    }

    // The universe settings record the kit reads.
    const int32_t* GetUniverseSettings() const { return m_aiUniverseSettings; }

private:
    static int CompareGeometry(CPhysicalGeometry* const& pkGeometry, const VeskString& kName);
    static int CompareMaterial(CPhysicalMaterial* const& pkMaterial, const VeskString& kName);

    int32_t m_aiUniverseSettings[4] = {1, 100, 1000000, 10};
    bool m_bInitialized = false;
    CVeskSortedArray<CPhysicalGeometry*, VeskString> m_kGeometries;
    CVeskSortedArray<CPhysicalMaterial*, VeskString> m_kMaterials;
    float m_fSimulationTime = 0.0f;
    float m_fLastDelta = 0.0f;
    bool m_bShuttingDown = false;
    uint32_t m_uiStepCounter = 1;
    float m_fStepLength = 0.0f;
    float m_afGravity[3] = {0.0f, 0.0f, 0.0f};
    StepObserver m_pfnStepObserver = nullptr;
    void* m_pvStepObserverUser = nullptr;
};
