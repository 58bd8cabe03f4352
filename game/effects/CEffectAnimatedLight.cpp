/*
 * Switches and dims the scene lights and texture effects under a node by two optional animations.
 * Setup, run after the effect's Load, reads the animations, collects the lights and texture
 * effects below the TargetName node (or the description's node) and attaches the nodes listed in
 * [AffectedNodes]. With AutoUpdate, one effect cone per collected effect is created when a
 * visibility manager is attached, moved every Update, and removed on detach and in the destructor.
 */
#include "game/effects/CEffectAnimatedLight.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CEffectNodePath.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskChunkEffectCone.h"

namespace {

// The animation of the section, or null when the text has none.
CVeskGameObjectFloatAnimationProperty* ReadAnimation(CVeskIniFile* pkIni, const char* pcSection, SgAVObject* pkNode) {
    // Null for a missing file or section; Setup stores the result in a reference pointer.
    CVeskIniSection* pkSection = pkIni ? pkIni->FindSection(pcSection) : nullptr;
    if (!pkSection) return nullptr;
    auto* pkAnimation = new CVeskGameObjectFloatAnimationProperty;
    pkAnimation->Load(pkSection, pkNode);
    return pkAnimation;
}

// Ten missing numbers in all end the list of affected nodes.
constexpr int kAffectedNodeMisses = 10;

}  // namespace

CEffectAnimatedLight::CEffectAnimatedLight(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectAnimatedLight::~CEffectAnimatedLight() { ReleaseCones(); }

void CEffectAnimatedLight::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    m_spEnableAnimation = ReadAnimation(pkIni, "LightEnableAnimation", pkNode);
    m_spDimmerAnimation = ReadAnimation(pkIni, "LightDimmerAnimation", pkNode);

    VeskString kTarget;
    if (pkIni) pkIni->GetString(kTarget, "Effect", "TargetName", "");
    // Without TargetName the description's node is searched; an unresolved target path collects
    // nothing, and the affected-node step still runs.
    SgAVObject* pkSearched = pkNode;
    if (!kTarget.IsEmpty()) {
        pkSearched = CEffectNodePath(pkNode, kTarget).Find();
        if (pkSearched) ApplyEffectChildrenAction(pkSearched, false);
    }
    if (pkSearched) {
        CollectLights(pkSearched);
        CollectTextureEffects(pkSearched);
    }

    ReadAffectedNodes(pkNode, pkIni);
    // An effect loaded off turns its lights off now; one loaded on leaves them as the scene has
    // them until the animation runs.
    if (!IsEffectEnabled()) SetLightsOn(false);
    SetActive(WantsUpdate());
}

void CEffectAnimatedLight::CollectLights(SgAVObject* pkNode) {
    auto* pkParent = SgDynamicCast<SgNode>(pkNode);
    // The searched node itself is never collected, and the walk does not descend below a light or
    // texture effect it finds.
    if (!pkParent) return;
    for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkParent->GetAt(i);
        if (auto* pkLight = SgDynamicCast<SgLight>(pkChild)) m_kLights.Add(SgPointer<SgLight>(pkLight));
        else CollectLights(pkChild);
    }
}

void CEffectAnimatedLight::CollectTextureEffects(SgAVObject* pkNode) {
    auto* pkParent = SgDynamicCast<SgNode>(pkNode);
    if (!pkParent) return;
    for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkParent->GetAt(i);
        if (auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkChild)) m_kTextureEffects.Add(SgPointer<SgTextureEffect>(pkEffect));
        else CollectTextureEffects(pkChild);
    }
}

void CEffectAnimatedLight::ReadAffectedNodes(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("AffectedNodes") : nullptr;
    if (!pkSection) return;
    // Clear detaches the nodes the collected effects already affect before the listed ones are
    // attached.
    if (pkSection->GetBool("Clear", false)) {
        for (int i = 0; i < m_kLights.GetCount(); ++i) m_kLights[i]->DetachAllAffectedNodes();
        for (int i = 0; i < m_kTextureEffects.GetCount(); ++i) m_kTextureEffects[i]->DetachAllAffectedNodes();
    }
    int iMisses = 0;
    // Misses count in total, not in a row: with AffectedNode0, 1 and 5 present, indices 2 to 4 and
    // 6 to 12 are the ten misses, so the walk stops after 12 and an AffectedNode13 would be
    // ignored.
    for (int i = 0; iMisses < kAffectedNodeMisses; ++i) {
        const VeskString kKey = VeskString::Format("AffectedNode%d", i);
        const VeskString* pkValue = pkSection->FindEntry(kKey.GetText());
        if (!pkValue) {
            ++iMisses;
            continue;
        }
        auto* pkAffected = SgDynamicCast<SgNode>(CEffectNodePath(pkNode, pkSection->GetString(kKey.GetText(), "")).Find());
        // A path that resolves to nothing or to a non-node is skipped without counting as a miss.
        if (!pkAffected) continue;
        for (int j = 0; j < m_kLights.GetCount(); ++j) m_kLights[j]->AttachAffectedNode(pkAffected);
        for (int j = 0; j < m_kTextureEffects.GetCount(); ++j) m_kTextureEffects[j]->AttachAffectedNode(pkAffected);
        pkAffected->UpdateEffects();
    }
    // AutoUpdate and its radius are read only when the section exists; a missing radius keeps the
    // current one.
    m_bAutoUpdate = pkSection->GetBool("AutoUpdate", false);
    m_fAutoUpdateRadius = pkSection->GetFloat("AutoUpdateRadius", m_fAutoUpdateRadius);
}

