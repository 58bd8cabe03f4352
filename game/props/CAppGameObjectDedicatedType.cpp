/*
 * Builds dedicated props from level nodes and works out each node's removal profile: the type's
 * defaults, overlaid by every modifier whose wildcard matches the node name, in load order, so
 * later modifiers override earlier ones field by field. Modifiers are read from
 * "DedicatedObjectSettingsN" sections, each holding a wildcard and any profile keys. CreateObject
 * then reads the node ini's "general" and "Physics" sections to create the body and sub-objects,
 * and to install the prop's physics callbacks.
 */
#include "game/props/CAppGameObjectDedicatedType.h"

#include <strings.h>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskIniSectionSet.h"
#include "game/effects/CEffectFade.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/objects/GameObjectCast.h"
#include "game/physics/CPhysicalObject.h"
#include "game/props/CAppGameObjectDedicated.h"
#include "game/props/CGOLanternType.h"
#include "game/props/CVeskGameObjectTrigger.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"

namespace {

namespace Field = DedicatedProfileField;

// The profile keys with their given-fields bits, in bit order.
struct ProfileKey {
    // The ini key, matched without regard to case.
    const char* pcKey;
    // Also the field's bit in the flags recording which fields a modifier gave.
    CDedicatedProfileFlags uiBit;
};
// ParseProfile and ApplyTo both walk this table, so a key missing here is never read and never
// applied.
constexpr ProfileKey kProfileKeys[] = {
    {"RemovePhysicsObject", Field::REMOVE_PHYSICS_OBJECT},
    {"IgnoreNoFade", Field::IGNORE_NO_FADE},
    {"MaxSimulationTime", Field::MAX_SIMULATION_TIME},
    {"MaxTimeSinceFirstCollision", Field::MAX_TIME_SINCE_FIRST_COLLISION},
    {"DelayBeforeFade", Field::DELAY_BEFORE_FADE},
    {"FadeTime", Field::FADE_TIME},
    {"Mass", Field::MASS},
    {"MinInVisibleTime", Field::MIN_INVISIBLE_TIME},
    {"AllowAggressiveRemoval", Field::ALLOW_AGGRESSIVE_REMOVAL},
    {"MaxCollisionsWithVehicles", Field::MAX_COLLISIONS_WITH_VEHICLES},
};

// Reads (bRead) or copies from kFrom into rkTo the one field of the bit.
void TransferField(CDedicatedProfileFlags uiBit, CDedicatedRemovalProfile& rkTo, const CDedicatedRemovalProfile& kFrom,
                   const CVeskIniSection* pkSection, const char* pcKey) {
    auto fnBool = [&](bool CDedicatedRemovalProfile::*pField) {
        // When reading, the field's current value is the default, so a key without a usable value
        // leaves the field unchanged.
        rkTo.*pField = pkSection ? pkSection->GetBool(pcKey, rkTo.*pField) : kFrom.*pField;
    };
    auto fnFloat = [&](float CDedicatedRemovalProfile::*pField) {
        rkTo.*pField = pkSection ? pkSection->GetFloat(pcKey, rkTo.*pField) : kFrom.*pField;
    };
    switch (uiBit) {
        case Field::REMOVE_PHYSICS_OBJECT: fnBool(&CDedicatedRemovalProfile::m_bRemovePhysicsObject); break;
        case Field::IGNORE_NO_FADE: fnBool(&CDedicatedRemovalProfile::m_bIgnoreNoFade); break;
        case Field::ALLOW_AGGRESSIVE_REMOVAL: fnBool(&CDedicatedRemovalProfile::m_bAllowAggressiveRemoval); break;
        case Field::MAX_SIMULATION_TIME: fnFloat(&CDedicatedRemovalProfile::m_fMaxSimulationTime); break;
        case Field::MAX_TIME_SINCE_FIRST_COLLISION: fnFloat(&CDedicatedRemovalProfile::m_fMaxTimeSinceFirstCollision); break;
        case Field::DELAY_BEFORE_FADE: fnFloat(&CDedicatedRemovalProfile::m_fDelayBeforeFade); break;
        case Field::FADE_TIME: fnFloat(&CDedicatedRemovalProfile::m_fFadeTime); break;
        case Field::MASS: fnFloat(&CDedicatedRemovalProfile::m_fMass); break;
        case Field::MIN_INVISIBLE_TIME: fnFloat(&CDedicatedRemovalProfile::m_fMinInVisibleTime); break;
        case Field::MAX_COLLISIONS_WITH_VEHICLES:
            rkTo.m_iMaxCollisionsWithVehicles =
                pkSection ? pkSection->GetInt(pcKey, rkTo.m_iMaxCollisionsWithVehicles) : kFrom.m_iMaxCollisionsWithVehicles;
            break;
        // A bit that is not in the table changes nothing.
        default: break;
    }
}

}  // namespace

