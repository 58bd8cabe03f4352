/*
 * Builds and drives a vehicle's physics. CreateFromIni makes a template that lives only for that
 * call, reads the node's settings into it, and picks a body material. It then fills the template
 * from the data-set entry for the vehicle's name, number and upgrade, or from the built-in car. It
 * sets a ball template per wheel, sorts the wheel positions into template slots, creates the
 * CPhysicalVehicle at the node and deletes the template. SetVehicle and m_akWheelPositions must be
 * set before that call, because both are read during it. Afterwards the control and pose methods
 * forward to the vehicle and do nothing while there is none. Wheel flags and the wheel counter
 * live in the shared CPhysicsState, across all vehicles.
 */
#include "game/physics/CGOPhysicalVehicle.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicleTemplate.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/physics/CPhysicsState.h"

namespace {

// These wheel constants go into every wheel's ball template in SetupWheelTemplate.
constexpr float kWheelMass = 150.0f;
constexpr float kWheelInertiaFactor = 0.35f;
constexpr float kWheelLinearDamping = 0.05f;
constexpr float kWheelRotationDamping = 0.6f;
constexpr float kWheelFriction = 1.0f;
constexpr float kWheelElasticity = 0.1f;
// ORed into the body's collision group for every wheel; e.g. a body group of 1 gives wheels group
// 3.
constexpr int kWheelGroupBit = 2;

// One column of the built-in car.
struct DefaultCar {
    float m_fMass;
    int m_iInertiaFlag;
    float m_afInertia[3];
    float m_fMaxRPM;
    float m_fSpring, m_fDamping, m_fCompressionDamping, m_fStabilizer;
    float m_fFWheelFricFactor, m_fRWheelFricFactor;
};

// Taken for any wheel count other than 2, e.g. a count of 3.
constexpr DefaultCar kFourWheels = {1500.0f, 1, {1.0f, 1.8f, 1.7f}, 5500.0f, 80000.0f, 8000.0f, 6400.0f, 75000.0f,
                                    4.0f, 6.5f};
constexpr DefaultCar kTwoWheels = {300.0f, 0, {1000.0f, 1000.0f, 7000.0f}, 8500.0f, 90000.0f, 9000.0f, 7200.0f, 0.0f,
                                   5.5f, 15.5f};

}  // namespace

// Wheel count 4, number 0 and the default radius come from the member initializers.
CGOPhysicalVehicle::CGOPhysicalVehicle() : m_kUnused(""), m_kVehicleName("") {}

void CGOPhysicalVehicle::SetVehicle(const VeskString& kName, int iNumber) {
    m_kVehicleName = kName;
    m_iVehicleNumber = iNumber;
}

// Null both without a physical object and when it isn't a CPhysicalVehicle; every control and pose
// method relies on this to do nothing.
CPhysicalVehicle* CGOPhysicalVehicle::GetPhysicalVehicle() const {
    return dynamic_cast<CPhysicalVehicle*>(m_pkPhysicalObject);
}

