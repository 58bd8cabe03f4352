#include "game/physics/CPhysicalWorldManager.h"

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalMaterial.h"

namespace {

struct DefaultMaterial {
    const char* pcName;
    float fFriction;
    float fElasticity;
};

constexpr DefaultMaterial kDefaultMaterials[] = {
    {"Rubber", 0.95f, 0.9f}, {"Steel", 0.7f, 0.75f}, {"Stone", 0.5f, 0.6f},
    {"Wood", 0.4f, 0.4f},    {"Glas", 0.2f, 0.95f},  {"Plastic", 0.1f, 0.4f},
};

// Names sort ascending without regard to case.
template <class T>
bool InsertByName(CVeskSortedArray<T*, VeskString>& kList, T* pkEntry) {
    bool bFound = false;
    const int iIndex = kList.Search(pkEntry->GetName(), &bFound);
    if (bFound) return false;
    return kList.InsertAt(iIndex, 1, pkEntry) != nullptr;
}

template <class T>
T* FindByName(const CVeskSortedArray<T*, VeskString>& kList, const VeskString& kName) {
    bool bFound = false;
    const int iIndex = kList.Search(kName, &bFound);
    return bFound ? kList[iIndex] : nullptr;
}

}  // namespace

int CPhysicalWorldManager::CompareGeometry(CPhysicalGeometry* const& pkGeometry, const VeskString& kName) {
    return StrCmpFlag(pkGeometry->GetName().GetText(), kName.GetText(), 0);
}

int CPhysicalWorldManager::CompareMaterial(CPhysicalMaterial* const& pkMaterial, const VeskString& kName) {
    return StrCmpFlag(pkMaterial->GetName().GetText(), kName.GetText(), 0);
}

CPhysicalWorldManager::CPhysicalWorldManager()
    : m_kGeometries(&CompareGeometry, 0, true), m_kMaterials(&CompareMaterial, 0, true) {}

CPhysicalWorldManager::~CPhysicalWorldManager() { Shutdown(); }

void CPhysicalWorldManager::Init(float fStep) {
    m_fStepLength = fStep;
    // Provisional until the level sets the game's gravity.
    m_afGravity[0] = 0.0f;
    m_afGravity[1] = 9.81f;
    m_afGravity[2] = 0.0f;
    for (const DefaultMaterial& kMaterial : kDefaultMaterials) {
        if (!FindMaterial(kMaterial.pcName)) CreateMaterial(kMaterial.pcName, kMaterial.fFriction, kMaterial.fElasticity);
    }
    m_bInitialized = true;
}

void CPhysicalWorldManager::SetGravity(float fX, float fY, float fZ) {
    m_afGravity[0] = fX;
    m_afGravity[1] = fY;
    m_afGravity[2] = fZ;
}

void CPhysicalWorldManager::Simulate(float fDeltaTime) {
    if (++m_uiStepCounter == 0) m_uiStepCounter = 1;
    m_fSimulationTime += fDeltaTime;
    m_fLastDelta = fDeltaTime;
    CPhysicalGlobalOptions::GetOrCreate();
    if (m_pfnStepObserver) m_pfnStepObserver(m_pvStepObserverUser, fDeltaTime);
}

void CPhysicalWorldManager::Shutdown() {
    m_bShuttingDown = true;
    for (int i = 0; i < m_kGeometries.GetCount(); ++i) delete m_kGeometries[i];
    m_kGeometries.Clear(true);
    for (int i = 0; i < m_kMaterials.GetCount(); ++i) delete m_kMaterials[i];
    m_kMaterials.Clear(true);
    m_bInitialized = false;
    m_bShuttingDown = false;
}

CPhysicalGeometry* CPhysicalWorldManager::FindGeometry(const VeskString& kName) const {
    return FindByName(m_kGeometries, kName);
}

CPhysicalGeometry* CPhysicalWorldManager::AddPrimitiveGeometry(const VeskString& kName, int iKind, const SgPoint3&,
                                                               const SgPoint3&) {
    if (CPhysicalGeometry* pkExisting = FindGeometry(kName)) return pkExisting;
    auto* pkGeometry = new CPhysicalGeometry(kName, iKind);
    if (!InsertByName(m_kGeometries, pkGeometry)) {
        delete pkGeometry;
        return nullptr;
    }
    return pkGeometry;
}

CPhysicalMaterial* CPhysicalWorldManager::FindMaterial(const VeskString& kName) const {
    return FindByName(m_kMaterials, kName);
}

CPhysicalMaterial* CPhysicalWorldManager::CreateMaterial(const VeskString& kName, float fFriction, float fElasticity) {
    if (CPhysicalMaterial* pkExisting = FindMaterial(kName)) return pkExisting;
    auto* pkMaterial = new CPhysicalMaterial(kName, fFriction, fElasticity);
    if (!InsertByName(m_kMaterials, pkMaterial)) {
        delete pkMaterial;
        return nullptr;
    }
    return pkMaterial;
}

bool CPhysicalWorldManager::AddMaterial(CPhysicalMaterial* pkMaterial) {
    return pkMaterial && InsertByName(m_kMaterials, pkMaterial);
}
