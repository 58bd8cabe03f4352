/*
 * Turns the track's detection trigger nodes into phantoms that report race cars entering them.
 * CreateObject reads each node's id and function from the mode section into the type's current
 * fields, which NewInstance hands to the new phantom, so one node is created at a time. Each
 * created phantom is kept in the type's list, which the race record scans to count checkpoints.
 */
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniSectionSet.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/GameObjectCast.h"
#include "game/physics/CPhysicalObject.h"
#include "game/vehicles/CAppPlayerVehicle.h"

namespace {

// Marks a phantom that reports nothing; also the default function.
constexpr const char* kNoFunction = "None";

}  // namespace

CAppVehicleDetectionPhantomObject::CAppVehicleDetectionPhantomObject(const VeskString& kName,
                                                                     CVeskGameObjectType* pkType, int32_t iId,
                                                                     const VeskString& kFunction)
    : CVeskGameObjectPhantom(kName, pkType), m_iPhantomId(iId), m_kPhantomFunction(kFunction) {}

CAppVehicleDetectionPhantomObject::~CAppVehicleDetectionPhantomObject() = default;

void CAppVehicleDetectionPhantomObject::OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom*) {
    if (StrCmpFlag(m_kPhantomFunction.GetText(), kNoFunction, 0) == 0 || !pkOther) return;
    // Owners that are not race cars are ignored.
    auto* pkCar = dynamic_cast<CAppPlayerVehicle*>(static_cast<CVeskGameObject*>(pkOther->GetOwner()));
    if (pkCar) pkCar->OnDetectionPhantomPassed(m_iPhantomId, m_kPhantomFunction);
}

void CAppVehicleDetectionPhantomObject::OnPhantomLeave(CPhysicalObject*, PkPhantom*) {}

CAppVehicleDetectionPhantomObjectType::CAppVehicleDetectionPhantomObjectType()
    : CVeskGameObjectPhantomType(TYPE_NAME), m_kModeSection("TimeTrial") {}

// The type's references to its phantoms are released with it.
CAppVehicleDetectionPhantomObjectType::~CAppVehicleDetectionPhantomObjectType() { m_kPhantoms.Clear(true); }

const char* CAppVehicleDetectionPhantomObjectType::ModeSectionName(int iRaceKind) {
    switch (iRaceKind) {
        case 0: return "singlerace";
        case 1: return "TimeTrial";
        case 2: return "duel";
        case 3: return "copvsracer";
        default: return "";
    }
}

CVeskGameObject* CAppVehicleDetectionPhantomObjectType::NewInstance(const VeskString& kName) {
    return new CAppVehicleDetectionPhantomObject(kName, this, m_iCurrentId, m_kCurrentFunction);
}

CVeskGameObject* CAppVehicleDetectionPhantomObjectType::CreateObject(CVeskGameObjectDescription kDescription) {
    // Reset for each node, so a node without INI text gets id 0 and "None" rather than the
    // previous node's values.
    m_iCurrentId = 0;
    m_kCurrentFunction = VeskString(kNoFunction);
    if (CVeskIniFile* pkIni = kDescription.m_pkIni) {
        VeskIniSectionSetString(pkIni->GetOrAddSection("Physics"), "RemoveGraphics", "1");
        CVeskIniSection* pkMode = pkIni->GetOrAddSection(m_kModeSection.GetText());
        // GetStringOrAdd writes the default into the in-memory text when the key is missing.
        m_iCurrentId = pkMode->GetStringOrAdd("id", "0").ToInt();
        m_kCurrentFunction = pkMode->GetStringOrAdd("function", kNoFunction);
    }
    auto* pkPhantom =
        CastOrDelete<CAppVehicleDetectionPhantomObject>(CVeskGameObjectPhantomType::CreateObject(kDescription));
    // A failed creation adds nothing to the list.
    if (!pkPhantom) return nullptr;
    AddPhantom(pkPhantom);
    // Records the node's local translation at creation.
    if (kDescription.m_spNode) pkPhantom->SetPhantomPositionRecord(kDescription.m_spNode->GetTranslate());
    return pkPhantom;
}

void CAppVehicleDetectionPhantomObjectType::AddPhantom(CAppVehicleDetectionPhantomObject* pkPhantom) {
    // An empty reference is appended and then pointed at the phantom.
    m_kPhantoms.Add(CVeskObjectRef());
    m_kPhantoms[m_kPhantoms.GetCount() - 1] = pkPhantom;
}
