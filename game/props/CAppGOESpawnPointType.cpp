/*
 * Turns spawn nodes into bonus pick-ups of the kinds this type was built to allow. Each pick-up is
 * tuned from the "bonus.ini" section of the current play mode and given a model, found through a
 * geometry cache, plus a pick-up sound and optionally a particle effect. The sounds, one per slot
 * in kKinds order, load on the first CreateObject and are dropped by OnObjectsCreated, together
 * with the cache, so the next creation pass loads them again. A failed step deletes the half-built
 * point and returns null.
 */
#include "game/props/CAppGOESpawnPointType.h"

#include <cfloat>
#include <cmath>

#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/objects/GameObjectCast.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgNodeIni.h"
#include "sound/CSndEnginePC.h"

namespace {

// One row per bonus kind: its name in the "BonusFiles" section, its sound key, its default model
// file, and the key and default of its bonus amount in the model's own ini.
struct KindInfo {
    const char* pcName;
    const char* pcSoundKey;
    const char* pcModelFile;
    const char* pcAmountKey;
    float fAmount;
};
// In sound-slot order (bit index).
constexpr KindInfo kKinds[CAppGOESpawnPoint::kSoundSlots] = {
    {"RepairSmall", "RepairSoundSmall", "RepairSmall.vrf", "RepairPercentage", 15.0f},
    {"RepairBig", "RepairSoundBig", "RepairBig.vrf", "RepairPercentage", 15.0f},
    {"MoneySmall", "MoneySoundSmall", "MoneySmall.vrf", "IncreaseAmountBy", 100.0f},
    {"MoneyNormal", "MoneySoundNormal", "MoneyNormal.vrf", "IncreaseAmountBy", 100.0f},
    {"MoneyBig", "MoneySoundBig", "MoneyBig.vrf", "IncreaseAmountBy", 100.0f},
    {"NitroSmall", "NitroSoundSmall", "NitroSmall.vrf", "BoostPower", 0.1f},
    {"NitroBig", "NitroSoundBig", "NitroBig.vrf", "BoostPower", 0.1f},
};

// The path of the file of that data kind by the creating application, else the current one.
VeskString DataPath(CVeskSgApplication* pkApplication, const char* pcKind, const char* pcName) {
    // Without an application the static lookup of the current application is used.
    return pkApplication ? pkApplication->GetDataPath(pcKind, pcName) : CVeskSgApplication::DataPath(pcKind, pcName);
}

// Every controller restarts from -FLT_MAX, so it counts as started long before any level time and
// loops at normal speed on application time.
void LoopControllers(SgObjectNET* pkObject) {
    for (SgTimeController* pkController = pkObject->GetControllers(); pkController; pkController = pkController->GetNext()) {
        pkController->SetCycleType(SgTimeController::LOOP);
        pkController->SetAnimType(SgTimeController::APP_TIME);
        pkController->SetActive(true);
        pkController->SetFrequency(1.0f);
        pkController->Start(-FLT_MAX);
    }
}

// Every time controller of the subtree, the properties' included, loops on the game clock from
// its next update.
void LoopSubtreeControllers(SgAVObject* pkObject) {
    // Each child is recursed into, so a null child of a node simply ends that branch.
    if (!pkObject) return;
    LoopControllers(pkObject);
    const SgPropertyList& kProperties = pkObject->GetPropertyList();
    for (SgPropertyList::Position pos = kProperties.GetHeadPos(); pos;) {
        if (const SgPointer<SgProperty> spProperty = kProperties.GetItem(pos)) LoopControllers(spProperty);
    }
    // Only nodes have children; any other object ends the recursion after its own and its
    // properties' controllers.
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) LoopSubtreeControllers(pkNode->GetAt(i));
    }
}

// Undoes the texture-quality push on every way out of the model's loading.
class SpawnTextureQualityScope {
public:
    // Each object pushes exactly one level and pops exactly one, and copying is deleted so the pop
    // can never run twice.
    explicit SpawnTextureQualityScope(int iLevel) { SgTextureQuality::PushTextureQuality(iLevel); }
    ~SpawnTextureQualityScope() { SgTextureQuality::PopTextureQuality(); }
    SpawnTextureQualityScope(const SpawnTextureQualityScope&) = delete;
    SpawnTextureQualityScope& operator=(const SpawnTextureQualityScope&) = delete;
};

}  // namespace

CAppGOESpawnPointType::CAppGOESpawnPointType(uint32_t uiAllowedKinds)
    : CRaceGameObjectEntityType("SpawnPoint"), m_uiAllowedKinds(uiAllowedKinds) {}

CAppGOESpawnPointType::~CAppGOESpawnPointType() = default;

CVeskGameObject* CAppGOESpawnPointType::NewInstance(const VeskString& kName) { return new CAppGOESpawnPoint(kName, this); }

CVeskSgGeometryCache* CAppGOESpawnPointType::GetGeometryCache() {
    // A cache set from outside is kept; only a missing one is replaced by a new one.
    if (!m_spCache.IsValid()) m_spCache = new CVeskSgGeometryCache(false, false);
    return m_spCache.Get();
}

