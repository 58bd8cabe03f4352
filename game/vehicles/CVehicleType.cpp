/*
 * Builds vehicles of one type from a per-car INI named "<vehicle>_<index>.ini" in the vehicle data
 * path. CreateVehicle takes the physics model file from the [physics] section and the graphics INI
 * from the detail section. With sound running it also takes the audio INI. It loads the physics
 * object from the geometry cache under a pushed texture quality and passes the node to
 * CreateVehicleObject, which builds the CVehicle and attaches its parts in a fixed order. Every
 * vehicle built is kept as an object reference in m_kVehicles.
 */
#include "game/vehicles/CVehicleType.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleCollisionHandler.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgGeometryCache.h"
#include "sound/CSndEnginePC.h"

namespace {

// Example: "car" with index 2 gives "car_2.ini".
VeskString VehicleIniName(const VeskString& kVehicleName, int iIndex) {
    return VeskString::Format("%s_%d.ini", kVehicleName.GetText(), iIndex);
}

// The car's INI from the cache, made empty when missing.
CVeskRCPtr<CVeskIniFile> OpenVehicleIni(const VeskString& kVehicleName, int iIndex) {
    CVeskRCPtr<CVeskIniFile> spIni;
    CVeskIniFileSystem::GetDefault()->GetFileRef(
        spIni, CVeskSgApplication::DataPath("vehicle", VehicleIniName(kVehicleName, iIndex).GetText()));
    return spIni;
}

// Pops the texture quality on every way out.
class VehicleTextureQualityScope {
public:
    explicit VehicleTextureQualityScope(int iLevel) { PushTextureQuality(iLevel); }
    ~VehicleTextureQualityScope() { PopTextureQuality(); }
    // Copies are forbidden so that one push always pairs with exactly one pop.
    VehicleTextureQualityScope(const VehicleTextureQualityScope&) = delete;
    VehicleTextureQualityScope& operator=(const VehicleTextureQualityScope&) = delete;
};

// Both the audible INI and the audible part depend on the sound engine having started.
bool SoundIsOn() { return CSndEnginePC::GetInstance()->IsStarted(); }

}  // namespace

CVehicleType::CCreateArgs::CCreateArgs() : m_kVehicleName("") {}

CVehicleType::CCreateArgs::~CCreateArgs() = default;

CVehicleType::CVehicleType(const VeskString& kName) : CVehicleBaseType(kName) {}

CVehicleType::~CVehicleType() = default;

CVeskGameObject* CVehicleType::NewInstance(const VeskString& kName) { return new CVehicle(kName, this); }

CVehicle* CVehicleType::GetVehicle(int iIndex) const {
    // iIndex must lie within the vehicles CreateVehicle has added, which are kept in creation
    // order.
    return static_cast<CVehicle*>(static_cast<CVeskGameObject*>(m_kVehicles[iIndex].Get()));
}

void CVehicleType::SetGeometryCache(CVeskSgGeometryCache* pkCache) { m_spGeometryCache = pkCache; }

CVeskSgGeometryCache* CVehicleType::GetGeometryCache() {
    // The cache is created on first use and then reused by every later vehicle of the type.
    if (!m_spGeometryCache.Get()) m_spGeometryCache = new CVeskSgGeometryCache(false, true);
    return m_spGeometryCache.Get();
}

// 0 gives "low" and 1 "medium"; any other value, negatives included, gives "high".
const char* CVehicleType::DetailSectionName(int iDetail) {
    if (iDetail == 0) return "low";
    if (iDetail == 1) return "medium";
    return "high";
}