void CEffectAnimatedLight::SetLightsOn(bool bOn) {
    for (int i = 0; i < m_kLights.GetCount(); ++i) m_kLights[i]->SetSwitch(bOn);
    for (int i = 0; i < m_kTextureEffects.GetCount(); ++i) m_kTextureEffects[i]->SetSwitch(bOn);
}

SgDynamicEffect* CEffectAnimatedLight::ConeEffect(int i) const {
    // Lights come first, then texture effects: with 2 lights and 3 texture effects, index 3 is
    // texture effect 1.
    if (i < m_kLights.GetCount()) return m_kLights[i];
    return m_kTextureEffects[i - m_kLights.GetCount()];
}

void CEffectAnimatedLight::PlaceCones() {
    CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr();
    if (!pkVizMgr) return;
    for (int i = 0; i < m_kCones.GetCount(); ++i) {
        CVeskGameLevelVizMgr::CEffectCone* pkCone = m_kCones[i].Get();
        pkCone->SetRange(m_fAutoUpdateRadius);
        // Cone i is paired by index with ConeEffect(i) and follows its world position at the
        // configured radius.
        pkCone->SetPosition(ConeEffect(i)->GetWorldTranslate());
        pkVizMgr->UpdateEffectCone(pkCone);
    }
}

void CEffectAnimatedLight::OnVizMgrAttached() {
    CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr();
    if (!m_bAutoUpdate || !pkVizMgr) return;
    const int iCount = m_kLights.GetCount() + m_kTextureEffects.GetCount();
    for (int i = 0; i < iCount; ++i) {
        // The cone's owner names the dynamic effect that the chunks attach and detach.
        CVeskRCPtr<CVeskGameLevelVizMgr::CEffectCone> spCone = pkVizMgr->CreateEffectCone(new CVeskConeEffectHolder(ConeEffect(i)));
        if (spCone.IsValid()) m_kCones.Add(spCone);
    }
    PlaceCones();
}

void CEffectAnimatedLight::OnVizMgrDetached() { ReleaseCones(); }

void CEffectAnimatedLight::ReleaseCones() {
    CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr();
    for (int i = 0; i < m_kCones.GetCount(); ++i)
        if (pkVizMgr) pkVizMgr->RemoveEffectCone(m_kCones[i].Get());
    m_kCones.Clear(true);
}

void CEffectAnimatedLight::Update(const CVeskGameFrameInfo& kInfo) {
    if (IsEffectEnabled()) {
        if (m_spEnableAnimation.IsValid()) {
            m_spEnableAnimation->Advance(kInfo.m_fFrameStep);
            // Strictly above kOnThreshold lights the effects; at or below it they are switched
            // off.
            SetLightsOn(m_spEnableAnimation->GetValue() > kOnThreshold);
        }
        if (m_spDimmerAnimation.IsValid()) {
            m_spDimmerAnimation->Advance(kInfo.m_fFrameStep);
            const float fDimmer = m_spDimmerAnimation->GetValue();
            for (int i = 0; i < m_kLights.GetCount(); ++i) {
                m_kLights[i]->SetDimmer(fDimmer);
                m_kLights[i]->IncRevision();
            }
        }
    }
    // Cones are placed every update, even while the effect is off, and the base update runs last.
    PlaceCones();
    CEffect::Update(kInfo);
}

bool CEffectAnimatedLight::WantsUpdate() const {
    if (CEffect::WantsUpdate()) return true;
    // Apart from a dynamic node, only a switched-on effect with an animation asks for updates;
    // AutoUpdate cones alone do not.
    return IsEffectEnabled() && (m_spDimmerAnimation.IsValid() || m_spEnableAnimation.IsValid());
}

CEffectAnimatedLightType::CEffectAnimatedLightType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimatedLightType::~CEffectAnimatedLightType() = default;

CVeskGameObject* CEffectAnimatedLightType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectAnimatedLight%d");
    if (auto* pkLight = dynamic_cast<CEffectAnimatedLight*>(pkEffect)) pkLight->Setup(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

void CEffectAnimatedLightType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectAnimatedLightType::NewInstance(const VeskString& kName) { return new CEffectAnimatedLight(kName, this); }
