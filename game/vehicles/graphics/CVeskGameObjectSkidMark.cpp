/*
 * Implements one pooled skid mark. The constructor copies the type's template strip into the
 * mark's own arrays and hangs the strip under the mark's own node. The type hands the mark out
 * through Reset. AddSegment then writes two vertices per wheel position and commits them when the
 * countdown runs out or the track turns. End, or a pause in segments, starts a fade that Update
 * plays by scaling vertex alpha, and Release puts the mark back on the type's free list. Every
 * change goes through MarkChanged, which leaves the root update to the type.
 */
#include "game/vehicles/graphics/CVeskGameObjectSkidMark.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/physics/CRayCastWheelInfo.h"
#include "game/physics/CWheelInfo.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMarkType.h"
#include "shell/CVeskSgSceneUtil.h"

namespace {

// The constructor and Reset read this many entries from the type's template, so both sizes have to
// match.
constexpr int kVertices = CVeskGameObjectSkidMarkType::kStripVertices;
// Vertices a reused mark refills beyond the ones it drew.
constexpr int kRefillMargin = 12;
// The fade alpha has to fall below this before the vertex colours are scaled.
constexpr float kFullAlpha = 0.7f;
// Below this, scaling ends and the mark is released.
constexpr float kMinAlpha = 0.01f;

// Near-zero vectors give a zero side, so a degenerate move makes a zero-width pair instead of a
// division by almost nothing.
SgPoint3 NormalisedSkid(const SgPoint3& kVector) {
    const float fLength = kVector.Length();
    return fLength >= 1e-6f ? kVector / fLength : SgPoint3(0, 0, 0);
}

}  // namespace

CVeskGameObjectSkidMark::CVeskGameObjectSkidMark(const VeskString& kName, CVeskGameObjectSkidMarkType* pkType)
    : CVeskGameObject(kName, pkType) {
    // Without a type, vertices start at the origin, white and opaque, with texture coordinates of
    // zero.
    SgTriStripData* pkTemplate = pkType ? pkType->GetTemplate() : nullptr;
    auto* pkVertices = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * kVertices));
    auto* pkColors = static_cast<SgColorA*>(VeskMem::AllocObject(sizeof(SgColorA) * kVertices));
    auto* pkTextures = static_cast<SgPoint2*>(VeskMem::AllocObject(sizeof(SgPoint2) * kVertices));
    for (int i = 0; i < kVertices; ++i) {
        pkVertices[i] = pkTemplate ? pkTemplate->GetVertices()[i] : SgPoint3(0, 0, 0);
        pkColors[i] = pkTemplate ? pkTemplate->GetColors()[i] : SgColorA(1, 1, 1, 1);
        pkTextures[i] = pkTemplate ? pkTemplate->GetTextures()[i] : SgPoint2(0, 0);
    }
    // A strip of N vertices has N-2 triangles.
    m_spStrip = new SgTriStrip(pkVertices, nullptr, pkColors, pkTextures, kVertices - 2);
    // A new mark draws nothing until a segment is committed.
    SetDrawnCount(0);
    m_spNode = new SgNode;
    m_spNode->SetName(kName.GetText());
    m_spNode->AttachChild(m_spStrip);
    // Culling asks the mark about its node, which it draws itself.
    SetExtraNode(m_spNode, true);
    // Without a type the width stays 1.0.
    if (pkType) m_fTextureWidth = pkType->GetTextureWidth();
}

CVeskGameObjectSkidMark::~CVeskGameObjectSkidMark() {
    SetExtraNode(nullptr, false);
    // Detaches the node so the scene no longer holds it once the mark is gone.
    if (m_spNode && m_spNode->GetParent()) m_spNode->GetParent()->DetachChild(m_spNode);
}

CVeskGameObjectSkidMarkType* CVeskGameObjectSkidMark::SkidType() const {
    return static_cast<CVeskGameObjectSkidMarkType*>(GetType());
}

void CVeskGameObjectSkidMark::SetDrawnCount(int iCount) {
    m_iDrawnCount = iCount;
    if (SgTriStripData* pkData = Data()) pkData->SetActiveVertexCount(static_cast<unsigned short>(iCount));
}

