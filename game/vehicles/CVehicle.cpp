#include "game/vehicles/CVehicle.h"

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CWheelInfo.h"
#include "game/props/CVeskGameObjectWithVehiclePhysicsWheel.h"
#include "game/vehicles/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/CVeskGameObjectGraphicalVehicleType.h"

CVehicle::CVehicle(const VeskString& kName, CVeskGameObjectType* pkType) : CRaceGameObjectEntity(kName, pkType) {}

CVehicle::~CVehicle() = default;

void CVehicle::RepairDamage(float fAmount) {
    if (!m_bDamageEnabled) return;
    m_fDamage = std::clamp(m_fDamage - fAmount, 0.0f, 1.0f);
}

void CVehicle::SetRespawnPoint(int iWaypoint, bool bForward) {
    m_iRespawnWaypoint = iWaypoint;
    m_bRespawnForward = bForward;
    m_bRespawnPointSet = true;
}

// Factory slots.

void CVehicle::CreatePhysicsPart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription&) {
    auto* pkPart = new CGOPhysicalVehicle;
    pkPart->SetVehicle(kArgs.m_kVehicleName, kArgs.m_iVehicleIndex);
    SetPhysics(pkPart);
}

void CVehicle::CreateCollisionHandler(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription&) {
    m_pkCollisionHandler = std::make_unique<CVehicleCollisionHandler>(this);
}

void CVehicle::CreateWheels(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription& kContext) {
    auto* pkNode = SgDynamicCast<SgNode>(GetNode());
    if (!pkNode) return;
    CVeskGameLevel* pkLevel = kContext.m_pkLevel;
    CVeskGameObjectType* pkWheelType = pkLevel ? pkLevel->FindObjectType(VeskString("VEHICLEwheel")) : nullptr;
    CGOPhysicalVehicle* pkPhysics = GetPhysicsPart();
    int iWheel = 0;
    for (unsigned int i = 0; i < pkNode->GetArrayCount() && iWheel < kMaxWheelObjects; ++i) {
        auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
        VeskString kType;
        spIni->GetString(kType, "General", "Type", "");
        if (StrCmpFlag(kType.GetText(), "wheel", 0) != 0) continue;
        if (pkPhysics) pkPhysics->m_akWheelPositions[iWheel] = pkChild->GetTranslate();
        if (pkWheelType) {
            CVeskGameObjectDescription kWheel;
            kWheel.m_spNode = pkChild;
            kWheel.m_pkIni = spIni.Get();
            kWheel.m_pkLevel = pkLevel;
            kWheel.m_pkApplication = kContext.m_pkApplication;
            CVeskGameObject* pkObject = pkWheelType->CreateFromDescription(kWheel);
            if (pkObject) pkLevel->AddObject(pkObject);
            m_apkWheelObjects[iWheel] = dynamic_cast<CVeskGameObjectWithVehiclePhysicsWheel*>(pkObject);
        }
        ++iWheel;
    }
}

void CVehicle::AttachWheelsToPhysics() {
    CGOPhysicalVehicle* pkPhysics = GetPhysicsPart();
    CPhysicalVehicle* pkVehicle = pkPhysics ? pkPhysics->GetPhysicalVehicle() : nullptr;
    if (!pkVehicle) return;
    for (int i = 0; i < kMaxWheelObjects; ++i) {
        if (CWheelInfo* pkWheel = pkVehicle->GetWheelInfo(i)) pkWheel->SetUserValue(m_apkWheelObjects[i]);
    }
}

void CVehicle::LoadPhysicsSkins(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription&, const VeskString&) {}

CVeskGameObjectGraphicalVehicle* CVehicle::CreateGraphicalPart(CVehicleType::CCreateArgs& kArgs,
                                                               const CVeskGameObjectDescription& kContext) {
    CVeskGameObjectGraphicalVehicleType::CArgs kGraphics;
    kGraphics.m_kName = kArgs.m_kVehicleName;
    kGraphics.m_kTranslation = kArgs.m_kPosition;
    kGraphics.m_kRotation = kArgs.m_kRotation;
    kGraphics.m_spIni = kArgs.m_spGraphicsIni;
    kGraphics.m_iKind = kArgs.m_iVehicleKind;
    kGraphics.m_spParent = kArgs.m_spParent;
    return CreateGraphicalVehicle(kGraphics, kContext.m_pkLevel);
}

void CVehicle::SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel*) {
    if (m_pkGraphicalPart && m_pkGraphicalPart != pkPart) m_pkGraphicalPart->SetOwnerVehicle(nullptr);
    m_pkGraphicalPart = pkPart;
    if (pkPart) pkPart->SetOwnerVehicle(this);
}

void CVehicle::CreateAudiblePart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription&) {
    m_pkAudiblePart = std::make_unique<CAudibleVehicle>(this);
    if (CVeskIniFile* pkIni = kArgs.m_spAudibleIni.Get()) m_pkAudiblePart->Load(pkIni, kArgs.m_kListener);
}

void CVehicle::CreateVehicleEffect(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription&) {
    m_spVehicleEffect = new CVehicleEffect;
}

uint32_t CVehicle::AllocateGroupBit(int) { return CVeskGameObjectPhysics::AllocateGroupBit(); }

void CVehicle::SetLookAheadCounts(int iBackward, int iForward) {
    m_iLookBehindCount = iBackward;
    m_iLookAheadCount = iForward;
}

CGOPhysicalVehicle* CVehicle::GetPhysicsPart() const { return dynamic_cast<CGOPhysicalVehicle*>(GetPhysics()); }
