/*
 * Runs one physics world. Init makes the kit environment and its collision filter once, sets
 * gravity and the step length, and enters the default materials. Simulate advances the
 * environment, tells the step observer, and then deletes the kit bodies that RemoveObject queued.
 * Geometries and materials sit in arrays sorted by StrCmpFlag, and the add and create calls hand
 * back an existing entry of the same name instead of making a second one. Objects come from the
 * three creators matched by kind name, and the manager owns them until RemoveObject or Shutdown.
 */
#include "game/physics/CPhysicalWorldManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CWheelInfo.h"
#include "platform/physkit/PkEnvironment.h"

namespace {

struct DefaultMaterial {
    const char* pcName;
    float fFriction;
    float fElasticity;
};

// Init adds these only under names not yet present, so a material already entered under one of
// these names keeps its own friction and elasticity.
constexpr DefaultMaterial kDefaultMaterials[] = {
    {"Rubber", 0.95f, 0.9f}, {"Steel", 0.7f, 0.75f}, {"Stone", 0.5f, 0.6f},
    {"Wood", 0.4f, 0.4f},    {"Glas", 0.2f, 0.95f},  {"Plastic", 0.1f, 0.4f},
};

// Names sort ascending without regard to case.
template <class T>
bool InsertByName(CVeskSortedArray<T*, VeskString>& kList, T* pkEntry) {
    bool bFound = false;
    // Search gives the slot where the name sits or would sort. A name already present is refused
    // and the entry stays with the caller, and a null from InsertAt also gives false.
    const int iIndex = kList.Search(pkEntry->GetName(), &bFound);
    if (bFound) return false;
    return kList.InsertAt(iIndex, 1, pkEntry) != nullptr;
}

template <class T>
T* FindByName(const CVeskSortedArray<T*, VeskString>& kList, const VeskString& kName) {
    bool bFound = false;
    const int iIndex = kList.Search(kName, &bFound);
    // Null when no entry compares equal to the name.
    return bFound ? kList[iIndex] : nullptr;
}

}  // namespace

float CPhysicalWorldManager::s_fInputUnitsScale = 0.1f;

float* ScaleToPhysicsUnits(float* pfVector) {
    // In place, e.g. (20, 0, -5) becomes (2, 0, -0.5); ScaleToGameUnits divides back to (20, 0,
    // -5).
    for (int i = 0; i < 3; ++i) pfVector[i] *= CPhysicalWorldManager::GetInputUnitsScale();
    return pfVector;
}

float* ScaleToGameUnits(float* pfVector) {
    for (int i = 0; i < 3; ++i) pfVector[i] /= CPhysicalWorldManager::GetInputUnitsScale();
    return pfVector;
}

PkVec3 GameToPhysicsUnits(const SgPoint3& kPoint) {
    const float fScale = CPhysicalWorldManager::GetInputUnitsScale();
    return PkVec3(kPoint.x * fScale, kPoint.y * fScale, kPoint.z * fScale);
}

SgPoint3 PhysicsToGameUnits(const PkVec3& kVector) {
    const float fScale = CPhysicalWorldManager::GetInputUnitsScale();
    return SgPoint3(kVector.x / fScale, kVector.y / fScale, kVector.z / fScale);
}

void PhysicsTrace(const char* pcFormat, ...) {
    char acBuffer[2048];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // vsnprintf cuts longer messages to 2047 characters plus the terminator.
    std::vsnprintf(acBuffer, sizeof(acBuffer), pcFormat, kArgs);
    va_end(kArgs);
}

int CPhysicalWorldManager::CompareGeometry(CPhysicalGeometry* const& pkGeometry, const VeskString& kName) {
    // Order function for the sorted geometry array: the sign places a name and zero counts as a
    // match, which is what makes FindGeometry hit and InsertByName refuse.
    return StrCmpFlag(pkGeometry->GetName().GetText(), kName.GetText(), 0);
}

int CPhysicalWorldManager::CompareMaterial(CPhysicalMaterial* const& pkMaterial, const VeskString& kName) {
    return StrCmpFlag(pkMaterial->GetName().GetText(), kName.GetText(), 0);
}

CPhysicalWorldManager::CPhysicalWorldManager()
    : m_kGeometries(&CompareGeometry, 0, true), m_kMaterials(&CompareMaterial, 0, true) {
    m_kMapObjectCreator.SetName("MapObject");
    // Resets the shared scale for every manager, not only this one.
    s_fInputUnitsScale = 0.1f;
}