CVehicle* CVehicleType::CreateVehicle(CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) {
    const CVeskRCPtr<CVeskIniFile> spIni = OpenVehicleIni(kArgs.m_kVehicleName, kArgs.m_iVehicleIndex);
    CVeskIniSection* pkPhysics = spIni.Get() ? spIni->FindSection("physics") : nullptr;
    if (!pkPhysics) {
        // Without a physics file there is no car to build; the race goes on without it.
        VeskErrorLog(VeskString::Format("CVehicleType: %s has no [physics] section; the vehicle is not created",
                                        spIni.Get() ? spIni->GetPath().GetText() : "")
                         .GetText());
        return nullptr;
    }
    // A missing key is added with an empty value, which the final Save writes back.
    const VeskString kPhysicsFile = pkPhysics->GetStringOrAdd("physicsvrffilename", "");

    // Cleared first, so a missing detail section or an empty name leaves no graphics INI from an
    // earlier use of the same arguments.
    kArgs.m_spGraphicsIni = nullptr;
    CVeskIniSection* pkDetail = spIni->FindSection(DetailSectionName(kArgs.m_iDetail));
    if (pkDetail) {
        const VeskString kGraphics = pkDetail->GetStringOrAdd("graphicsinifilename", "");
        if (!kGraphics.IsEmpty()) {
            kArgs.m_spGraphicsIni = CVeskIniFileSystem::GetDefault()->LoadFile(
                CVeskSgApplication::DataPath("vehicle", kGraphics.GetText()), false);
        }
    }

    if (SoundIsOn()) {
        // The name defaults to "VehicleSettings.ini", and the audio section and key are added when
        // missing. The file itself comes from the sound data path.
        const VeskString kAudible =
            spIni->GetOrAddSection("audio")->GetStringOrAdd("audibleinifilename", "VehicleSettings.ini");
        CVeskIniFileSystem::GetDefault()->GetFileRef(kArgs.m_spAudibleIni,
                                                     CVeskSgApplication::DataPath("sound", kAudible.GetText()));
    }

    CVehicle* pkVehicle = nullptr;
    {
        // The scope ends with this block, so the quality is popped before Save and also on the
        // early return below.
        const VehicleTextureQualityScope kQuality(kPhysicsTextureQuality);
        const VeskString kPath = CVeskSgApplication::DataPath("vehicle", kPhysicsFile.GetText());
        SgPointer<SgNode> spNode;
        if (!GetGeometryCache()->GetObject(kPath.GetText(), nullptr, kPhysicsObjectName, spNode, kPhysicsObjectName,
                                           false)) {
            VeskErrorLog(VeskString::Format("CVehicleType: %s (physics file of %s) holds no object \"%s\"; "
                                            "the vehicle is not created",
                                            kPath.GetText(), spIni->GetPath().GetText(), kPhysicsObjectName)
                             .GetText());
            // On this path the INI is not saved, so keys added above are not written back.
            return nullptr;
        }
        // The node is posed before the vehicle object is built, so every part made from it starts
        // at the spawn pose.
        spNode->SetTranslate(kArgs.m_kPosition);
        spNode->SetRotate(kArgs.m_kRotation);
        const CVeskRCPtr<CVeskIniFile> spNodeIni = CVeskGameLevel::ParseNodeIni(spNode);
        pkVehicle = CreateVehicleObject(kArgs, kContext, spNode, spNodeIni.Get());
        if (pkVehicle) {
            pkVehicle->SetLookAheadCounts(1, 1);
            m_kVehicles.Add(CVeskObjectRef(pkVehicle));
        }
    }
    // Writes back any keys the OrAdd calls added, even when CreateVehicleObject returned null.
    spIni->Save();
    return pkVehicle;
}

