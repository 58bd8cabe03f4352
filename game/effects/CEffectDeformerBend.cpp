/*
 * Reads the bend's angle and axis and bends every vertex around a circle in one pass; clearing
 * m_bPending in Deform ends the deformation after the first update that runs it.
 */
#include "game/effects/CEffectDeformerBend.h"

#include <cmath>
#include <numbers>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"

CEffectDeformerBend::CEffectDeformerBend(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffectDeformer(kName, pkType) {}

CEffectDeformerBend::~CEffectDeformerBend() = default;

void CEffectDeformerBend::ReadSettings(CVeskIniFile* pkIni) {
    // Without a file the defaults stand: angle 0, which leaves the mesh straight, and axis X.
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("DEFORMER");
    m_fAngle = pkSection->GetFloatOrAdd("Angle", 0.0f) * kRadiansPerDegree;
    const VeskString kAxis = pkSection->GetStringOrAdd("Axis", "X");
    const char* pcAxis = kAxis.GetText();
    if (pcAxis && pcAxis[0] != '\0' && pcAxis[1] == '\0') {
        switch (pcAxis[0]) {
            case 'X': case 'x': m_iAxis = AXIS_X; break;
            case 'Y': case 'y': m_iAxis = AXIS_Y; break;
            case 'Z': case 'z': m_iAxis = AXIS_Z; break;
            default: break;
        }
    }
}

bool CEffectDeformerBend::Deform(int iVertexCount, SgPoint3* pkOutput, const SgPoint3* pkUndeformed) {
    const SgPoint3& kMin = GetBoundMin();
    const SgPoint3& kMax = GetBoundMax();
    const float fExtent = m_iAxis == AXIS_X ? kMax.x - kMin.x : (m_iAxis == AXIS_Y ? kMax.y - kMin.y : kMax.z - kMin.z);
    // The radius keeps the angle's sign, so a negative angle bends the other way; an extent of 10
    // and 90 degrees (1.5708 rad) give r ≈ 6.366.
    m_fRadius = std::fabs(m_fAngle) >= kMinAngle ? fExtent / m_fAngle : 0.0f;
    const float r = m_fRadius;
    const float fPi = std::numbers::pi_v<float>;
    for (int i = 0; i < iVertexCount; ++i) {
        const SgPoint3& v = pkUndeformed[i];
        if (r == 0.0f) {
            pkOutput[i] = v;
            continue;
        }
        // The chosen axis is kept; the other two coordinates are bent, with y as the position
        // along the arc for Z, and z for X and Y.
        if (m_iAxis == AXIS_Z) {
            const float fTheta = fPi - v.y / r;
            const float c = std::cos(fTheta);
            const float s = std::sin(fTheta);
            pkOutput[i] = SgPoint3((c + 1.0f) * r - v.x * c, r * s - v.x * s, v.z);
        } else {
            // At z = 0 the angle is pi and the vertex stays put; with r ≈ 6.366 and y = 0, z = 10
            // gives theta ≈ pi/2, so for axis X the vertex lands at y ≈ 6.366, z ≈ 6.366.
            const float fTheta = fPi - v.z / r;
            const float c = std::cos(fTheta);
            const float s = std::sin(fTheta);
            pkOutput[i] = m_iAxis == AXIS_X ? SgPoint3(v.x, (c + 1.0f) * r - v.y * c, r * s - v.y * s)
                                            : SgPoint3((c + 1.0f) * r - v.x * c, v.y, r * s - v.x * s);
        }
    }
    // Cleared on each geometry's call, but Update checks NeedsDeform once before its loop, so
    // every geometry is still bent in that update.
    m_bPending = false;
    return true;
}

CEffectDeformerBendType::CEffectDeformerBendType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectDeformerBendType::~CEffectDeformerBendType() = default;

CVeskGameObject* CEffectDeformerBendType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "DeformerBend%d");
    // When creation yields no bend, the result is returned unattached.
    if (auto* pkBend = dynamic_cast<CEffectDeformerBend*>(pkEffect)) pkBend->Attach(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

// The [DEFORMER] keys are not described here; ReadSettings adds them to the node's text.
void CEffectDeformerBendType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectDeformerBendType::NewInstance(const VeskString& kName) { return new CEffectDeformerBend(kName, this); }
