/*
 * Builds traffic cars for the generator and holds the state they share: collision-group bits, a
 * geometry cache for the physics boxes, the box nodes made so far, and the name-and-colour pairs
 * already used. CreateCar reads the vehicle's "%s_0.ini", takes its physics box from the geometry
 * cache, makes the car through NewInstanceForNode, and sets up the cheap physics and its force
 * points. It then adds an optional graphical part, an update state and an engine sound, and leaves
 * the car hidden, inactive and disabled. The boxes stay referenced in m_kGeometries until
 * OnObjectsCreated clears them.
 */
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/ai/traffic/CAICheapTrafficVehicleUpdateState.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalObject.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"
#include "sound/CSndEnginePC.h"

namespace {

// Pops the texture quality on every way out.
class TextureQualityScope {
public:
    explicit TextureQualityScope(int iLevel) { PushTextureQuality(iLevel); }
    ~TextureQualityScope() { PopTextureQuality(); }
    // Copying is deleted so that each push is matched by exactly one pop.
    TextureQualityScope(const TextureQualityScope&) = delete;
    TextureQualityScope& operator=(const TextureQualityScope&) = delete;
};

}  // namespace

CAICheapTrafficVehicleType::CAICheapTrafficVehicleType() : CVeskGameObjectType(TYPE_NAME) {}

CAICheapTrafficVehicleType::~CAICheapTrafficVehicleType() = default;

CVeskGameObject* CAICheapTrafficVehicleType::CreateObject(CVeskGameObjectDescription) { return nullptr; }

CVeskGameObject* CAICheapTrafficVehicleType::NewInstance(const VeskString& kName) {
    return new CAICheapTrafficVehicle(kName, this);
}

void CAICheapTrafficVehicleType::OnObjectsCreated(const CVeskGameFrameInfo& kInfo) {
    CVeskGameObjectType::OnObjectsCreated(kInfo);
    // Clear(true) drops the box references that CreateCar added; m_bObjectsCreated stays set
    // afterwards, since nothing here resets it.
    m_kGeometries.Clear(true);
    m_bObjectsCreated = true;
}

void CAICheapTrafficVehicleType::SetGroupBits(uint32_t uiLevelGroupBit, uint32_t uiOwnGroupBit) {
    m_uiLevelGroupBit = uiLevelGroupBit;
    m_uiOwnGroupBit = uiOwnGroupBit;
}

CVeskSgGeometryCache* CAICheapTrafficVehicleType::GetOrMakeGeometryCache() {
    // A cache is made only when none was set through SetGeometryCache; one lent by the generator
    // is used as it is.
    if (!m_spGeometryCache.Get()) m_spGeometryCache = new CVeskSgGeometryCache(false, true);
    return m_spGeometryCache.Get();
}

bool CAICheapTrafficVehicleType::UseColorPair(const VeskString& kCarName, int iColor) {
    // For example, ("Sedan", 2) first records "Sedan with color 2" and returns true; the same call
    // again finds that text and returns false without adding it.
    const VeskString kPair = VeskString::Format("%s with color %d", kCarName.GetText(), iColor);
    if (m_kUsedColors.Find(kPair) >= 0) return false;
    m_kUsedColors.Add(kPair);
    return true;
}

const char* CAICheapTrafficVehicleType::DetailSectionName(int iDetail) {
    // Any other value, including negatives, selects "high".
    if (iDetail == 0) return "low";
    if (iDetail == 1) return "medium";
    return "high";
}