CAppGameObjectDedicatedType::CModifier::~CModifier() = default;

bool CAppGameObjectDedicatedType::CModifier::Load(CVeskIniSection* pkSection) {
    // A modifier needs a wildcard its filter accepts and at least one known key; otherwise it is
    // dropped.
    if (!pkSection || !m_kFilter.SetPattern(pkSection->GetString("WildCard", ""))) return false;
    return ParseProfile(pkSection) > 0;
}

int CAppGameObjectDedicatedType::CModifier::ParseProfile(CVeskIniSection* pkSection) {
    int iCount = 0;
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        const VeskString kKey = VeskIniEntryKey(*pkSection->GetEntry(i));
        // The wildcard key is skipped here because it is not a profile field.
        if (strcasecmp(kKey.GetText(), "WildCard") == 0) continue;
        for (const ProfileKey& kField : kProfileKeys) {
            if (strcasecmp(kKey.GetText(), kField.pcKey) != 0) continue;
            // Reading into m_kProfile with m_kProfile also as the source works because, with a
            // section, the source is never used.
            TransferField(kField.uiBit, m_kProfile, m_kProfile, pkSection, kField.pcKey);
            m_uiGiven |= kField.uiBit;
            // The count is of keys found, so a key given twice counts twice.
            ++iCount;
            break;
        }
    }
    return iCount;
}

int CAppGameObjectDedicatedType::CModifier::ApplyTo(CDedicatedRemovalProfile* pkProfile,
                                                    CDedicatedProfileFlags* puiGiven) const {
    int iCount = 0;
    for (const ProfileKey& kField : kProfileKeys) {
        // Only fields the modifier gave are copied, so a modifier giving only FadeTime leaves Mass
        // as it was.
        if (!(m_uiGiven & kField.uiBit)) continue;
        TransferField(kField.uiBit, *pkProfile, m_kProfile, nullptr, nullptr);
        if (puiGiven) *puiGiven |= kField.uiBit;
        ++iCount;
    }
    return iCount;
}

CAppGameObjectDedicatedType::CAppGameObjectDedicatedType(CTriggerInformant* pkInformant,
                                                         const CDedicatedRemovalProfile* pkDefaults)
    : CRaceGameObjectEntityType("DedicatedObject"), m_spInformant(pkInformant) {
    // Without defaults, the profile keeps its default-constructed values.
    if (pkDefaults) m_kDefaultProfile = *pkDefaults;
}

CAppGameObjectDedicatedType::~CAppGameObjectDedicatedType() = default;

void CAppGameObjectDedicatedType::LoadModifiers(CVeskIniFile* pkIni) {
    if (!pkIni) return;
    int iLimit = 100;
    // Each loaded modifier pushes the search 100 indexes further: with modifiers at 0 and 150,
    // loading 0 raises the limit to 200, and loading 150 raises it to 300.
    for (int i = 0; i < iLimit; ++i) {
        CVeskIniSection* pkSection = pkIni->FindSection(VeskString::Format("DedicatedObjectSettings%d", i).GetText());
        // Gaps in the numbering are allowed within the current limit.
        if (!pkSection) continue;
        CVeskRCPtr<CModifier> spModifier = new CModifier;
        if (!spModifier->Load(pkSection)) continue;
        m_kModifiers.Add(spModifier);
        iLimit += 100;
    }
}

int CAppGameObjectDedicatedType::ApplyModifiers(const VeskString& kNodeName, CDedicatedRemovalProfile* pkProfile,
                                                CDedicatedProfileFlags* puiGiven) const {
    // Only the profile bits are cleared; any other bits in the flags are left alone.
    if (puiGiven) *puiGiven &= ~DedicatedProfileField::ALL;
    for (int i = 0; i < m_kModifiers.GetCount(); ++i) {
        if (m_kModifiers[i]->m_kFilter.Match(kNodeName.GetText())) m_kModifiers[i]->ApplyTo(pkProfile, puiGiven);
    }
    // The result is the number of modifiers loaded, not the number that matched.
    return m_kModifiers.GetCount();
}

bool CAppGameObjectDedicatedType::IsPhysicsObjectRemoved(const VeskString& kNodeName) const {
    // The decision comes from the modifiers alone; the type's default profile plays no part in it.
    CDedicatedRemovalProfile kProfile;
    CDedicatedProfileFlags uiGiven = 0;
    ApplyModifiers(kNodeName, &kProfile, &uiGiven);
    return kProfile.m_bRemovePhysicsObject;
}

