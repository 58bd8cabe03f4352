/*
 * Binds an effect to a scene subtree whose geometries switch between a normal and a glowing
 * texture. The switch is driven by an optional float animation and by the effect's enabled state.
 * Setup reads the animation, finds the target, creates a glowable for each geometry and sets the
 * initial glow. After that, Update advances the animation each frame, and OnEnabledChanged
 * overrides the glow when the effect is switched on or off. The type class creates the effect and
 * runs Setup on it.
 */
#include "game/effects/CEffectGlowableTexture.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CEffectNodePath.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "shell/CVeskSgNodeIni.h"

CEffectGlowableTexture::CEffectGlowableTexture(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {}

CEffectGlowableTexture::~CEffectGlowableTexture() = default;

void CEffectGlowableTexture::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    SetNode(pkNode, GetEffectVizMode());
    if (CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("GlowAnimation") : nullptr) {
        m_spGlowAnimation = new CVeskGameObjectFloatAnimationProperty;
        m_spGlowAnimation->Load(pkSection, pkNode);
    }
    VeskString kTarget;
    if (pkIni) pkIni->GetString(kTarget, "Effect", "TargetName", "");
    if (kTarget.GetLength() == 0) {
        // An empty TargetName collects under the effect's own node.
        Collect(pkNode, 0);
    } else {
        const CEffectNodePath kPath(pkNode, kTarget);
        SgAVObject* pkStart = kPath.GetStartNode();
        // When no target is found the effect has no glowables, and nothing is logged.
        SgAVObject* pkFound = pkStart && NodeHasEffectName(pkStart, kPath) ? pkStart : kPath.FindNode(pkStart);
        if (pkFound) {
            Collect(pkFound, 0);
            // Non-recursive, so only the found target's own EffectChildrenAction applies.
            ApplyEffectChildrenAction(pkFound, false);
        }
    }
    // Without an animation the texture starts normal.
    SetGlowing(m_spGlowAnimation.IsValid() && m_spGlowAnimation->GetValue() > kGlowThreshold);
    // Keeps the effect out of per-frame updates when nothing would change.
    SetActive(WantsUpdate());
}

void CEffectGlowableTexture::Collect(SgAVObject* pkObject, int iDepth) {
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    if (iDepth > 0) {
        // The start node is collected even when it names a type; only deeper typed nodes are
        // skipped.
        if (GetNodeIniValue(pkNode, "General", "Type", "").GetLength() > 0) return;
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkChild)) {
            CVeskRCPtr<CGlowableObject> spGlowable = new CGlowableObject;
            spGlowable->SetGeometry(pkGeometry);
            m_kGlowables.Add(spGlowable);
        } else if (SgDynamicCast<SgNode>(pkChild)) {
            Collect(pkChild, iDepth + 1);
        }
    }
}

void CEffectGlowableTexture::SetGlowing(bool bGlowing) {
    for (int i = 0; i < m_kGlowables.GetCount(); ++i) m_kGlowables[i]->SetGlowing(bGlowing);
}

void CEffectGlowableTexture::Update(const CVeskGameFrameInfo& kInfo) {
    if (IsEffectEnabled() && m_spGlowAnimation.IsValid()) {
        m_spGlowAnimation->Advance(kInfo.m_fFrameStep);
        SetGlowing(m_spGlowAnimation->GetValue() > kGlowThreshold);
    }
    CEffect::Update(kInfo);
}

bool CEffectGlowableTexture::WantsUpdate() const {
    // A single-key animation never changes, so the glow set in Setup stands.
    if (CEffect::WantsUpdate()) return true;
    return m_spGlowAnimation.IsValid() && m_spGlowAnimation->GetData() && m_spGlowAnimation->GetData()->GetKeyCount() > 1 &&
           m_kGlowables.GetCount() > 0;
}

// Switching on forces the glow even when the animation is below the threshold; the next Update
// then sets it from the animation again.
void CEffectGlowableTexture::OnEnabledChanged() { SetGlowing(IsEffectEnabled()); }

CEffectGlowableTextureType::CEffectGlowableTextureType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectGlowableTextureType::~CEffectGlowableTextureType() = default;

CVeskGameObject* CEffectGlowableTextureType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectGlowableTexture%d");
    // Setup runs only when the created effect really is a CEffectGlowableTexture.
    if (auto* pkGlow = dynamic_cast<CEffectGlowableTexture*>(pkEffect)) pkGlow->Setup(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

void CEffectGlowableTextureType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectGlowableTextureType::NewInstance(const VeskString& kName) { return new CEffectGlowableTexture(kName, this); }