void CVeskGameObjectSkidMark::MarkChanged() {
    SgTriStripData* pkData = Data();
    if (pkData) {
        pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS |
                              SgGeometryData::CHANGED_TEXTURES);
        SgBound kBound;
        // The bound covers only the committed vertices, and at least one, so an empty mark still
        // gets a bound around vertex 0.
        kBound.ComputeFromData(std::max(m_iVertexCount, 1), pkData->GetVertices());
        pkData->SetBound(kBound);
    }
    // The type updates its root once per frame in its Update, rather than once for each change
    // here.
    if (CVeskGameObjectSkidMarkType* pkType = SkidType()) pkType->RequestRootUpdate();
}

void CVeskGameObjectSkidMark::Reset(const SgPoint3& kPoint) {
    SetActive(true);
    m_spNode->SetTranslate(kPoint);
    m_bFree = false;
    m_fFadeTime = -1.0f;
    m_fFadeEnd = -1.0f;
    m_fFadeAlpha = 1.0f;
    m_bVisible = true;
    m_kCountdown.Reset(kCommitInterval);
    m_iVertexCount = 0;
    SgTriStripData* pkData = Data();
    const SgTriStripData* pkTemplate = SkidType() ? SkidType()->GetTemplate() : nullptr;
    if (pkData && pkTemplate) {
        // Restores only the range drawn last time plus the margin. For example, 40 drawn restores
        // 52, which covers the uncommitted pair and the two alpha-zero closing vertices past the
        // drawn range.
        const int iRefill = std::min(GetDrawnCount() + kRefillMargin, kVertices);
        for (int i = 0; i < iRefill; ++i) {
            pkData->GetVertices()[i] = pkTemplate->GetVertices()[i];
            pkData->GetColors()[i] = pkTemplate->GetColors()[i];
            pkData->GetTextures()[i] = pkTemplate->GetTextures()[i];
        }
    }
    // Reset only after the refill, whose size depends on the old drawn count.
    SetDrawnCount(0);
    // Tire size goes back to the defaults; callers set their own through SetTireSize.
    m_fTireWidth = 3.0f;
    m_fTireRadius = 4.0f;
    m_fLastSegmentTime = -1.0f;
    m_fFirstSegmentTime = -1.0f;
    m_spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    if (CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr()) pkVizMgr->UpdateDynamicObject(this);
}

void CVeskGameObjectSkidMark::ApplySurface(const CVeskSkidMarkSurface& kSurface) {
    m_fWidthFactor = kSurface.m_fWidthFactor;
    // Texturing and alpha properties are created only when the node lacks them; existing ones are
    // kept as they are.
    if (kSurface.m_bOwnTexture) {
        auto* pkTexturing = static_cast<SgTexturingProperty*>(m_spNode->GetProperty(SgProperty::TEXTURING));
        if (!pkTexturing) {
            pkTexturing = new SgTexturingProperty;
            pkTexturing->SetApplyMode(2);
            pkTexturing->SetBaseTexture(kSurface.m_spTexture);
            pkTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
            m_spNode->AttachProperty(pkTexturing);
        }
        // -1 when the surface has no texture.
        m_fTextureWidth = kSurface.m_spTexture ? static_cast<float>(kSurface.m_spTexture->GetWidth()) : -1.0f;
        if (!m_spNode->GetProperty(SgProperty::ALPHA)) {
            auto* pkAlpha = new SgAlphaProperty;
            pkAlpha->SetAlphaBlending(true);
            pkAlpha->SetAlphaTesting(false);
            pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
            // Blend kind 1 adds the mark's colour onto what lies beneath; other kinds blend it by
            // its alpha.
            pkAlpha->SetDestBlendMode(kSurface.m_iBlendKind == 1 ? SgAlphaProperty::ALPHA_ONE
                                                                  : SgAlphaProperty::ALPHA_INVSRCALPHA);
            m_spNode->AttachProperty(pkAlpha);
        }
    } else {
        // Without its own texture, the mark falls back to the root's properties and the type's
        // texture width.
        m_spNode->RemoveProperty(SgProperty::TEXTURING);
        m_spNode->RemoveProperty(SgProperty::ALPHA);
        if (CVeskGameObjectSkidMarkType* pkType = SkidType()) m_fTextureWidth = pkType->GetTextureWidth();
    }
    m_spNode->UpdateProperties();
}