CPhysicalWorldManager::~CPhysicalWorldManager() { Shutdown(); }

void CPhysicalWorldManager::Init(float fStep) {
    m_fStepLength = fStep;
    m_kMapObjectCreator.SetName("MapObject");
    m_kRealObjectCreator.SetName("RealObject");
    m_kVehicleCreator.SetName("VehicleObject");
    // Init may run more than once: the creator list is rebuilt each time, so each creator appears
    // once.
    m_kCreators.Clear(true);
    m_kCreators.Add(&m_kMapObjectCreator);
    m_kCreators.Add(&m_kRealObjectCreator);
    m_kCreators.Add(&m_kVehicleCreator);
    // The environment and filter are built only on the first Init; later calls reach the kit only
    // through SetInternalStep and SetGravity.
    if (!m_pkEnvironment) {
        m_pkFilter = std::make_unique<CPhysicalCollisionFilter>();
        // A step of zero or less builds the environment with 1/60 s, but SetInternalStep below
        // still receives the raw value.
        m_pkEnvironment = std::make_unique<PkEnvironment>(fStep > 0.0f ? fStep : 1.0f / 60.0f);
        m_pkEnvironment->SetCollisionFilter(m_pkFilter.get());
    }
    // Provisional until the level sets the game's gravity.
    SetGravity(0.0f, 9.81f, 0.0f);
    m_pkEnvironment->SetInternalStep(fStep);
    // Looking each name up first keeps repeated Init calls from adding defaults twice.
    for (const DefaultMaterial& kMaterial : kDefaultMaterials) {
        if (!FindMaterial(kMaterial.pcName)) {
            CreateMaterial(kMaterial.pcName, kMaterial.fFriction, kMaterial.fElasticity);
        }
    }
    m_bInitialized = true;
}

void CPhysicalWorldManager::SetGravity(float fX, float fY, float fZ) {
    m_afGravity[0] = fX;
    m_afGravity[1] = fY;
    m_afGravity[2] = fZ;
    // The values are stored even when there is no environment yet, and WriteReport falls back to
    // them then.
    if (m_pkEnvironment) m_pkEnvironment->SetGravity(PkVec3(fX, fY, fZ));
}

void CPhysicalWorldManager::Simulate(float fDeltaTime) {
    // The pre-increment never leaves 0: on wrapping past 0xFFFFFFFF, or after
    // SetStepCounter(0xFFFFFFFF), the counter becomes 1.
    if (++m_uiStepCounter == 0) m_uiStepCounter = 1;
    m_fSimulationTime += fDeltaTime;
    m_fLastDelta = fDeltaTime;
    const CPhysicalGlobalOptions* pkOptions = CPhysicalGlobalOptions::GetOrCreate();
    if (m_pkEnvironment) {
        // A fixed step advances the kit by this delta. Otherwise the kit runs up to the summed
        // time: deltas of 0.016 three times give SimulateUntil(0.048).
        if (pkOptions->m_bSimulateFixedTimeStep) {
            m_pkEnvironment->SimulateTimeStep(fDeltaTime);
        } else {
            m_pkEnvironment->SimulateUntil(static_cast<double>(m_fSimulationTime));
        }
    }
    // Called after the kit step, and before the queued bodies are deleted.
    if (m_pfnStepObserver) m_pfnStepObserver(m_pvStepObserverUser, fDeltaTime);
    // Only the bodies queued before this loop are deleted. Taking index 0 each pass deletes them
    // in the order RemoveObject queued them.
    const int iPending = m_kDeferredDeletes.GetCount();
    for (int i = 0; i < iPending; ++i) {
        PkBody* pkBody = m_kDeferredDeletes[0];
        m_kDeferredDeletes.RemoveAt(0);
        if (m_pkEnvironment && pkBody) m_pkEnvironment->DeleteBody(pkBody);
    }
}

void CPhysicalWorldManager::Shutdown() {
    // IsShuttingDown reports true only while this method runs.
    m_bShuttingDown = true;
    // The kit deletes the bodies still living in it.
    m_pkEnvironment.reset();
    // Reset after the environment, so the environment that holds a pointer to the filter is gone
    // first.
    m_pkFilter.reset();
    // Queued bodies were still in the environment when it was reset, so their pointers are only
    // dropped here, not deleted again.
    m_kDeferredDeletes.Clear(true);
    for (int i = 0; i < m_kGeometries.GetCount(); ++i) delete m_kGeometries[i];
    m_kGeometries.Clear(true);
    for (int i = 0; i < m_kMaterials.GetCount(); ++i) delete m_kMaterials[i];
    m_kMaterials.Clear(true);
    for (int i = 0; i < m_kObjects.GetCount(); ++i) delete m_kObjects[i];
    m_kObjects.Clear(true);
    // The destructor calls Shutdown too, and a second call finds empty lists; Init may build the
    // world again afterwards.
    m_bInitialized = false;
    m_bShuttingDown = false;
}