void CGOPhysicalVehicle::ApplyDefaultVehicle(CPhysicalVehicleTemplate* pkTemplate, int iWheelCount) {
    if (!pkTemplate) return;
    // Only a count of exactly 2 selects the two-wheel column.
    const DefaultCar& C = iWheelCount == 2 ? kTwoWheels : kFourWheels;
    CPhysicalVehicleTemplate& T = *pkTemplate;
    T.mass = C.m_fMass;
    T.m_iInertiaFlag = C.m_iInertiaFlag;
    for (int i = 0; i < 3; ++i) T.m_afInertia[i] = C.m_afInertia[i];
    T.linearDamping = kVehicleLinearDamping;
    T.angularDamping = VehicleRotationDamping();
    T.fixed = false;
    T.collisionEnabled = true;
    T.m_ucCollisionEnabled = 1;
    T.m_kMassCentreShift = SgPoint3(0.0f, 1.5f, -1.0f);
    T.m_fMaxSteerLo = 200.0f;
    T.m_fMaxSteerHi = 200.0f;
    T.m_fMaxTurboBoostFactor = 1.0f;
    T.m_fBodyExtraG = -1.5f;
    T.m_fDfOffset = 2.0f;
    T.m_fFrontBrake = 50.5f;
    T.m_fRearBrake = 1.5f;
    T.m_fHandBrake = 2.5f;
    T.m_fMaxSpeed = 400.0f;
    T.m_fEngineHP = 250.0f;
    T.m_fMaxRPM = C.m_fMaxRPM;
    T.m_fMinRPM = 1500.0f;
    T.m_fAxleTorqueRatio = 0.0f;
    T.m_fAxleRatio = 3.8f;
    constexpr float kGears[6] = {-2.8f, 2.8f, 2.2f, 1.3f, 1.0f, 0.8f};
    T.m_iGearCount = 6;
    for (int i = 0; i < 6; ++i) T.m_afGears[i] = kGears[i];
    // All kMaxWheels suspension slots are filled, whatever the wheel count.
    for (int i = 0; i < CPhysicalVehicleTemplate::kMaxWheels; ++i) {
        T.m_afSpringConst[i] = C.m_fSpring;
        T.m_afDamping[i] = C.m_fDamping;
        T.m_afCompressionDamping[i] = C.m_fCompressionDamping;
        T.m_afMaxSuspensionForce[i] = 80000.0f;
    }
    // Only the first two stabilizer entries are written.
    T.m_afStabilizer[0] = C.m_fStabilizer;
    T.m_afStabilizer[1] = C.m_fStabilizer;
    constexpr float kWheelPar[10] = {0.01f, 0.18f, 0.8f, 0.5f, 5.0f, 0.01f, 0.18f, 0.8f, 0.5f, 7.0f};
    for (int i = 0; i < 10; ++i) T.m_afWheelPar[i] = kWheelPar[i];
    T.m_fFWheelFricFactor = C.m_fFWheelFricFactor;
    T.m_fRWheelFricFactor = C.m_fRWheelFricFactor;
    T.m_fDownforceB = 0.0f;
    // Every spline point i gets x = 0.1 i and a flat y of 0.5 in all three curves; e.g. point 3
    // becomes (0.3, 0.5).
    for (int i = 0; i < CPhysicalVehicleTemplate::kSplinePoints; ++i) {
        const float fX = 0.1f * static_cast<float>(i);
        // Each array is walked as a pointer to rows of two floats, so one loop body serves all
        // three curves.
        for (float(*pafSpline)[2] : {T.m_afFrontWheelFriction, T.m_afRearWheelFriction, T.m_afEnginePower}) {
            pafSpline[i][0] = fX;
            pafSpline[i][1] = 0.5f;
        }
    }
}

void CGOPhysicalVehicle::CreateFromIni(CVeskGameObject* pkObject, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                                       CVeskSgApplication* pkApplication, uint32_t uiFlags, int iUpgrade) {
    m_pkObject = pkObject;
    // The template pointer is aimed at the new template before ReadSettings and cleared again at
    // the end, before the delete, so it is never left pointing at freed memory.
    DeleteTemplate();
    m_pkVehicleTemplate = new CPhysicalVehicleTemplate;
    m_pkTemplate = m_pkVehicleTemplate;
    // The count must be in the template before ReadSettings runs.
    m_pkVehicleTemplate->m_iWheelCount = m_iWheelCount;
    ReadSettings(pkObject, pkIni, pkLevel, pkApplication, uiFlags);

    // Without a world no material is set; "vehicle_body" falls back to "DefaultMaterial", and
    // either lookup may still leave it null.
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    if (pkWorld) {
        CPhysicalMaterial* pkMaterial = pkWorld->FindMaterial(VeskString("vehicle_body"));
        if (!pkMaterial) pkMaterial = pkWorld->FindMaterial(VeskString("DefaultMaterial"));
        m_pkVehicleTemplate->material = pkMaterial;
    }

    // The masked bits gather across every vehicle created and are cleared only by
    // ResetVehicleWheelFlags; e.g. flags 0x00000FFF add 0x800.
    CPhysicsState::Get().m_uiWheelFlags |= uiFlags & kWheelFlagMask;

    VeskString kTemplateName("");
    // True when the data set names a template for this name and number; FindWheelRadius reuses the
    // answer.
    const bool bHasIni =
        CPhysicsDataSet::GetVehicleTemplateName(m_kVehicleName.GetText(), m_iVehicleNumber, kTemplateName);
    const CPhysicalVehicleTemplate* pkSource = nullptr;
    if (bHasIni) {
        const CPhysicsDataVehicle* pkEntry = CPhysicsDataSet::GetOrLoad()->FindVehicle(kTemplateName);
        // The upgrade must lie in [0, upgrade count); an index of -1, an out-of-range index or a
        // missing entry leads to the default car.
        if (pkEntry && iUpgrade >= 0 && iUpgrade < pkEntry->GetUpgradeCount()) pkSource = pkEntry->GetTemplate(iUpgrade);
    }
    if (pkSource) {
        CopyVehicleTemplate(m_pkVehicleTemplate, pkSource);
    } else {
        ApplyDefaultVehicle(m_pkVehicleTemplate, m_iWheelCount);
    }

    // Must come before SetupWheels, which copies m_fWheelRadius into each wheel's ball radius.
    m_fWheelRadius = FindWheelRadius(bHasIni, kTemplateName);
    SetupWheels(pkLevel, m_pkVehicleTemplate);
    PlaceWheels(m_pkVehicleTemplate);
    // Runs while m_pkVehicleTemplate is still alive; CreatePhysicalObject does nothing without it,
    // so calling it later creates nothing.
    CreatePhysicalObject(pkLevel);

    m_pkTemplate = nullptr;
    delete m_pkVehicleTemplate;
    m_pkVehicleTemplate = nullptr;
}