CAICheapTrafficVehicle* CAICheapTrafficVehicleType::CreateCar(const VeskString& kTypeName, const VeskString& kSoundType,
                                                              const SgPoint3& kPosition, const SgMatrix3& kRotation,
                                                              int iDetail, const CVeskGameObjectDescription& kContext) {
    CVeskRCPtr<CVeskIniFile> spIni;
    CVeskIniFileSystem::GetDefault()->GetFileRef(
        spIni, CVeskSgApplication::DataPath("vehicle", VeskString::Format("%s_0.ini", kTypeName.GetText()).GetText()));
    // Without the vehicle ini nothing is built, so there is nothing to undo.
    if (!spIni.Get()) {
        VeskErrorLog(VeskString::Format("CAICheapTrafficVehicleType: no %s_0.ini; the traffic car is not created",
                                        kTypeName.GetText())
                         .GetText());
        return nullptr;
    }
    // The OrAdd getters add a missing key with an empty value; the ini is saved on both later
    // exits, so such keys stay in it.
    const VeskString kGraphics = spIni->GetOrAddSection(DetailSectionName(iDetail))->GetStringOrAdd("graphicsinifilename", "");
    const VeskString kPhysicsFile = spIni->GetOrAddSection("physics")->GetStringOrAdd("physicscheapfilename", "");

    CVeskGameLevel* pkLevel = kContext.m_pkLevel;
    CAICheapTrafficVehicle* pkCar = nullptr;
    {
        // Held for the whole block, so the pop happens on the early return as well as at the end.
        const TextureQualityScope kQuality(TEXTURE_QUALITY);
        const VeskString kPath = CVeskSgApplication::DataPath("vehicle", kPhysicsFile.GetText());
        SgPointer<SgNode> spNode;
        // Looks up the box node by path and BOX_NODE_NAME; a failed lookup and a null node are
        // handled the same way.
        if (!GetOrMakeGeometryCache()->GetObject(kPath.GetText(), nullptr, BOX_NODE_NAME, spNode, BOX_NODE_NAME, false) ||
            !spNode) {
            VeskErrorLog(VeskString::Format("CAICheapTrafficVehicleType: %s (physics file of %s) holds no object \"%s\"; "
                                            "the traffic car is not created",
                                            kPath.GetText(), spIni->GetPath().GetText(), BOX_NODE_NAME)
                             .GetText());
            spIni->Save();
            return nullptr;
        }
        // The transform is set before the node ini is parsed and before the Update below, so the
        // physics is created from the placed box.
        spNode->SetTranslate(kPosition);
        spNode->SetRotate(kRotation);
        const CVeskRCPtr<CVeskIniFile> spNodeIni = CVeskGameLevel::ParseNodeIni(spNode);

        // The static cast holds only while the object comes from NewInstance, which makes a
        // CAICheapTrafficVehicle.
        pkCar = static_cast<CAICheapTrafficVehicle*>(NewInstanceForNode(spNode, CVeskGameObject::VIZ_DYNAMIC));
        // The level hangs the box in its scene: culling asks the car about it as about the model.
        pkCar->SetExtraNode(spNode, true);
        // Keeps the box referenced until OnObjectsCreated; GetGeometryCount reports how many are
        // held.
        m_kGeometries.Add(spNode);
        spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        CCheapPhysicalVehicle* pkPhysics = pkCar->GetCheapPhysics();
        pkPhysics->Create(pkCar, spNodeIni.Get(), pkLevel, kContext.m_pkApplication, 0);
        // The node ini can be null, in which case the force points fall back to 20 and -20 without
        // anything being added.
        CVeskIniSection* pkTraffic = spNodeIni.Get() ? spNodeIni->GetOrAddSection("traffic") : nullptr;
        const float fFront = pkTraffic ? pkTraffic->GetFloatOrAdd("front", 20.0f) : 20.0f;
        const float fRear = pkTraffic ? pkTraffic->GetFloatOrAdd("rear", -20.0f) : -20.0f;
        pkPhysics->AddForcePoints(fFront, fRear);

        CAICheapTrafficVehicleArgs kArgs(this, kTypeName);
        // With an empty graphics name m_spIni stays null and no graphical part is built.
        if (!kGraphics.IsEmpty()) {
            // A missing graphics file leaves the car with its box alone.
            kArgs.m_spIni = CVeskIniFileSystem::GetDefault()->LoadFile(
                CVeskSgApplication::DataPath("vehicle", kGraphics.GetText()), false);
        }
        if (kArgs.m_spIni.Get()) {
            CVeskIniSection* pkSets = kArgs.m_spIni->FindSection("colorsets");
            // FindSection adds no section, so an ini without "colorsets" passes 0; an existing
            // section gets "setcount" added with 0 when it lacks it.
            kArgs.Choose(pkSets ? pkSets->GetIntOrAdd("setcount", 0) : 0);
            kArgs.m_pkGeometryCache = GetOrMakeGeometryCache();
            kArgs.m_kRotation = kRotation;
            kArgs.m_kTranslation = kPosition;
            kArgs.m_kName = kTypeName;
            // Drawn with the level's scene, as the race cars' models are.
            if (pkLevel && pkLevel->GetScene()) kArgs.m_spParent = pkLevel->GetScene()->GetRoot();
            // If the graphical vehicle is not made, the car keeps only its box.
            if (CVeskGameObjectGraphicalVehicle* pkGraphics = CreateGraphicalVehicle(kArgs, pkLevel)) {
                if (pkLevel) pkLevel->AddObject(pkGraphics);
                pkCar->SetGraphicalPart(pkGraphics, pkLevel);
                pkGraphics->SetUpdateParent(pkCar);
            }
        }

        pkCar->SetUpdateState(new CAICheapTrafficVehicleUpdateState(pkCar, kContext));

        // A silent or failed sound engine gives no source; the car drives without.
        CSndSource* pkSound = CSndEnginePC::GetInstance()->CreateSource(kSoundType, true, CSndListenerId(0));
        pkCar->SetEngineSound(pkSound, kSoundType);
        // The generator places it when it spawns.
        pkCar->ShowGraphics(false);
        pkCar->SetActive(false);
        pkCar->SetEnabled(false);
        // The bits are OR-ed in and the body's own bits stay: with a level bit of 0x4 and an own
        // bit of 0x10, the mask gains 0x14. A car without a body is left as it is.
        if (CPhysicalObject* pkBody = pkPhysics->GetPhysicalObject())
            pkBody->m_uiCollisionGroupMask |= m_uiLevelGroupBit | m_uiOwnGroupBit;
    }
    // Saving on success too keeps any defaults the OrAdd getters wrote.
    spIni->Save();
    return pkCar;
}