CPhysicalGeometry* CPhysicalWorldManager::FindGeometry(const VeskString& kName) const {
    return FindByName(m_kGeometries, kName);
}

CPhysicalGeometry* CPhysicalWorldManager::AddPrimitiveGeometry(const VeskString& kName, int iKind, const SgPoint3& kA,
                                                               const SgPoint3& kB) {
    // A name already present returns that geometry, and the new kind and points are ignored.
    if (CPhysicalGeometry* pkExisting = FindGeometry(kName)) return pkExisting;
    auto* pkGeometry = new CPhysicalGeometry(kName, iKind);
    pkGeometry->InitPrimitive(this, kName, iKind, kA, kB);
    if (!InsertByName(m_kGeometries, pkGeometry)) {
        // A refused insert deletes the new geometry and gives null.
        delete pkGeometry;
        return nullptr;
    }
    return pkGeometry;
}

CPhysicalMaterial* CPhysicalWorldManager::FindMaterial(const VeskString& kName) const {
    return FindByName(m_kMaterials, kName);
}

CPhysicalMaterial* CPhysicalWorldManager::CreateMaterial(const VeskString& kName, float fFriction, float fElasticity) {
    // An existing material of that name is returned with its own friction and elasticity, not the
    // ones passed.
    if (CPhysicalMaterial* pkExisting = FindMaterial(kName)) return pkExisting;
    auto* pkMaterial = new CPhysicalMaterial(kName, fFriction, fElasticity);
    if (!InsertByName(m_kMaterials, pkMaterial)) {
        delete pkMaterial;
        return nullptr;
    }
    return pkMaterial;
}

bool CPhysicalWorldManager::AddMaterial(CPhysicalMaterial* pkMaterial) {
    // Unlike CreateMaterial, a taken name gives false rather than the existing entry. On true the
    // manager owns the material and Shutdown deletes it.
    return pkMaterial && InsertByName(m_kMaterials, pkMaterial);
}

CPhysicalGeometry* CPhysicalWorldManager::AddMeshGeometry(const VeskString& kName, int iPointCount,
                                                          const SgPoint3* pkPoints) {
    // As with primitives, an existing name wins and the points are ignored.
    if (CPhysicalGeometry* pkExisting = FindGeometry(kName)) return pkExisting;
    auto* pkGeometry = new CPhysicalGeometry(kName, CPhysicalGeometry::KIND_MESH);
    pkGeometry->InitMesh(this, kName, iPointCount, pkPoints);
    if (!InsertByName(m_kGeometries, pkGeometry)) {
        delete pkGeometry;
        return nullptr;
    }
    return pkGeometry;
}

CPhysicalObject* CPhysicalWorldManager::CreateObject(const VeskString& kKind) {
    for (int i = 0; i < m_kCreators.GetCount(); ++i) {
        // Creators are tried in Init's order, and the first whose name compares equal builds the
        // object; the manager then lists and owns it.
        if (StrCmpFlag(m_kCreators[i]->GetName().GetText(), kKind.GetText(), 0) != 0) continue;
        CPhysicalObject* pkObject = m_kCreators[i]->Create();
        m_kObjects.Add(pkObject);
        pkObject->SetWorld(this);
        return pkObject;
    }
    return nullptr;
}

CPhysicalObject* CPhysicalWorldManager::CreateObjectFromTemplate(const VeskString& kKind,
                                                                 const CPhysicalObjectTemplate& kTemplate,
                                                                 const SgPoint3& kPosition) {
    CPhysicalObject* pkObject = CreateObject(kKind);
    // CreateFromTemplate runs only when the kind was known, and its outcome does not change the
    // returned pointer.
    if (pkObject) pkObject->CreateFromTemplate(kTemplate, kPosition);
    return pkObject;
}

void CPhysicalWorldManager::RemoveObject(CPhysicalObject* pkObject) {
    const int iIndex = m_kObjects.Find(pkObject);
    // Objects not in the list are ignored.
    if (iIndex < 0) return;
    // The body is queued so the kit deletes it after the next step, not in the middle of one.
    if (pkObject->GetKitObject()) m_kDeferredDeletes.Add(pkObject->GetKitObject());
    // The object itself is not deleted, and Shutdown no longer deletes it, so the caller keeps it.
    m_kObjects.RemoveAt(iIndex);
}