float CGOPhysicalVehicle::FindWheelRadius(bool bHasIni, const VeskString& kTemplateName) const {
    // No INI gives the default. So does an entry that is missing or has a radius of 0 or less, but
    // that case is also logged.
    if (!bHasIni) return kDefaultWheelRadius;
    CPhysicsDataVehicle* pkEntry = CPhysicsDataSet::GetOrLoad()->FindVehicle(kTemplateName);
    const float fRadius =
        pkEntry ? CPhysicsDataSet::GetValue(pkEntry, m_iVehicleNumber, "WHEELDATA", "WheelRadius", 0.0f) : 0.0f;
    if (fRadius > 0.0f) return fRadius;
    // A wheel of no radius would have no brake torque and no top speed.
    VeskDebugLog(VeskString::Format("CGOPhysicalVehicle: %s_%d has no wheel radius in physics template \"%s\"; "
                                    "using %.1f",
                                    m_kVehicleName.GetText(), m_iVehicleNumber, kTemplateName.GetText(),
                                    kDefaultWheelRadius)
                     .GetText());
    return kDefaultWheelRadius;
}

void CGOPhysicalVehicle::SetupWheels(CVeskGameLevel* pkLevel, CPhysicalVehicleTemplate* pkTemplate) {
    const int iGroup = pkTemplate->m_iCollisionGroup | kWheelGroupBit;
    // Two-wheel vehicles set up only template slots 0 and 2; the other slots keep what the
    // template already held.
    if (m_iWheelCount == 2) {
        SetupWheelTemplate(pkLevel, &pkTemplate->m_akWheelTemplates[0], iGroup, *pkTemplate);
        SetupWheelTemplate(pkLevel, &pkTemplate->m_akWheelTemplates[2], iGroup, *pkTemplate);
        return;
    }
    for (CPhysicalObjectTemplate& kWheel : pkTemplate->m_akWheelTemplates)
        SetupWheelTemplate(pkLevel, &kWheel, iGroup, *pkTemplate);
}

void CGOPhysicalVehicle::SetupWheelTemplate(CVeskGameLevel* pkLevel, CPhysicalObjectTemplate* pkWheel, int iGroup,
                                            const CPhysicalObjectTemplate& kBody) {
    // The counter is shared across all vehicles, so wheel names stay unique for the run. The
    // material takes the number plus one; e.g. a counter of 7 gives "wheel7" and
    // "Mat_Vehicle<object>Wheel8", and leaves the counter at 8.
    uint32_t& uiCounter = CPhysicsState::Get().m_uiWheelCounter;
    const uint32_t uiNumber = uiCounter++;
    pkWheel->m_kName = VeskString::Format("wheel%u", uiNumber);
    const VeskString kMaterialName = VeskString::Format(
        "Mat_Vehicle%sWheel%u", m_pkObject ? m_pkObject->GetName().GetText() : "", uiNumber + 1);
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    CPhysicalMaterial* pkMaterial = nullptr;
    if (pkWorld) {
        pkMaterial = pkWorld->CreateMaterial(kMaterialName, kWheelFriction, kWheelElasticity);
        // When creation yields no material, an existing one of that name is looked up instead.
        if (!pkMaterial) pkMaterial = pkWorld->FindMaterial(kMaterialName);
    }
    pkWheel->material = pkMaterial;
    pkWheel->m_ucIsBall = 1;
    pkWheel->m_fBallRadius = m_fWheelRadius;
    pkWheel->mass = kWheelMass;
    pkWheel->inertiaFactor = 1.0f;
    pkWheel->inertiaAxisFactors = PkVec3(kWheelInertiaFactor, kWheelInertiaFactor, kWheelInertiaFactor);
    pkWheel->linearDamping = kWheelLinearDamping;
    pkWheel->angularDamping = kWheelRotationDamping;
    pkWheel->collisionEnabled = true;
    pkWheel->m_ucCollisionEnabled = 1;
    pkWheel->m_pvOwner = nullptr;
    pkWheel->client = nullptr;
    pkWheel->m_pfnCollisionCallback = nullptr;
    pkWheel->SetCollisionGroup(iGroup);
    // Each wheel starts with the body's rotation.
    pkWheel->m_kRotation = kBody.m_kRotation;
}