bool CVeskGameObjectSkidMark::AddSegment(CWheelInfo* pkWheel, float fTime) {
    SgTriStripData* pkData = Data();
    const int n = m_iVertexCount;
    // Needs room for a pair and keeps one vertex below the end. With 128 vertices, n reaches at
    // most 124, which leaves 126 and 127 for CloseTrack.
    if (n + 2 > kVertices - 1 || m_bFree || !pkData || !pkWheel) return false;
    // Recorded even when the move below is too small, which still holds off the self fade in
    // Update.
    m_fLastSegmentTime = fTime;
    SgPoint3* v = pkData->GetVertices();
    SgPoint2* uv = pkData->GetTextures();
    const SgPoint3 kPoint = pkWheel->GetPosition();
    const SgMatrix3& kRotation = pkWheel->GetRotation();

    SgPoint3 kSide;
    if (n < 2) {
        // The first pair takes its side straight from the wheel's x axis.
        kSide = kRotation * SgPoint3(1, 0, 0);
    } else {
        const SgPoint3 kMove = kPoint - m_kLastPoint;
        // A horizontal move of 2 units or less (squared 4) leaves the pair alone and reports
        // success.
        if (kMove.x * kMove.x + kMove.y * kMove.y <= 4.0f) return true;
        if (dynamic_cast<CRayCastWheelInfo*>(pkWheel)) {
            // The axle's part across the move: axle x move alone would stand upright, and the
            // axle keeps its direction while the wheel spins.
            const SgPoint3 kAxle = kRotation * SgPoint3(1, 0, 0);
            kSide = NormalisedSkid(kMove.Cross(kAxle).Cross(kMove));
        } else {
            const SgPoint3 kEdge = v[n - 1] - v[n - 2];
            // The old edge is twice the old side. (edge × move) × move points against the part of
            // the edge across the move, so the minus keeps the old side's direction.
            kSide = -NormalisedSkid(kEdge.Cross(kMove).Cross(kMove));
        }
    }

    // Half the width goes to each side: factor 1 and tire width 3 put the vertices 1.5 either way,
    // for a strip 3 wide.
    kSide = kSide * (m_fWidthFactor * m_fTireWidth * 0.5f);
    // Vertices are relative to the node's translation from Reset. They are lowered from the wheel
    // centre to 0.1 above the tire's lowest point.
    SgPoint3 kAt = kPoint - m_spNode->GetTranslate();
    kAt.z -= m_fTireRadius - 0.1f;
    v[n + 1] = kAt + kSide;
    v[n] = kAt - kSide;

    if (n >= 2) {
        const float fLength = (v[n + 1] - v[n - 1]).Length();
        // u advances by a tenth of the distance the outer side moved: a move of 20 gives a step of
        // 2 in the current direction.
        float fStep = fLength / 10.0f * m_fTextureDirection;
        const float fTexels = (fStep + uv[n - 1].x) * m_fTextureWidth;
        // A step that would take u past 2048 texels, or below 0, reverses the direction, so the
        // texture runs back and forth along a long track.
        if (fTexels >= kTextureLimit || fTexels < 0.0f) {
            m_fTextureDirection = -m_fTextureDirection;
            fStep = -fStep;
        }
        uv[n + 1].x = uv[n - 1].x + fStep;
        // Both sides take the same step from their own previous u.
        uv[n].x = uv[n - 2].x + fStep;
    }

    // Commits while fewer than 3 vertices are drawn, or when the countdown's Update returns false.
    bool bCommit = GetDrawnCount() < 3 || !m_kCountdown.Update(fTime);
    if (!bCommit) {
        const float d1 = (v[n + 1] - v[n - 1]).SqrLength();
        const float d2 = (v[n] - v[n - 2]).SqrLength();
        const float fWidth = m_fWidthFactor * m_fTireWidth;
        const float w2 = fWidth * fWidth;
        // Otherwise a side must have moved at least √0.8 ≈ 0.89 widths, and the two sides must
        // differ as in a turn. With width 3, w2 = 9, so a side needs a squared move of 7.2 and a
        // difference over 2.25 or over 10%.
        bCommit = (d1 >= 0.8f * w2 || d2 >= 0.8f * w2) && (std::fabs(d1 - d2) > 0.25f * w2 || std::fabs(d1 / d2 - 1.0f) > 0.1f);
    }
    if (bCommit) {
        // A commit keeps the pair, moves the reference point and restarts the countdown.
        m_kLastPoint = kPoint;
        m_kCountdown.Reset(kCommitInterval);
        m_kCountdown.Update(fTime);
        if (m_fFirstSegmentTime < 0.0f) m_fFirstSegmentTime = fTime;
        m_iVertexCount = n + 2;
    }
    // An uncommitted pair lies past the drawn count, so it is not drawn and the next call
    // overwrites it.
    SetDrawnCount(m_iVertexCount);
    MarkChanged();
    return true;
}

