/*
 * A trail tube that follows a target node. Setup finds the target and an optional material node,
 * reads the [TRAIL] keys, and checks the ring and side counts. The first Update with a target
 * builds the tube under the node. After that, each frame Fade pulls every ring toward its centre
 * and slides its texture. Every Interval seconds PlaceRing writes a ring into the next circular
 * slot and rebuilds the strips from the newest ring back. The tube stays culled until more than
 * two rings are placed.
 */
#include "game/effects/CEffectTrail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffectNodePath.h"
#include "game/effects/EffectStrips.h"
#include "game/effects/EffectWorldSpace.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "shell/CVeskSgNodeIni.h"

CEffectTrail::CEffectTrail(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectTrail::~CEffectTrail() = default;

void CEffectTrail::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    if (const CVeskIniSection* pkEffect = pkIni ? pkIni->FindSection("Effect") : nullptr) {
        const VeskString kTarget = pkEffect->GetString("TargetName", "");
        if (!kTarget.IsEmpty()) m_spTarget = CEffectNodePath(pkNode, kTarget).FindOrLog(pkNode);
    }
    // The node is set here, and activation is left for the end of Setup.
    SetNode(pkNode, GetEffectVizMode());
    if (pkIni) {
        CVeskIniSection* pkSection = pkIni->GetOrAddSection("TRAIL");
        // A key the section lacks falls back to the member's current value.
        m_iNrRings = pkSection->GetIntOrAdd("NrRings", m_iNrRings);
        m_iNrSides = pkSection->GetIntOrAdd("NrSides", m_iNrSides);
        m_fRadius = pkSection->GetFloatOrAdd("Radius", m_fRadius);
        m_fInterval = pkSection->GetFloatOrAdd("Interval", m_fInterval);
        m_fFadeSpeed = pkSection->GetFloatOrAdd("FadeSpeed", m_fFadeSpeed);
        const VeskString kMaterial = pkSection->GetStringOrAdd("CloneMaterialFrom", "");
        if (!kMaterial.IsEmpty()) {
            m_spMaterial = CEffectNodePath(pkNode, kMaterial).FindOrLog(pkNode);
            // The material node's own children action is applied to it, not recursively.
            if (m_spMaterial) ApplyEffectChildrenAction(m_spMaterial, false);
        }
    }
    // The rings wrap modulo NrRings and the sides divide the circle; the vertex and triangle counts
    // of the tube are 16-bit.
    const VeskString kName = GetObjectNameForMessage(pkNode);
    // With a count below 1 the tube is never built, since Update checks both counts.
    if (m_iNrRings < 1 || m_iNrSides < 1) {
        VeskErrorLog(VeskString::Format("Effect node '%s': NrRings %d, NrSides %d: below 1, no trail is drawn",
                                        kName.GetText(), m_iNrRings, m_iNrSides)
                         .GetText());
    } else if (2LL * m_iNrRings * m_iNrSides > kMaxTriangles) {
        const int iSides = std::min(m_iNrSides, kMaxTriangles / 2);
        // At least one ring is kept.
        const int iRings = std::max(1, std::min(m_iNrRings, kMaxTriangles / (2 * iSides)));
        VeskErrorLog(VeskString::Format("Effect node '%s': NrRings %d, NrSides %d: too large, capped to %d, %d",
                                        kName.GetText(), m_iNrRings, m_iNrSides, iRings, iSides)
                         .GetText());
        m_iNrRings = iRings;
        m_iNrSides = iSides;
    }
    // The effect is active even when no trail can be drawn.
    SetActive(true);
}

void CEffectTrail::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_spTarget) {
        MoveUnderSceneRoot(GetNode(), GetEffectSceneRoot(kInfo, this), false);
        auto* pkNode = SgDynamicCast<SgNode>(GetNode());
        // The tube is built lazily, on the first update with an SgNode and valid counts.
        if (!m_spTube && pkNode && m_iNrRings >= 1 && m_iNrSides >= 1) BuildTube(pkNode);
        if (m_spTube) {
            Fade(kInfo.m_fFrameStep);
            m_fCountdown -= kInfo.m_fFrameStep;
            if (m_fCountdown <= 0.0f) {
                // Adding the interval keeps the overshoot: with an interval of 0.05 and a
                // countdown of -0.01, the next ring is due in 0.04. Only one ring is placed per
                // frame, however long the step.
                m_fCountdown += m_fInterval;
                PlaceRing(m_iNextRing);
            }
        }
    }
    CEffect::Update(kInfo);
}

void CEffectTrail::BuildTube(SgNode* pkNode) {
    const int r = m_iNrRings;
    const int s = m_iNrSides;
    // Each ring has sides + 1 vertices, with the seam repeated. Sizes are r × (s + 1) vertices, 2
    // r s triangles, s strips and s × (2r + 2) indices; for example, r = 10 and s = 8 give 90,
    // 160, 8 and 176.
    m_spTube = NewEffectStrips(static_cast<unsigned short>(r * (s + 1)), static_cast<unsigned short>(2 * r * s),
                               static_cast<unsigned short>(s), static_cast<unsigned int>(s * (2 * r + 2)));
    // One centre per ring slot, which Fade pulls that ring's vertices toward.
    m_kCentres.assign(r, SgPoint3::ZERO);
    AttachEffectStripsLook(m_spTube, EffectStripsLook{m_spMaterial, true, false});
    pkNode->AttachChild(m_spTube);
    pkNode->UpdateEffects();
    pkNode->UpdateProperties();
    pkNode->Update(-1.0f, false);
    // The tube stays hidden until PlaceRing shows it.
    m_spTube->SetAppCulled(true);
}