void CPhysicalWorldManager::SetWheelFlags(uint32_t uiFlags) {
    for (int i = 0; i < m_kObjects.GetCount(); ++i) {
        // Non-vehicle objects fail the cast and are skipped.
        auto* pkVehicle = dynamic_cast<CPhysicalVehicle*>(m_kObjects[i]);
        if (!pkVehicle) continue;
        for (int iWheel = 0; iWheel < pkVehicle->GetWheelCount(); ++iWheel) {
            CWheelInfo* pkWheel = pkVehicle->GetWheelInfo(iWheel);
            // Bits are only added, never cleared: 0x2 on a wheel holding 0x1 gives 0x3.
            if (pkWheel) pkWheel->SetFlags(pkWheel->GetFlags() | uiFlags);
        }
    }
}

void CPhysicalWorldManager::Report(const char* pcFormat, ...) const {
    char acLine[2048];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // The line is formatted once; it is passed to PhysicsTrace through "%s" so any percent signs
    // in it are not read as format again.
    std::vsnprintf(acLine, sizeof(acLine), pcFormat, kArgs);
    va_end(kArgs);
    PhysicsTrace("%s", acLine);
    if (m_pfnReportSink) m_pfnReportSink(m_pvReportSinkUser, acLine);
}

void CPhysicalWorldManager::WriteReport() const {
    const char* pcRule = "================================================";
    Report("%s", pcRule);
    Report("=========Physics WorldManager Report============");
    Report("%s", pcRule);
    Report("== Simulation Time\t\t=%f sec\t\t==", m_fSimulationTime);
    Report("== Last DeltaT\t\t\t=%f sec\t\t==", m_fLastDelta);
    Report("== Input Units Scale\t=%f\t\t\t==", s_fInputUnitsScale);
    // The live kit gravity when an environment exists, otherwise the values last given to
    // SetGravity.
    const PkVec3 kGravity = m_pkEnvironment ? m_pkEnvironment->GetGravity()
                                            : PkVec3(m_afGravity[0], m_afGravity[1], m_afGravity[2]);
    Report("== Gravity\t\t\t\t=%f:%f:%f\t\t==", kGravity.x, kGravity.y, kGravity.z);
    Report("%s", pcRule);
    Report("== Object List Count\t=\t\t%d\t\t==", m_kObjects.GetCount());
    for (int i = 0; i < m_kObjects.GetCount(); ++i) {
        const CPhysicalObject* pkObject = m_kObjects[i];
        const char* pcGroup = pkObject->GetNoCollisionGroup();
        // The group is a decimal string; text with no leading digits gives 0.
        unsigned long ulGroup = std::strtoul(pcGroup, nullptr, 10);
        std::string kBinary;
        // The do-while writes at least one digit: "5" gives "101" and "0" gives "0".
        do {
            kBinary.insert(kBinary.begin(), (ulGroup & 1) ? '1' : '0');
            ulGroup >>= 1;
        } while (ulGroup);
        // Kit bodies carry no name of their own; the report shows the body's creation number.
        char acKitName[16];
        const PkBody* pkBody = pkObject->GetKitObject();
        // 0 stands for an object without a kit body.
        std::snprintf(acKitName, sizeof(acKitName), "%u", pkBody ? pkBody->GetId() : 0u);
        if (pkObject->GetGeometry()) {
            Report("== Object [%d] = %s uses geometry: %s in nocoll group %s:%s", i, acKitName,
                   pkObject->GetGeometry()->GetName().GetText(), pcGroup, kBinary.c_str());
        } else {
            Report("== Object [%d] = %s uses geometry: NULL in nocoll group %s:%s", i, acKitName, pcGroup,
                   kBinary.c_str());
        }
    }
    Report("%s", pcRule);
    Report("== Geometry List Count\t=\t\t%d\t\t==", m_kGeometries.GetCount());
    for (int i = 0; i < m_kGeometries.GetCount(); ++i) {
        Report("== Geometry [%d]\t\t=\t%s", i, m_kGeometries[i]->GetName().GetText());
    }
    Report("%s", pcRule);
    Report("== Material List Count\t=\t\t%d\t\t==", m_kMaterials.GetCount());
    for (int i = 0; i < m_kMaterials.GetCount(); ++i) {
        Report("== Material [%d]\t\t=\t%s", i, m_kMaterials[i]->GetName().GetText());
    }
}