void CAppGOESpawnPointType::OnObjectsCreated(const CVeskGameFrameInfo&) {
    // Clearing the loaded flag makes the next CreateObject call LoadBonusSounds again.
    for (CVeskRCPtr<CSndSource>& rspSound : m_aspSounds) rspSound = nullptr;
    m_bSoundsLoaded = false;
    m_spCache = nullptr;
}

void CAppGOESpawnPointType::LoadBonusSounds(CVeskSgApplication* pkApplication) {
    // When bonus.ini cannot be opened, every slot still gets a source, made for the type "none".
    CVeskIniFile* pkBonus = CVeskIniFileSystem::Open(DataPath(pkApplication, "ini", "bonus.ini").GetText());
    CVeskIniSection* pkSection = pkBonus ? pkBonus->GetOrAddSection("BonusSoundFiles") : nullptr;
    for (int i = 0; i < CAppGOESpawnPoint::kSoundSlots; ++i) {
        // Missing keys are added with "none", so the file ends up listing every sound key.
        const VeskString kType = pkSection ? pkSection->GetStringOrAdd(kKinds[i].pcSoundKey, "none") : VeskString("none");
        m_aspSounds[i] = GetSndEngine()->CreateSource(kType, false);
    }
    m_bSoundsLoaded = true;
}