void CAppGameObjectDedicatedType::OnObjectsCreated(const CVeskGameFrameInfo&) {}

namespace {

// The sub-object the level's type of that name makes from the prop's description, when it is a T:
// owned by the prop, in the level, and updated by the prop when bUpdatedByProp.
template <class T>
T* CreateSubObject(const char* pcType, const CVeskGameObjectDescription& kDescription, CVeskObjectRef& rkHandle,
                   CAppGameObjectDedicated* pkProp, bool bUpdatedByProp) {
    // The level is checked first, and a type is found only when there is one, so AddObject below
    // always has a level.
    CVeskGameObjectType* pkType = kDescription.m_pkLevel ? kDescription.m_pkLevel->FindObjectType(pcType) : nullptr;
    // A created object that is not a T leaves no handle and yields null.
    T* pkObject = pkType ? CastOrDelete<T>(pkType->CreateFromDescription(kDescription)) : nullptr;
    if (!pkObject) return nullptr;
    rkHandle = CVeskObjectRef(pkObject);
    pkObject->SetOwner(pkProp);
    kDescription.m_pkLevel->AddObject(pkObject);
    // Sub-objects that are not updated by the prop are still owned by it and added to the level.
    if (bUpdatedByProp) pkObject->SetUpdateParent(pkProp);
    return pkObject;
}

}  // namespace

