/*
 * A node that chases its target. Setup looks up the target once by the "TargetName" of the node's
 * [Effect] section, then binds the node. Each Update, when both a target and a node exist, moves
 * the node under the scene root and blends its velocity toward one aimed at the target at
 * kChaseSpeed. It then steps the node by that velocity and adds the step to the distance
 * travelled. Without a target only the common effect update runs.
 */
#include "game/effects/CEffectPlanetoid.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CEffectNodePath.h"
#include "game/effects/EffectWorldSpace.h"
#include "game/objects/CVeskGameFrameInfo.h"

CEffectPlanetoid::CEffectPlanetoid(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectPlanetoid::~CEffectPlanetoid() = default;

void CEffectPlanetoid::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    if (const CVeskIniSection* pkEffect = pkIni ? pkIni->FindSection("Effect") : nullptr) {
        const VeskString kTarget = pkEffect->GetString("TargetName", "");
        // A missing or empty name leaves the target null, which keeps the node still.
        if (!kTarget.IsEmpty()) m_spTarget = CEffectNodePath(pkNode, kTarget).FindOrLog(pkNode);
    }
    BindNodeAndActivate(pkNode);
}

void CEffectPlanetoid::Update(const CVeskGameFrameInfo& kInfo) {
    SgAVObject* pkNode = GetNode();
    if (m_spTarget && pkNode) {
        // Only SgNode nodes are moved under the scene root.
        if (SgDynamicCast<SgNode>(pkNode)) MoveUnderSceneRoot(pkNode, GetEffectSceneRoot(kInfo, this), true);
        const float fDelta = kInfo.m_fFrameStep;
        // The node's local translation is compared with the target's world position; the two agree
        // once the node sits under the scene root.
        const SgPoint3 d = m_spTarget->GetWorldTranslate() - pkNode->GetTranslate();
        const float fDistance = d.Length();
        // The wanted velocity points at the target at kChaseSpeed, or is zero when the node is
        // almost on it.
        const SgPoint3 kWanted = fDistance > 1e-6f ? d * (kChaseSpeed / fDistance) : SgPoint3::ZERO;
        float k = fDelta * kResponse;
        // For example, a step of 0.02 gives k = 0.002; at distance 75, half of kEaseDistance, k
        // becomes 0.001.
        if (fDistance < kEaseDistance) k *= fDistance / kEaseDistance;
        // The velocity closes share k of the gap. From rest, with wanted (35000, 0, 0) and k =
        // 0.002, it becomes (70, 0, 0).
        m_kVelocity = m_kVelocity + (kWanted - m_kVelocity) * k;
        const SgPoint3 kStep = m_kVelocity * fDelta;
        m_fTravelled += kStep.Length();
        pkNode->SetTranslate(pkNode->GetTranslate() + kStep);
        pkNode->Update(-1.0f, false);
    }
    CEffect::Update(kInfo);
}

CEffectPlanetoidType::CEffectPlanetoidType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectPlanetoidType::~CEffectPlanetoidType() = default;

CVeskGameObject* CEffectPlanetoidType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectPlanetoid%d");
    if (auto* pkPlanetoid = dynamic_cast<CEffectPlanetoid*>(pkEffect))
        pkPlanetoid->Setup(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

void CEffectPlanetoidType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectPlanetoidType::NewInstance(const VeskString& kName) { return new CEffectPlanetoid(kName, this); }