void CGOPhysicalVehicle::PlaceWheels(CPhysicalVehicleTemplate* pkTemplate) const {
    // With two wheels, a position with y of 0 or more goes to slot 0 and any other to slot 1.
    if (m_iWheelCount == 2) {
        for (int i = 0; i < 2; ++i) {
            const SgPoint3& kPosition = m_akWheelPositions[i];
            pkTemplate->m_akWheelPositions[kPosition.y >= 0.0f ? 0 : 1] = kPosition;
        }
        return;
    }
    // Slots by quadrant: x<0,y>=0 to 0; x>=0,y>=0 to 1; x<0,y<0 to 2; x>=0,y<0 to 3. E.g. (1,-1)
    // goes to 3. Two positions in one quadrant share a slot, and the later one wins.
    for (const SgPoint3& kPosition : m_akWheelPositions) {
        int iSlot = 0;
        if (kPosition.x >= 0.0f) {
            iSlot = kPosition.y >= 0.0f ? 1 : 3;
        } else if (kPosition.y < 0.0f) {
            iSlot = 2;
        }
        pkTemplate->m_akWheelPositions[iSlot] = kPosition;
    }
}

void CGOPhysicalVehicle::CreatePhysicalObject(CVeskGameLevel* pkLevel) {
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    SgAVObject* pkNode = m_pkObject ? m_pkObject->GetNode() : nullptr;
    // An existing physical object also stops it, so the vehicle is built at most once.
    if (!pkWorld || !m_pkVehicleTemplate || !pkNode || m_pkPhysicalObject) return;
    auto* pkVehicle = dynamic_cast<CPhysicalVehicle*>(pkWorld->CreateObject(VeskString("VehicleObject")));
    if (!pkVehicle) return;
    // A vehicle whose CreateVehicle fails is deleted, and no physical object is kept.
    if (!pkVehicle->CreateVehicle(m_pkVehicleTemplate, pkNode->GetTranslate())) {
        delete pkVehicle;
        return;
    }
    m_pkPhysicalObject = pkVehicle;
    // The node's rotation is applied only after creation, together with its translation.
    pkVehicle->SetTransform(pkNode->GetTranslate(), pkNode->GetRotate());
}

uint8_t CGOPhysicalVehicle::ApplyControls(const CVehicleControls* pkControls, float fDt) {
    CPhysicalVehicle* pkVehicle = GetPhysicalVehicle();
    // Gives 1 only when a vehicle exists and its ApplyControls succeeds.
    return pkVehicle && pkVehicle->ApplyControls(pkControls, fDt) ? 1 : 0;
}

void CGOPhysicalVehicle::ApplyBasicControls(const CVehicleBasicControls* pkControls, float fDt) {
    if (CPhysicalVehicle* pkVehicle = GetPhysicalVehicle()) pkVehicle->ApplyBasicControls(pkControls, fDt);
}

void CGOPhysicalVehicle::UpdateNodeFromPhysics() {
    CPhysicalVehicle* pkVehicle = GetPhysicalVehicle();
    SgAVObject* pkNode = m_pkObject ? m_pkObject->GetNode() : nullptr;
    // Skipped while the vehicle is not enabled, so the node keeps its last pose.
    if (!pkVehicle || !pkVehicle->IsEnabled() || !pkNode) return;
    // The cached pose is refreshed before position and rotation are read from it.
    pkVehicle->UpdateCachedPose();
    pkNode->SetTranslate(pkVehicle->GetPosition());
    pkNode->SetRotate(pkVehicle->GetRotation());
}

void CGOPhysicalVehicle::UpdatePhysicsFromNode() {
    CPhysicalVehicle* pkVehicle = GetPhysicalVehicle();
    SgAVObject* pkNode = m_pkObject ? m_pkObject->GetNode() : nullptr;
    // Unlike UpdateNodeFromPhysics, this does not check whether the vehicle is enabled.
    if (pkVehicle && pkNode) pkVehicle->SetTransform(pkNode->GetTranslate(), pkNode->GetRotate());
}

// Only clears the flags; the wheel counter keeps counting.
void ResetVehicleWheelFlags() { CPhysicsState::Get().m_uiWheelFlags = 0; }

uint32_t GetVehicleWheelFlags() { return CPhysicsState::Get().m_uiWheelFlags; }