void CVeskGameObjectSkidMark::CloseTrack() {
    SgTriStripData* pkData = Data();
    if (!pkData) return;
    // The two vertices after the committed ones get alpha 0, capped at the end of the array.
    for (int i = m_iVertexCount; i < std::min(m_iVertexCount + 2, kVertices); ++i) pkData->GetColors()[i].a = 0.0f;
}

void CVeskGameObjectSkidMark::End(float fFadeTime) {
    // With nothing committed, the mark is released at once without fading.
    if (m_iVertexCount <= 0) {
        Release();
        return;
    }
    CloseTrack();
    m_fFadeTime = fFadeTime < 0.0f ? kDefaultFadeTime : fFadeTime;
    // Left at -1 so that the next Update sets the end from its own frame time.
    m_fFadeEnd = -1.0f;
    m_fFadeAlpha = 1.0f;
    m_bVisible = true;
    MarkChanged();
}

void CVeskGameObjectSkidMark::Release() {
    // Repeated calls do nothing, so each release puts the mark on the free list only once.
    if (m_bFree) return;
    SetActive(false);
    m_bFree = true;
    if (CVeskGameObjectSkidMarkType* pkType = SkidType()) pkType->AddToFreeList(this);
}

void CVeskGameObjectSkidMark::Update(const CVeskGameFrameInfo& kInfo) {
    const float t = kInfo.m_fTime;
    if (m_bFree) return;
    if (IsFading()) {
        float fAlpha = m_fFadeAlpha;
        if (m_fFadeEnd == -1.0f) {
            // The first fading frame fixes the end: now plus the fade time.
            m_fFadeEnd = t + m_fFadeTime;
            fAlpha = 1.0f;
            m_fFadeAlpha = 1.0f;
        } else if (t > m_fFadeEnd) {
            fAlpha = 0.0f;
            m_bVisible = false;
        } else {
            // Linear: with fade time 15 and 6 s left, alpha is 0.4. A zero fade time gives 0.
            fAlpha = m_fFadeTime > 0.0f ? (m_fFadeEnd - t) / m_fFadeTime : 0.0f;
        }
        if (m_bVisible && fAlpha < kFullAlpha) {
            const float fPrevious = m_fFadeAlpha;
            float fScale = 0.0f;
            if (fAlpha >= kMinAlpha && fPrevious >= kMinAlpha) {
                // For example, previous 0.5 and now 0.4 give (0.4/0.7)/(0.5/0.7) = 0.8, which
                // takes the colours to the new fraction. The first frame below 0.7 has a previous
                // value above 0.7, so it scales by fAlpha/0.7 alone.
                fScale = fAlpha / kFullAlpha;
                // The colours already carry the previous frame's scale.
                if (fPrevious <= kFullAlpha) fScale /= fPrevious / kFullAlpha;
            }
            if (SgTriStripData* pkData = Data())
                for (int i = 0; i < GetDrawnCount(); ++i) pkData->GetColors()[i].a *= fScale;
            m_fFadeAlpha = fAlpha;
            // A scale below 0.01, including 0 once either alpha falls below 0.01 or the fade has
            // ended, releases the mark.
            if (fScale < kMinAlpha) {
                MarkChanged();
                Release();
                return;
            }
        }
        m_fFadeAlpha = fAlpha;
        if (!m_bVisible) {
            // Past the fade end the mark is released.
            Release();
            return;
        }
    } else if (m_fLastSegmentTime >= 0.0f && t - m_fLastSegmentTime > kSelfFadeDelay) {
        if (m_iVertexCount <= 0) {
            Release();
            return;
        }
        CloseTrack();
        m_fFadeTime = kDefaultFadeTime;
    }
    // Each path that does not release the mark requests a root update.
    MarkChanged();
}

bool CVeskGameObjectSkidMark::IsInViewRange(SgAVObject*, SgCamera* pkCamera) {
    // Nothing is drawn for a free or empty mark, or for one whose bound is under 1 unit.
    if (m_bFree || GetDrawnCount() <= 0 || !pkCamera || !m_spNode || m_spNode->GetWorldBound().m_fRadius < 1.0f)
        return false;
    uint32_t uiMask = 0;
    // The mask records the planes turned off so that they are restored right after the strip is
    // culled; the method returns false in every case.
    DisableCameraPlanes(pkCamera, uiMask);
    m_spStrip->Cull(pkCamera);
    RestoreCameraPlanes(pkCamera, uiMask);
    return false;
}
