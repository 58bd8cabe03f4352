/*
 * Apply tests an effect's source-texture file name against the wildcard pattern and puts the
 * modifier's texture on a matching effect. It then stores one renderer value, chosen either by the
 * second flag or by the clamped strength. It may also set the effect's rotation before pushing the
 * changes down the effect's subtree. That rotation is either the frame OrientationFor builds from
 * the first column of the reference object's rotation, or a fixed pair of quarter turns.
 */
#include "shell/CEnvMapModifier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPathParts.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"

namespace {

// Lengths at or below 1e-6 give the zero vector instead of dividing by almost nothing.
SgPoint3 NormalisedEnv(const SgPoint3& kVector) {
    const float fLength = kVector.Length();
    return fLength <= 1e-6f ? SgPoint3(0.0f, 0.0f, 0.0f) : SgPoint3(kVector.x / fLength, kVector.y / fLength, kVector.z / fLength);
}

// The unit axis of the vector's component of smallest magnitude.
SgPoint3 SmallestAxis(const SgPoint3& d) {
    const float fX = std::fabs(d.x);
    const float fY = std::fabs(d.y);
    const float fZ = std::fabs(d.z);
    // Ties go away from x: for (0, 0, 1) both x and y are 0, so the y axis (0, 1, 0) is returned.
    if (fX < fY) return fZ < fX ? SgPoint3(0.0f, 0.0f, 1.0f) : SgPoint3(1.0f, 0.0f, 0.0f);
    return fZ < fY ? SgPoint3(0.0f, 0.0f, 1.0f) : SgPoint3(0.0f, 1.0f, 0.0f);
}

}  // namespace

CEnvMapModifier::CEnvMapModifier(const char* pcPattern, SgTexture* pkTexture, float fStrength, bool bOrient,
                                 bool bSecondFlag)
    : m_kFilter(VeskString(pcPattern)), m_spTexture(pkTexture), m_fStrength(fStrength), m_bOrient(bOrient),
      m_bSecondFlag(bSecondFlag) {}

CEnvMapModifier::~CEnvMapModifier() = default;

SgMatrix3 CEnvMapModifier::OrientationFor(const SgPoint3& kDirection) {
    SgPoint3 kUp(0.0f, 0.0f, 1.0f);
    // Only the exact direction (0, 0, 1) takes this branch. There, up would be parallel to d and
    // the cross product below would be zero, so up becomes (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    if (kDirection.x == 0.0f && kDirection.y == 0.0f && kDirection.z == 1.0f) {
        kUp = kDirection.Cross(SmallestAxis(kDirection));
    }
    const SgPoint3 d = NormalisedEnv(kDirection);
    // Right is perpendicular to d and up, and Q = right x d completes the frame; both are
    // normalised again so the columns stay unit length.
    const SgPoint3 kRight = NormalisedEnv(d.Cross(kUp));
    const SgPoint3 kQ = NormalisedEnv(kRight.Cross(d));
    SgMatrix3 kOrientation;
    kOrientation.SetCols(kQ, SgPoint3(-d.x, -d.y, -d.z), kRight);
    return kOrientation;
}

bool CEnvMapModifier::Apply(SgTextureEffect* pkEffect, const SgAVObject* pkReference) {
    if (!pkEffect) return false;
    // Detaching may drop the parent's reference while the effect is still being set up.
    const SgPointer<SgTextureEffect> spKeep = pkEffect;
    const SgSourceTexture* pkSource = SgDynamicCast<SgSourceTexture>(pkEffect->GetEffectTexture());
    if (!pkSource) return false;
    SgPoint3 kDirection;
    // The direction is read before the filter check; without a reference it keeps the value its
    // default construction gives.
    if (pkReference) pkReference->GetRotate().GetCol(0, kDirection);
    const SgMatrix3 kOrientation = OrientationFor(kDirection);
    const SgPathParts kParts(pkSource->GetFileName() ? pkSource->GetFileName() : "");
    if (!m_kFilter.Match(kParts.GetFileName())) return false;

    pkEffect->SetEffectTexture(m_spTexture);
    if (m_bSecondFlag) {
        pkEffect->SetRendererValue(1, 1);
    } else {
        // The strength is clamped to [0, 2] and scaled by 128: 0.5 gives 64, and 3.0 is clamped to
        // 2 and gives 256.
        pkEffect->SetRendererValue(0, static_cast<unsigned int>(std::clamp(m_fStrength, 0.0f, 2.0f) * 128.0f));
    }
    const SgSourceTexture* pkOwn = SgDynamicCast<SgSourceTexture>(m_spTexture.Get());
    // The effect is detached from its parent before either rotation is set; when neither case
    // applies, the effect keeps both its rotation and its parent.
    if (m_bOrient) {
        if (SgNode* pkParent = pkEffect->GetParent()) pkParent->DetachChild(pkEffect);
        pkEffect->SetRotate(kOrientation);
    } else if (pkOwn && pkOwn->GetFlag() == 0) {
        if (SgNode* pkParent = pkEffect->GetParent()) pkParent->DetachChild(pkEffect);
        SgMatrix3 kZ;
        kZ.MakeZRotation(-std::numbers::pi_v<float> / 2.0f);
        SgMatrix3 kX;
        kX.MakeXRotation(-std::numbers::pi_v<float> / 2.0f);
        // This is the fixed orientation for the modifier's own source texture whose flag is 0: a
        // quarter turn back about z, times a quarter turn back about x.
        pkEffect->SetRotate(kZ * kX);
    }
    // Propagates the new texture and rotation downward without advancing controller time.
    pkEffect->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, false);
    return true;
}