CVeskGameObject* CAppGOESpawnPointType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    // Both the node and its ini are needed: the node is reshaped and the ini supplies "SpawnThis".
    if (!pkNode || !kDescription.m_pkIni) return nullptr;
    // The placeholder graphics go in every case.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) pkNode->DetachChildAt(i);
    // The sound array must be filled before a slot's sound is read below.
    if (!m_bSoundsLoaded) LoadBonusSounds(kDescription.m_pkApplication);
    auto* pkPoint = new CAppGOESpawnPoint(
        VeskString::Format("%s_%d", GetObjectNameForMessage(pkNode).GetText(), GetCreatedCount()), this);

    // This open is checked on its own: a missing file rejects the point even if the sounds loaded
    // earlier.
    CVeskIniFile* pkBonus = CVeskIniFileSystem::Open(DataPath(kDescription.m_pkApplication, "ini", "bonus.ini").GetText());
    if (!pkBonus) {
        delete pkPoint;
        return nullptr;
    }
    // A play mode missing from the pair list gives an empty mode name, so the plain
    // "BonusProperties" section is used.
    const CVeskRCPtr<CVeskIntPairList> spModes = AppDataType::CPlayModePairList();
    const int iMode = spModes->FindValue(CAppDataManager::Get().GetPlayMode());
    const VeskString kModeName = iMode >= 0 ? spModes->GetAt(iMode)->GetName() : VeskString();
    CVeskIniSection* pkProperties = pkBonus->GetOrAddSection(("BonusProperties" + kModeName).GetText());
    pkPoint->m_fRespawnTime = pkProperties->GetFloatOrAdd("RespawnTime", 4.0f);
    // The reaches are truncated and then squared, so an ini value of 700.9 gives a threshold of
    // 700 × 700 = 490000.
    const float fCarReach = std::trunc(pkProperties->GetFloatOrAdd("CarBonusThresh", 700.0f));
    const float fAIReach = std::trunc(pkProperties->GetFloatOrAdd("AIBonusThresh", 700.0f));
    pkPoint->m_fCarThreshold = fCarReach * fCarReach;
    pkPoint->m_fAIThreshold = fAIReach * fAIReach;
    pkPoint->m_fEffectsTime = pkProperties->GetFloatOrAdd("EffectsTime", 1.0f);
    pkPoint->m_fBonusScale = pkProperties->GetFloatOrAdd("BonusScale", 0.5f);
    const float fHoverDistance = pkProperties->GetFloatOrAdd("HoverDistance", 30.0f);
    const bool bUseRayCast = pkProperties->GetBoolOrAdd("UseRayCast", false);
    const float fRayLength = pkProperties->GetFloatOrAdd("RayCastLengthUnits", 15.0f);
    const float fRayMargin = pkProperties->GetFloatOrAdd("RayCastMarginUnits", 1.0f);
    // Without the key, the point keeps the value it was constructed with, and that value is
    // written back to the ini as its default.
    pkPoint->m_fMaxDistance = pkProperties->GetFloatOrAdd("MaxDistMeters", pkPoint->m_fMaxDistance);
    pkPoint->m_fHoverRadius = pkProperties->GetFloatOrAdd("HoverRadius", 50.0f);
    pkPoint->m_fHoverSpeedX = pkProperties->GetFloatOrAdd("HoverSpeedX", 0.25f);
    pkPoint->m_fHoverSpeedY = pkProperties->GetFloatOrAdd("HoverSpeedY", 0.125f);
    pkPoint->m_fFadeInTime = pkProperties->GetFloatOrAdd("FadeInTime", 2.0f);
    pkPoint->m_fFadeOutTime = pkProperties->GetFloatOrAdd("FadeOutTime", 0.5f);

    // With the defaults (margin 1, length 15) the cast starts 1 unit above the node and spans 16
    // units.
    if (bUseRayCast) {
        SgPoint3 kGround;
        const SgPoint3 kStart = pkNode->GetTranslate() + SgPoint3(0, 0, fRayMargin);
        CVeskGameObjectPhysics::RayCastToGround(&kGround, kStart, fRayLength + fRayMargin, fRayMargin, kDescription.m_pkLevel);
        // Without a hit the node stays where it is.
        if (!(kGround == kStart)) pkNode->SetTranslate(kGround);
        // Refreshes the world transforms after the move without running controllers, so the model
        // placed below hangs from the new position.
        pkNode->Update(SgAVObject::NO_CONTROLLER_TIME, true);
    }

    // The kind comes from the spawn node's own ini, not from bonus.ini; a node that gives none
    // becomes a "FreeRepair".
    kDescription.m_pkIni->GetString(pkPoint->m_kSpawnThis, "SpawnProperties", "SpawnThis", "FreeRepair");
    pkPoint->m_iKind = CAppGOESpawnPoint::KindOfName(pkPoint->m_kSpawnThis.GetText());
    const int iSlot = CAppGOESpawnPoint::SoundSlotOf(pkPoint->m_iKind);
    pkPoint->m_spPickupSound = m_aspSounds[iSlot].Get();
    // Kinds are bit values, so a kind is accepted only when its bit is set in the mask passed to
    // the constructor.
    if (pkPoint->m_iKind == CAppGOESpawnPoint::KIND_NONE || !(m_uiAllowedKinds & static_cast<uint32_t>(pkPoint->m_iKind))) {
        delete pkPoint;
        return nullptr;
    }
    // The model file name is looked up under the kind's name, and the table's file name is added
    // as the default.
    const VeskString kModelFile =
        pkBonus->GetOrAddSection("BonusFiles")->GetStringOrAdd(kKinds[iSlot].pcName, kKinds[iSlot].pcModelFile);

    // The pushed level stays in place until CreateObject returns, so the particle effect below is
    // also created under it.
    SpawnTextureQualityScope kQuality(2);
    SgPointer<SgNode> spModel;
    // Both a failed lookup and a successful lookup that yields no model reject the point.
    if (!GetGeometryCache()->GetObject(DataPath(kDescription.m_pkApplication, "vrf", kModelFile.GetText()).GetText(), pkNode,
                                       pkPoint->m_kSpawnThis.GetText(), spModel, "", false) ||
        !spModel) {
        delete pkPoint;
        return nullptr;
    }
    pkPoint->m_spBonusNode = spModel;
    const CVeskRCPtr<CVeskIniFile> spModelIni = CVeskGameLevel::ParseNodeIni(spModel);
    // The amount falls back to the table, so a "MoneyBig" model without the key gives 100.
    pkPoint->m_fAmount = spModelIni->GetFloat("BonusProperties", kKinds[iSlot].pcAmountKey, kKinds[iSlot].fAmount);

    pkPoint->SetNode(pkNode, CVeskGameObject::VIZ_STATIC);
    pkPoint->SetVisibilityTracking(true);
    pkPoint->SetExtraNode(spModel, true);
    // The model starts culled by the application; the node itself is set up with static visibility
    // tracking.
    spModel->SetAppCulled(true);
    spModel->SetTranslate(SgPoint3(0, 0, fHoverDistance));
    // Taking the absolute value means a negative "BonusScale" such as -0.5 still scales the model
    // by 0.5.
    spModel->SetScale(std::fabs(pkPoint->m_fBonusScale));
    // Runs a full update at time 0 so the new offset and scale reach the world transforms.
    pkNode->Update(0.0f, true);

    if (CVeskGameObjectType* pkEffectType =
            kDescription.m_pkLevel ? kDescription.m_pkLevel->FindObjectType("ParticleSystem") : nullptr) {
        // The effect type finds its settings by this name.
        const VeskString kName(pkNode->GetName() ? pkNode->GetName() : "");
        // The temporary name is put back right after creation, whether or not the effect was made.
        pkNode->SetName(VeskString::Format("PARTSYS %s", kName.GetText()).GetText());
        CVeskGameObjectDescription kEffect = kDescription;
        // The effect reads its settings from the model's ini rather than the spawn node's.
        kEffect.m_pkIni = spModelIni.Get();
        auto* pkEffect = CastOrDelete<CParticleSystem>(pkEffectType->CreateFromDescription(kEffect));
        pkNode->SetName(kName.GetText());
        if (pkEffect) {
            pkPoint->m_kParticleSystem = CVeskObjectRef(pkEffect);
            pkEffect->SetUpdateParent(pkPoint);
            kDescription.m_pkLevel->AddObject(pkEffect);
            // The effect is added to the level but starts disabled, and the point updates it as
            // its parent.
            pkEffect->SetEnabled(false);
        }
    }
    // Setting every controller to loop comes first; the subtree start then sets them all running.
    LoopSubtreeControllers(pkNode);
    SgTimeController::StartSubtree(pkNode);
    // The point reaches the created state only on this path, after every check has passed.
    pkPoint->m_iState = CAppGOESpawnPoint::STATE_CREATED;
    return pkPoint;
}