CVeskGameObject* CAppGameObjectDedicatedType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    if (!pkNode || !pkIni) return nullptr;
    const VeskString kNodeName(pkNode->GetName() ? pkNode->GetName() : "");
    // A removed node is detached from its parent, and no prop is made for it.
    if (IsPhysicsObjectRemoved(kNodeName)) {
        DetachFromParent(pkNode);
        return nullptr;
    }
    auto* pkProp = new CAppGameObjectDedicated(
        VeskString::Format("%s_%d", GetObjectNameForMessage(pkNode).GetText(), GetCreatedCount()), this);
    CVeskIniSection* pkGeneral = pkIni->GetOrAddSection("general");
    CVeskIniSection* pkPhysicsSection = pkIni->GetOrAddSection("Physics");

    // The defaults are copied first so the matching modifiers overwrite only the fields they give.
    pkProp->m_kProfile = m_kDefaultProfile;
    ApplyModifiers(kNodeName, &pkProp->m_kProfile, &pkProp->m_uiGiven);
    if (pkProp->m_uiGiven & DedicatedProfileField::MASS) {
        // The mass is written into the ini before the physics is created below, which is the step
        // that reads the "Physics" section.
        VeskIniSectionSetString(pkPhysicsSection, "Mass", VeskString::Format("%f", pkProp->m_kProfile.m_fMass));
    }
    // A police blockade overrides any modifier: it is never removed aggressively and its vehicle
    // collisions are never limited.
    if (pkGeneral->GetBool("PoliceBlockade", false)) {
        pkProp->m_kProfile.m_bAllowAggressiveRemoval = false;
        pkProp->m_kProfile.m_iMaxCollisionsWithVehicles = -1;
    }
    // A checkpoint node gets no prop and is detached like a removed one.
    if (pkGeneral->GetBool("CheckPoint", false)) {
        DetachFromParent(pkNode);
        delete pkProp;
        return nullptr;
    }
    pkProp->SetNode(pkNode, pkGeneral->GetBool("UpdateChunkPosition", false) ? CVeskGameObject::VIZ_DYNAMIC
                                                                            : CVeskGameObject::VIZ_STATIC);
    pkProp->m_bAIObstacle = pkGeneral->GetBool("AIObstacle", false);
    pkProp->SetMaterialType(pkGeneral->GetInt("MaterialType", 0));
    pkProp->m_bCollisionTrigger = pkGeneral->GetBool("CollisionTrigger", false);

    CPhysicalObject* pkBody = nullptr;
    if (pkGeneral->GetBool("Physics", false)) {
        auto* pkPhysics = new CVeskGameObjectPhysics;
        pkProp->SetPhysics(pkPhysics);
        pkPhysics->Create(pkProp, pkIni, kDescription.m_pkLevel, kDescription.m_pkApplication, GetPhysicsFlags());
        pkBody = pkPhysics->GetPhysicalObject();
        // A given and true IgnoreNoFade allows fading even when the ini sets "NoFade"; a prop
        // without physics keeps the default, which allows fading.
        if ((pkProp->m_uiGiven & DedicatedProfileField::IGNORE_NO_FADE) && pkProp->m_kProfile.m_bIgnoreNoFade)
            pkProp->m_bFadeAllowed = true;
        else
            pkProp->m_bFadeAllowed = !pkPhysicsSection->GetBool("NoFade", false);
        // A fixed body leaves the prop inactive; a movable one makes it active and switches the
        // node to dynamic visibility whatever "UpdateChunkPosition" said.
        if (pkPhysics->IsFixed()) {
            pkProp->SetActive(false);
        } else {
            pkProp->SetActive(true);
            pkProp->SetNode(pkNode, CVeskGameObject::VIZ_DYNAMIC);
        }
        const uint32_t uiMask = pkPhysics->IsFixed() ? m_uiFixedGroupMask : m_uiMovableGroupMask;
        // Group bits are only added, never cleared, and a zero mask changes nothing.
        if (pkBody && uiMask) pkBody->m_uiCollisionGroupMask |= uiMask;
    }

    if (pkGeneral->GetBool("Particles", false))
        CreateSubObject<CParticleSystem>("ParticleSystem", kDescription, pkProp->m_kParticleSystem, pkProp, true);
    if (pkGeneral->GetBool("Coronas", false))
        CreateSubObject<CVeskGameObject>("Corona", kDescription, pkProp->m_kCorona, pkProp, false);
    if (pkGeneral->GetBool("TimeAnimation", false) || pkGeneral->GetBool("Animation", false))
        CreateSubObject<CVeskGameObject>("GOTimeControllerAnimation", kDescription, pkProp->m_kTimeAnimation, pkProp, true);
    if (pkGeneral->GetBool("Lantern", false)) {
        auto* pkLanterns = kDescription.m_pkLevel ? dynamic_cast<CGOLanternType*>(kDescription.m_pkLevel->FindObjectType(
                                                        CGOLanternType::TYPE_NAME))
                                                  : nullptr;
        // Lanterns come from the level's lantern type, so a level without one gives no lanterns
        // even when "Lantern" is set.
        if (pkLanterns) pkProp->m_spLantern = pkLanterns->CreateLantern(kDescription);
    }
    if (pkGeneral->GetBool("Water", false))
        CreateSubObject<CVeskGameObject>("Water", kDescription, pkProp->m_kWater, pkProp, true);
    if (pkGeneral->GetBool("Trigger", false)) {
        if (auto* pkTrigger = CreateSubObject<CVeskGameObjectTrigger>("Trigger", kDescription, pkProp->m_kTrigger, pkProp, true))
            pkTrigger->SetInformant(m_spInformant.Get());
    }

    if (pkPhysicsSection->GetBool("RemoveGraphics", false)) {
        // Transforms are brought up to date before the children are taken off.
        pkNode->Update(SgAVObject::NO_CONTROLLER_TIME, true);
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) pkNode->DetachChildAt(i);
    }
    SgNode* pkPropNode = SgDynamicCast<SgNode>(pkProp->GetNode());
    if (pkPropNode) pkProp->SetVisibilityTracking(true);
    // The enable callback goes on every body; the filter goes on only when a collision limit is
    // set.
    if (pkBody) pkBody->m_pfnEnableCallback = &CAppGameObjectDedicated::PhysicsEnabled;
    pkProp->SetActive(pkProp->IsMoving());
    // Props holding only a corona are collected by this type.
    if (pkProp->IsCoronaHolder()) m_kCoronaHolders.Add(CVeskObjectRef(pkProp));
    if (pkPropNode && pkProp->m_bFadeAllowed && pkProp->GetPhysics() && pkProp->m_kProfile.m_bAllowAggressiveRemoval) {
        // Props that can be removed aggressively get their own node as an extra node, so that
        // node's view tests feed IsInViewRange.
        pkProp->SetExtraNode(pkPropNode, true);
        pkProp->m_bViewRangeTest = false;
    }
    // Animated and water props are not prepared for fading here.
    if (pkPropNode && !pkProp->GetTimeAnimation() && !pkProp->GetWater() && pkProp->m_bFadeAllowed)
        PrepareForFade(pkPropNode, false);
    if (pkPropNode && pkGeneral->GetBool("Transparent", false)) {
        auto* pkDepth = new SgZBufferProperty;
        pkDepth->SetZBufferTest(true);
        pkDepth->SetZBufferWrite(false);
        // A transparent prop is depth-tested with less-or-equal but writes no depth.
        pkDepth->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
        pkPropNode->AttachProperty(pkDepth);
    }
    if (pkBody && pkProp->m_kProfile.m_iMaxCollisionsWithVehicles >= 0)
        pkBody->m_pfnFilterCallback = &CAppGameObjectDedicated::CollisionFilter;
    return pkProp;
}