void CEffectTrail::Fade(float fDelta) {
    SgTriStripsData* pkData = m_spTube->GetTriStripsData();
    SgPoint3* pkVertices = pkData->GetVertices();
    SgPoint2* pkTextures = pkData->GetTextures();
    // Each vertex moves share f of the way to its ring's centre, and its texture v drops by f. For
    // example, a FadeSpeed of 2 and a step of 0.02 give f = 0.04.
    const float f = fDelta * m_fFadeSpeed;
    const int iPerRing = m_iNrSides + 1;
    for (int r = 0; r < m_iNrRings; ++r) {
        for (int j = 0; j < iPerRing; ++j) {
            const int v = r * iPerRing + j;
            pkVertices[v] = pkVertices[v] + (m_kCentres[r] - pkVertices[v]) * f;
            pkTextures[v].y -= f;
        }
    }
    pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_TEXTURES);
}

void CEffectTrail::PlaceRing(int iSlot) {
    const int s = m_iNrSides;
    const int iPerRing = s + 1;
    const SgPoint3 kCentre = m_spTarget->GetWorldTranslate();
    m_kCentres[iSlot] = kCentre;
    // Before the first ring there is no way the target came from: that ring has no direction.
    if (!m_bHasPreviousCentre) m_kPreviousCentre = kCentre;
    m_bHasPreviousCentre = true;
    SgPoint3 t = m_kPreviousCentre - kCentre;
    t.Unitize();
    // Removing up's part along t keeps it perpendicular to the direction of travel, while staying
    // close to the last ring's up.
    m_kUp = m_kUp - t * m_kUp.Dot(t);
    m_kUp.Unitize();
    m_kPreviousCentre = kCentre;
    const SgPoint3 kSide = t.Cross(m_kUp);

    SgTriStripsData* pkData = m_spTube->GetTriStripsData();
    for (int j = 0; j <= s; ++j) {
        // j = s gives the full circle, the same position as j = 0, but a texture u of its own. u
        // is j / (s + 1), so s = 8 gives 0 to 8/9, and v is the slot index.
        const float fAngle = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(s);
        const int v = iSlot * iPerRing + j;
        pkData->GetVertices()[v] = kCentre + m_kUp * (m_fRadius * std::sin(fAngle)) + kSide * (m_fRadius * std::cos(fAngle));
        pkData->GetColors()[v] = SgColorA(1.0f, 1.0f, 1.0f, 1.0f);
        pkData->GetTextures()[v] = SgPoint2(static_cast<float>(j) / static_cast<float>(iPerRing), static_cast<float>(iSlot));
    }
    // The count of placed rings grows to NrRings and then stays there.
    m_iRingsInUse = std::min(m_iRingsInUse + 1, m_iNrRings);

    // Each side's strip runs from the newest ring back through the older slots.
    unsigned short* pusLengths = pkData->GetStripLengths();
    unsigned short* pusList = pkData->GetStripLists();
    unsigned short* pusNext = pusList;
    for (int i = 0; i < s; ++i) {
        pusLengths[i] = static_cast<unsigned short>(2 * m_iRingsInUse);
        for (int m = 0; m < m_iRingsInUse; ++m) {
            // Slots wrap backward: slot 1 with m = 2 and 10 rings gives (1 - 2 + 10) % 10 = 9.
            const int iRing = (iSlot - m + m_iNrRings) % m_iNrRings;
            *pusNext++ = static_cast<unsigned short>(iPerRing * iRing + i + 1);
            *pusNext++ = static_cast<unsigned short>(iPerRing * iRing + i);
        }
    }
    pkData->ReplaceStripData(static_cast<unsigned short>(s), pusLengths, pusList);
    pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS |
                          SgGeometryData::CHANGED_TEXTURES);
    m_iNextRing = (iSlot + 1) % m_iNrRings;
    // The tube is shown from the third ring on.
    if (m_iRingsInUse > 2) m_spTube->SetAppCulled(false);

    SgBound kBound;
    // Slots fill from 0, so the first RingsInUse × (sides + 1) vertices are exactly the placed
    // rings.
    kBound.ComputeFromData(m_iRingsInUse * iPerRing, pkData->GetVertices());
    pkData->SetBound(kBound);
    GetNode()->Update(-1.0f, false);
}

CEffectTrailType::CEffectTrailType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectTrailType::~CEffectTrailType() = default;

CVeskGameObject* CEffectTrailType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectTrail%d");
    if (auto* pkTrail = dynamic_cast<CEffectTrail*>(pkEffect)) pkTrail->Setup(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

void CEffectTrailType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectTrailType::NewInstance(const VeskString& kName) { return new CEffectTrail(kName, this); }
