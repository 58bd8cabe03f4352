#pragma once
// One simulated world of a game level: the kit environment with its pair filter, the physical
// objects and the creators that make them by kind name, the named geometries and materials (sorted
// by name without regard to case, names unique), and the step bookkeeping. Kit bodies of objects
// destroyed during a frame are deleted after the next step, never inside one.
#include <cstdint>
#include <memory>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CBaseCreator.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalVehicle.h"

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskString.h"

class CPhysicalGeometry;
class CPhysicalMaterial;
class CPhysicalCollisionFilter;
class PkBody;
class PkEnvironment;
class SgPoint3;

// Game units to physics units and back, in place; each returns its argument.
float* ScaleToPhysicsUnits(float* pfVector);
float* ScaleToGameUnits(float* pfVector);
// The same for vectors crossing between the game and the kit.
PkVec3 GameToPhysicsUnits(const SgPoint3& kPoint);
SgPoint3 PhysicsToGameUnits(const PkVec3& kVector);
// The physics layer's trace sink: formats the message and emits it nowhere.
void PhysicsTrace(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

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
    // Deletes the environment, the geometries, the materials and the objects; the world is empty
    // afterwards.
    void Shutdown();
    bool IsShuttingDown() const { return m_bShuttingDown; }

    // A new object of the kind ("MapObject", "RealObject", "VehicleObject", without regard to case)
    // with no kit body yet; null for any other kind.
    CPhysicalObject* CreateObject(const VeskString& kKind);
    CPhysicalObject* CreateObjectFromTemplate(const VeskString& kKind, const CPhysicalObjectTemplate& kTemplate,
                                              const SgPoint3& kPosition);
    // Takes a listed object out of the list; its kit body is deleted after the next step.
    void RemoveObject(CPhysicalObject* pkObject);
    int GetObjectCount() const { return m_kObjects.GetCount(); }
    CPhysicalObject* GetObject(int iIndex) const { return m_kObjects[iIndex]; }
    int GetPendingDeleteCount() const { return m_kDeferredDeletes.GetCount(); }
    PkBody* GetPendingDelete(int iIndex) const { return m_kDeferredDeletes[iIndex]; }
    // Ors the flags into every wheel of every vehicle.
    void SetWheelFlags(uint32_t uiFlags);
    // A geometry whose surface is the convex hull of the points (game units).
    CPhysicalGeometry* AddMeshGeometry(const VeskString& kName, int iPointCount, const SgPoint3* pkPoints);
    // The world report, line by line to PhysicsTrace (and to the line sink when one is set).
    void WriteReport() const;
    using ReportSink = void (*)(void* pvUser, const char* pcLine);
    void SetReportSink(ReportSink pfnSink, void* pvUser) {
        m_pfnReportSink = pfnSink;
        m_pvReportSinkUser = pvUser;
    }

    PkEnvironment* GetEnvironment() const { return m_pkEnvironment.get(); }
    static float GetInputUnitsScale() { return s_fInputUnitsScale; }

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
    void Report(const char* pcFormat, ...) const __attribute__((format(printf, 2, 3)));

    static int CompareGeometry(CPhysicalGeometry* const& pkGeometry, const VeskString& kName);
    static int CompareMaterial(CPhysicalMaterial* const& pkMaterial, const VeskString& kName);

    int32_t m_aiUniverseSettings[4] = {1, 100, 1000000, 10};
    bool m_bInitialized = false;
    std::unique_ptr<PkEnvironment> m_pkEnvironment;
    std::unique_ptr<CPhysicalCollisionFilter> m_pkFilter;
    CVeskArray<CPhysicalObject*> m_kObjects;
    CVeskArray<CBaseCreator<CPhysicalObject>*> m_kCreators;
    CCommonCreator<CPhysicalObject, CMapObject> m_kMapObjectCreator;
    CCommonCreator<CPhysicalObject, CRealObject> m_kRealObjectCreator;
    CCommonCreator<CPhysicalObject, CPhysicalVehicle> m_kVehicleCreator;
    CVeskArray<PkBody*> m_kDeferredDeletes;
    CVeskSortedArray<CPhysicalGeometry*, VeskString> m_kGeometries;
    CVeskSortedArray<CPhysicalMaterial*, VeskString> m_kMaterials;
    float m_fSimulationTime = 0.0f;
    float m_fLastDelta = 0.0f;
    bool m_bShuttingDown = false;
    uint32_t m_uiStepCounter = 1;
    float m_fDistanceTolerance = 0.02f;
    float m_fStepLength = 0.0f;
    float m_afGravity[3] = {0.0f, 0.0f, 0.0f};
    StepObserver m_pfnStepObserver = nullptr;
    void* m_pvStepObserverUser = nullptr;
    ReportSink m_pfnReportSink = nullptr;
    void* m_pvReportSinkUser = nullptr;

    static float s_fInputUnitsScale;
};