CVehicle* CVehicleType::CreateVehicleObject(CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext,
                                            SgNode* pkNode, CVeskIniFile* pkNodeIni) {
    if (!pkNode) return nullptr;
    CVeskGameLevel* pkLevel = kContext.m_pkLevel;
    // Example: a node named "body" with 3 vehicles created gives "body_3"; a node without a name
    // gives "_3".
    const VeskString kName = VeskString::Format("%s_%d", pkNode->GetName() ? pkNode->GetName() : "", GetCreatedCount());
    CVeskGameObject* pkObject = NewInstance(kName);
    // An instance that is not a CVehicle is deleted, and nothing is built.
    auto* pkVehicle = dynamic_cast<CVehicle*>(pkObject);
    if (!pkVehicle) {
        delete pkObject;
        return nullptr;
    }

    // The collision handler is made here, and its settings are read only after the node is set,
    // from a fresh open of the car INI and by vehicle kind.
    pkVehicle->CreatePhysicsPart(kArgs, kContext);
    pkVehicle->CreateCollisionHandler(kArgs, kContext);
    pkVehicle->SetVehicleName(kArgs.m_kVehicleName);
    pkVehicle->SetVehicleIndex(kArgs.m_iVehicleIndex);
    pkVehicle->SetNode(pkNode, CVeskGameObject::VIZ_DYNAMIC);
    if (CVehicleCollisionHandler* pkHandler = pkVehicle->GetCollisionHandler()) {
        const CVeskRCPtr<CVeskIniFile> spIni = OpenVehicleIni(kArgs.m_kVehicleName, kArgs.m_iVehicleIndex);
        pkHandler->ReadSettings(spIni.Get(), kArgs.m_iVehicleKind);
    }
    pkNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    pkVehicle->SetVisibilityTracking(true);

    pkVehicle->CreateWheels(kArgs, kContext);
    if (CGOPhysicalVehicle* pkPhysics = pkVehicle->GetPhysicsPart()) {
        // Each vehicle index gets its own allocated group bit, passed along with the index.
        pkPhysics->CreateFromIni(pkVehicle, pkNodeIni, pkLevel, kContext.m_pkApplication,
                                 pkVehicle->AllocateGroupBit(kArgs.m_iVehicleIndex), kArgs.m_iVehicleIndex);
    }
    // Wheels are made before the physics body and are attached only once that body exists.
    pkVehicle->AttachWheelsToPhysics();
    pkVehicle->LoadPhysicsSkins(kArgs, kContext, kName);

    CVeskGameObjectGraphicalVehicle* pkGraphics = nullptr;
    // Normally the graphical part is built and its node becomes the vehicle's node. With physics
    // skins, a bare graphical vehicle comes from the level's type and the physics node stays
    // displayed.
    if (!GetVehicleGlobalOptions().m_bUsePhysicsSkin) {
        pkGraphics = pkVehicle->CreateGraphicalPart(kArgs, kContext);
        pkVehicle->SetGraphicalPart(pkGraphics, pkLevel);
        // A graphical part whose model failed to load leaves the physics model visible.
        if (pkGraphics && pkGraphics->GetNode()) pkVehicle->SetNode(pkGraphics->GetNode(), CVeskGameObject::VIZ_DYNAMIC);
    } else {
        auto* pkType = pkLevel ? pkLevel->FindObjectType(VeskString(CVeskGameObjectGraphicalVehicleType::TYPE_NAME))
                               : nullptr;
        if (pkType) {
            CVeskGameObject* pkBare =
                pkType->NewInstance(VeskString::Format("GraphicalVehicle %d", pkType->GetCreatedCount()));
            pkGraphics = dynamic_cast<CVeskGameObjectGraphicalVehicle*>(pkBare);
            // An instance of the wrong class is deleted, and the vehicle gets a null graphical
            // part.
            if (!pkGraphics) delete pkBare;
        }
        pkVehicle->SetGraphicalPart(pkGraphics, pkLevel);
    }
    // The extra node is whichever node the vehicle holds now: the graphics node or the physics
    // node.
    pkVehicle->SetExtraNode(pkVehicle->GetNode(), true);
    pkVehicle->SetVisibilityTracking(true);
    if (pkGraphics) {
        // The graphical part joins the level and is updated under the vehicle.
        if (pkLevel) pkLevel->AddObject(pkGraphics);
        pkGraphics->SetUpdateParent(pkVehicle);
    }

    if (SoundIsOn()) pkVehicle->CreateAudiblePart(kArgs, kContext);
    pkVehicle->CreateVehicleEffect(kArgs, kContext);
    pkVehicle->SetUpdateState(new CVehicleUpdateState(pkVehicle, kContext));
    // The colour set is chosen last, once the graphical part exists.
    if (pkGraphics) pkGraphics->SelectColorSet(kArgs.m_iColorSet);
    return pkVehicle;
}

bool CVehicleType::GetPhysicsTemplateName(const char* pcModelName, int iVariant, VeskString& kName) {
    return CPhysicsDataSet::GetVehicleTemplateName(pcModelName, iVariant, kName);
}

// The success flag is dropped; the name starts empty and holds whatever the data set wrote.
VeskString CVehicleType::GetPhysicsTemplateName(const char* pcModelName, int iVariant) {
    VeskString kName("");
    GetPhysicsTemplateName(pcModelName, iVariant, kName);
    return kName;
}
