/*
 * Draws the caster's silhouette, seen along the light, into this shadow map's texture and places
 * that texture in the scene. Each update first checks HasCaster, then SetupProjection derives the
 * light direction, the texture axes U and W and the planes from the caster node's world bound.
 * DrawSilhouette then either renders the caster through a private camera into the render target,
 * or walks the caster's geometry and scan-fills its triangles into RGBA pixel data. Mode 0 aims
 * the texture effect and an effect cone of the level's visibility manager. Mode 1 lays a
 * four-corner quad on the ground plane. The cone is created lazily on the first texture update and
 * removed from the same manager in the destructor.
 */
#include "game/shadows/CVeskSgRealDynamicShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/geometry/SgTriStripData.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "game/objects/CVeskGameObject.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/track/CVeskChunkEffectCone.h"

namespace {

// Lengths at or below this count as zero, so no division by a near-zero length happens.
constexpr float kTiny = 1e-6f;

// One set of load options for both the render-target and the pixel-data texture, so both modes
// build their textures alike.
const SgTexture::LoadOptions kTextureOptions{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};

// A float row or column position as an index clamped to [0, limit]; below 0 and undefined
// positions give 0.
int ClampIndex(float fValue, int iLimit) {
    // The negated test also sends NaN to 0; for example ClampIndex(-3.2, 64) = 0, ClampIndex(12.7,
    // 64) = 12 (truncated) and ClampIndex(70, 64) = 64.
    if (!(fValue > 0.0f)) return 0;
    if (fValue >= static_cast<float>(iLimit)) return iLimit;
    return static_cast<int>(fValue);
}

}  // namespace

CVeskSgRealDynamicShadowMap::CVeskSgRealDynamicShadowMap(unsigned int uiWidth, unsigned int uiHeight, SgRenderer* pkRenderer,
                                                         CVeskGameObject* pkCaster)
    : CVeskSgDynamicShadowMap(pkCaster), m_uiTexWidth(uiWidth), m_uiTexHeight(uiHeight) {
    // Render-target mode starts on whenever a renderer is given; it is switched off below if the
    // target cannot be made, so the software branch after it still runs.
    m_bUseRenderTarget = pkRenderer != nullptr;
    if (pkRenderer) {
        SgRenderedTexture* pkTarget = SgRenderedTexture::Create(uiWidth, uiHeight, pkRenderer, kTextureOptions);
        if (pkTarget) {
            SetTexture(pkTarget);
            m_spCamera = new SgCamera;
            m_spCamera->SetRenderer(pkRenderer);
            m_spCamera->SetViewport(SgRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
            m_spCamera->Update(0.0f, true);
            // The accumulator is swapped into the renderer only while RenderSilhouette draws.
            m_spAccumulator = new MasterPropertyAccumulator;
            // Set only when the target exists, so the destructor purges the texture only from the
            // renderer that holds it.
            m_pkTargetRenderer = pkRenderer;
        } else {
            m_bUseRenderTarget = false;
        }
    }
    if (!m_bUseRenderTarget) {
        m_pkTargetRenderer = nullptr;
        // RGBA32 gives 4 bytes per pixel, the layout that FillSilhouette's width * height * 4 fill
        // and FillTriangle's 32-bit writes rely on.
        m_spPixels = new SgPixelData(uiWidth, uiHeight, SgPixelFormat::RGBA32, 1);
        SetTexture(SgSourceTexture::CreateFromPixelData(m_spPixels, kTextureOptions));
    }
}

CVeskSgRealDynamicShadowMap::~CVeskSgRealDynamicShadowMap() {
    // m_pkTargetRenderer is null in software mode, so a source texture is never purged.
    if (m_pkTargetRenderer && m_spTexture) m_pkTargetRenderer->PurgeTexture(m_spTexture);
    if (m_spEffectCone.Get()) {
        // The cone is removed from the manager that created it before this map drops its
        // reference.
        if (m_pkConeManager) m_pkConeManager->RemoveEffectCone(m_spEffectCone.Get());
        m_spEffectCone = nullptr;
        m_pkConeManager = nullptr;
    }
    m_spAccumulator = nullptr;
    m_spCamera = nullptr;
    m_spPixels = nullptr;
}

bool CVeskSgRealDynamicShadowMap::HasCaster() const {
    const CVeskGameObject* pkCaster = GetCaster();
    // Every update returns early when this is false, because SetupProjection and the silhouette
    // code dereference m_pkCasterNode without a check.
    return pkCaster && pkCaster->GetVizInfo() && m_pkCasterNode;
}

void CVeskSgRealDynamicShadowMap::SetupProjection() {
    const SgBound& kBound = m_pkCasterNode->GetWorldBound();
    m_kCenter = kBound.m_kCenter;
    m_fRadius = kBound.m_fRadius;
    const SgPoint3 kToLight = m_kLightPosition - m_kCenter;
    const float fDistance = kToLight.Length();
    // The unit vector from the bound's center toward the light; if the light sits at the center it
    // is zero, and U and W then come out zero too.
    m_kDirection = fDistance > kTiny ? kToLight / fDistance : SgPoint3();
    // The distance from the light to the far side of the bound: radius 2 with the light 10 away
    // gives 12.
    m_fLightDistance = m_fRadius + fDistance;

    // The world axis of the direction's smallest component; ties go to the later test.
    const SgPoint3& d = m_kDirection;
    SgPoint3 kAxis;
    // Crossing with the axis of the smallest component keeps the cross product far from zero; for
    // d = (0.1, 0.9, 0.4), |x| < |y| and |z| is not below |x|, so the X axis is chosen.
    if (std::fabs(d.x) < std::fabs(d.y)) {
        kAxis = std::fabs(d.z) < std::fabs(d.x) ? SgPoint3(0, 0, 1) : SgPoint3(1, 0, 0);
    } else {
        kAxis = std::fabs(d.z) < std::fabs(d.y) ? SgPoint3(0, 0, 1) : SgPoint3(0, 1, 0);
    }
    // U is perpendicular to both d and the axis; W = d x U, so (U, W, d) is a right-handed frame,
    // the column order used for the texture effect's rotation.
    m_kU = d.UnitCross(kAxis);
    m_kW = d.Cross(m_kU);
    const float fLength = m_kW.Length();
    m_kW = fLength > kTiny ? m_kW / fLength : SgPoint3();

    // The near plane faces away from the light (normal -d) and touches the bound at its point
    // nearest the light.
    m_kNearPlane = SgPlane(-d, m_kCenter + d * m_fRadius);
    m_kUPlane = SgPlane(m_kU, m_kLightPosition);
    m_kWPlane = SgPlane(m_kW, m_kLightPosition);
    // The margin is not applied here; the texture projection and the silhouette camera apply
    // SQUARE_MARGIN themselves.
    m_fHalfSize = m_fRadius;
}

void CVeskSgRealDynamicShadowMap::UpdateDynamicTexture() {
    if (!HasCaster()) return;
    SetupProjection();
    const SgPoint3& L = m_kLightPosition;
    m_spTextureEffect->SgAVObject::SetTranslate(L);
    m_spTextureEffect->Update(0.0f, true);
    SgMatrix3 kRotate;
    kRotate.SetCols(m_kU, m_kW, m_kDirection);
    m_spTextureEffect->SetRotate(kRotate);
    m_spTextureEffect->Update(0.0f, true);
    // s maps ±halfSize * margin onto ±0.5, and the 0.5 translation shifts that to [0, 1]. With
    // radius 2, s = 0.5 / 2.1 ≈ 0.238, so a point 2.1 along U lands at u = 1. The zero third row
    // drops depth, and a zero size maps everything to the texture's center.
    const float s = m_fHalfSize > 0.0f ? 0.5f / (m_fHalfSize * SQUARE_MARGIN) : 0.0f;
    m_spTextureEffect->SetModelProjectionMatrix(SgMatrix3(s, 0, 0, 0, s, 0, 0, 0, 0));
    m_spTextureEffect->SetModelProjectionTranslation(SgPoint3(0.5f, 0.5f, 0.0f));
    m_spTextureEffect->Update(0.0f, true);

    DrawSilhouette();

    // The cone is made only once a viz manager exists; the manager is kept so that later updates
    // and the destructor use the same one.
    if (!m_spEffectCone.Get() && m_pkRenderer && m_pkRenderer->GetVizMgr()) {
        m_pkConeManager = m_pkRenderer->GetVizMgr();
        m_spEffectCone = m_pkConeManager->CreateEffectCone(new CVeskConeEffectHolder(m_spTextureEffect));
    }
    if (CVeskGameLevelVizMgr::CEffectCone* pkCone = m_spEffectCone.Get()) {
        pkCone->SetPosition(L);
        // The cone points from the light to the caster node's origin with a fixed range of 100.
        pkCone->SetDirection(m_pkCasterNode->GetWorldTranslate() - L);
        pkCone->SetRange(100.0f);
        if (m_pkConeManager) m_pkConeManager->UpdateEffectCone(pkCone);
    }
}

void CVeskSgRealDynamicShadowMap::UpdateQuad() {
    if (!HasCaster()) return;
    SetupProjection();
    DrawSilhouette();

    const SgPoint3 n = m_kNearPlane.m_kNormal;
    // Q is the near plane's point on the bound (center + d * radius). The four corners span
    // ±halfSize along U and W around it, ordered so the strip's two triangles cover the square.
    const SgPoint3 Q = m_kCenter - n * m_fRadius;
    const SgPoint3 bU = m_kU * m_fHalfSize;
    const SgPoint3 bW = m_kW * m_fHalfSize;
    const SgPoint3 akCorners[4] = {Q - bU + bW, Q - bU - bW, Q + bU + bW, Q + bU - bW};
    const SgPoint3& N = m_kGroundPlane.m_kNormal;
    const float fAlong = N.Dot(n);
    SgTriStripData* pkData = static_cast<SgTriStripData*>(m_spQuad->GetModelData());
    SgPoint3* pkVertices = pkData->GetVertices();
    for (int i = 0; i < 4; ++i) {
        // A light level with the ground plane cannot carry the corner onto it: the corner stays.
        const float t = std::fabs(fAlong) > kTiny ? (m_kGroundPlane.m_fConstant - N.Dot(akCorners[i])) / fAlong : 0.0f;
        pkVertices[i] = akCorners[i] + n * t + N * QUAD_LIFT;
    }

    // Climbs to the root of the caster's scene graph. The quad node is re-attached only when that
    // root changes, then its properties and transform are refreshed under the new parent.
    SgAVObject* pkTop = m_pkCasterNode;
    while (pkTop->GetParent()) pkTop = pkTop->GetParent();
    if (pkTop->IsKindOf(&SgNode::ms_RTTI) && m_spQuadNode->GetParent() != pkTop) {
        if (m_spQuadNode->GetParent()) m_spQuadNode->GetParent()->DetachChild(m_spQuadNode);
        static_cast<SgNode*>(pkTop)->AttachChild(m_spQuadNode);
        m_spQuadNode->UpdateProperties();
        m_spQuadNode->Update(0.0f, true);
    }
    // The corners were written in place, so the strip data is marked changed and the model bound
    // is recomputed before the node update.
    pkData->MarkAsChanged(0xFFFF);
    m_spQuad->UpdateModelBound();
    m_spQuadNode->Update(0.0f, true);
}

void CVeskSgRealDynamicShadowMap::DrawSilhouette() {
    // The software fill needs pixel data; with neither a target nor pixels nothing is drawn.
    if (m_bUseRenderTarget) {
        RenderSilhouette();
    } else if (m_spPixels) {
        FillSilhouette();
    }
}

void CVeskSgRealDynamicShadowMap::RenderSilhouette() {
    // The renderer comes from the camera, which exists only in render-target mode.
    SgRenderer* pkRenderer = m_spCamera->GetRenderer();
    if (!pkRenderer) return;
    const SgPoint3 n = m_kNearPlane.m_kNormal;
    m_spCamera->SetScene(m_pkCasterNode);
    // The camera sits CAMERA_DISTANCE from the center on the side away from the light and looks
    // back at the center.
    m_spCamera->SgAVObject::SetTranslate(m_kCenter + n * CAMERA_DISTANCE);
    m_spCamera->Update(0.0f, true);
    m_spCamera->LookAtWorldPoint(m_kCenter, -m_kW);
    m_spCamera->Update(0.0f, true);

    const float fDistance = (m_spCamera->GetWorldTranslate() - m_kCenter).Length();
    // k is the half-width of the frustum at unit distance that covers the bound with the margin.
    // Radius 2 at 65535 gives k ≈ 3.2e-5, a very narrow, nearly parallel view. Left/right and
    // top/bottom are set symmetrically.
    const float k = fDistance > 0.0f ? m_fRadius / fDistance * SQUARE_MARGIN : 0.0f;
    SgFrustum kFrustum = m_spCamera->GetFrustum();
    kFrustum.m_fLeft = -k;
    kFrustum.m_fRight = k;
    kFrustum.m_fTop = k;
    kFrustum.m_fBottom = -k;
    m_spCamera->SetFrustum(kFrustum);
    m_spCamera->FitNearFarToBound(m_pkCasterNode->GetWorldBound());
    m_spCamera->InvalidateScreenPolygons();

    // If the target cannot be pushed nothing is drawn, but the scene is still cleared so the
    // camera does not hold the caster.
    if (!pkRenderer->PushRenderTarget(static_cast<SgRenderedTexture*>(m_spTexture.Get()))) {
        m_spCamera->SetScene(nullptr);
        return;
    }
    // A caster hidden in the main view still has to appear in its own silhouette, so its
    // app-culled flag is cleared for this draw and restored afterwards.
    const bool bAppCulled = m_pkCasterNode->GetAppCulled();
    m_pkCasterNode->SetAppCulled(false);
    // White clears the texture to "no shadow"; after the draw the background is set to black,
    // whatever it was before.
    pkRenderer->SetBackgroundColor(SgColor(1.0f, 1.0f, 1.0f));
    m_spCamera->ClearViewport(SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER);
    // The renderer's own accumulator is saved and restored around the draw, so later scene
    // rendering does not use the flat one.
    const SgPointer<SgAccumulator> spPrevious = pkRenderer->GetAccumulator();
    pkRenderer->SetAccumulator(m_spAccumulator);
    // The light's camera is no view of the caster: its culling callbacks would count the car as
    // seen (the police car's respawn and the traffic's unseen rule read that) and choose its
    // detail level from a camera far beyond the light, hiding parts of the very silhouette drawn.
    const bool bSkipCallbacks = SgAVObject::GetSkipCullingCallbacks();
    SgAVObject::SetSkipCullingCallbacks(true);
    m_spCamera->Render();
    SgAVObject::SetSkipCullingCallbacks(bSkipCallbacks);
    pkRenderer->SetAccumulator(spPrevious);
    m_pkCasterNode->SetAppCulled(bAppCulled);
    pkRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 0.0f));
    pkRenderer->PopRenderTarget();
    // The camera does not keep the caster alive between updates.
    m_spCamera->SetScene(nullptr);
}

void CVeskSgRealDynamicShadowMap::FillSilhouette() {
    // Computed in size_t so the product does not wrap in unsigned int; 256 x 256 gives 262144
    // bytes.
    const size_t uiBytes = static_cast<size_t>(m_uiTexWidth) * m_uiTexHeight * 4;
    // Every byte 0xFF makes each pixel opaque white, the unshadowed value.
    std::memset(m_spPixels->GetPixels(), 0xFF, uiBytes);
    if (m_pkCasterNode->IsKindOf(&SgNode::ms_RTTI)) {
        const auto* pkNode = static_cast<const SgNode*>(m_pkCasterNode);
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (SgAVObject* pkChild = pkNode->GetAt(i)) FillNode(pkChild);
        }
    }
    // Marks the pixel data changed after the triangles are written, so the source texture takes
    // the new silhouette.
    m_spPixels->MarkAsChanged();
}

void CVeskSgRealDynamicShadowMap::FillNode(SgAVObject* pkObject) {
    if (pkObject->IsKindOf(&SgNode::ms_RTTI)) {
        const auto* pkNode = static_cast<const SgNode*>(pkObject);
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (SgAVObject* pkChild = pkNode->GetAt(i)) FillNode(pkChild);
        }
        return;
    }
    if (!pkObject->IsKindOf(&SgTriBasedGeom::ms_RTTI)) return;
    auto* pkGeom = static_cast<SgTriBasedGeom*>(pkObject);
    // Triangle corners are read as world positions, so world vertices are built and refreshed
    // before projecting.
    pkGeom->CreateWorldVertices();
    pkGeom->UpdateWorldVertices();
    const SgPoint3 n = m_kNearPlane.m_kNormal;
    const float fHalfWidth = static_cast<float>(m_uiTexWidth) / 2.0f;
    const float fHalfHeight = static_cast<float>(m_uiTexHeight) / 2.0f;
    const float fUL = m_kU.Dot(m_kLightPosition);
    const float fWL = m_kW.Dot(m_kLightPosition);
    // U and W are perpendicular to d, so the light and the bound's center share U and W
    // coordinates and offsets are measured from the center. With width 64 and halfSize 2, a point
    // 2 along U maps to 30 * 1 + 32 = 62 and one at -2 maps to 2. The software path uses this
    // 2-pixel inset in place of SQUARE_MARGIN.
    auto Project = [&](const SgPoint3& p) {
        // A point on the bound lands at least 2 pixels inside the border.
        return SgPoint3((fHalfWidth - 2.0f) * (m_kU.Dot(p) - fUL) / m_fHalfSize + fHalfWidth,
                        (fHalfHeight - 2.0f) * (m_kW.Dot(p) - fWL) / m_fHalfSize + fHalfHeight, 0.0f);
    };
    const unsigned short usCount = pkGeom->GetTriangleCount();
    for (unsigned short t = 0; t < usCount; ++t) {
        SgPoint3* pkA = nullptr;
        SgPoint3* pkB = nullptr;
        SgPoint3* pkC = nullptr;
        pkGeom->GetTriangleVertices(t, pkA, pkB, pkC);
        if (!pkA || !pkB || !pkC) continue;
        // Skips triangles whose winding normal points toward the light, which is the negative side
        // along n.
        if ((*pkB - *pkA).Cross(*pkC - *pkA).Dot(n) < 0.0f) continue;
        FillTriangle(Project(*pkA), Project(*pkB), Project(*pkC));
    }
}

void CVeskSgRealDynamicShadowMap::FillTriangle(const SgPoint3& kA, const SgPoint3& kB, const SgPoint3& kC) {
    if (!m_spPixels) return;
    const int iWidth = static_cast<int>(m_uiTexWidth);
    const int iHeight = static_cast<int>(m_uiTexHeight);
    // grey = 255 - fade * 0.6 * 255, truncated: a full fade gives 255 - 153 = 102, and fade 0
    // gives 255, white. The multiply copies the grey into all four bytes, alpha included.
    const uint32_t uiGrey = 255u - static_cast<uint32_t>(static_cast<int>(m_fFade * SHADOW_DARKNESS * 255.0f));
    const uint32_t uiValue = uiGrey * 0x01010101u;
    SgPoint3 p[3] = {kA, kB, kC};
    // Sorting by y puts the top vertex first, so the long edge p0-p2 spans every row.
    std::sort(p, p + 3, [](const SgPoint3& a, const SgPoint3& b) { return a.y < b.y; });
    // Zero-height triangles, and those with NaN rows, are dropped.
    if (!(p[0].y < p[2].y)) return;

    // Rows and columns are clipped to the buffer: silhouettes of parts outside the caster's
    // bound would otherwise be written past it.
    auto* puiPixels = reinterpret_cast<uint32_t*>(m_spPixels->GetPixels());
    // Columns run from the smaller to the larger x, with the right end exclusive, both clamped to
    // [0, width].
    auto FillSpan = [&](int iRow, float fX0, float fX1) {
        if (iRow < 0 || iRow >= iHeight) return;
        const int iLeft = ClampIndex(std::min(fX0, fX1), iWidth);
        const int iRight = ClampIndex(std::max(fX0, fX1), iWidth);
        uint32_t* puiRow = puiPixels + static_cast<size_t>(iRow) * m_uiTexWidth;
        for (int x = iLeft; x < iRight; ++x) std::memcpy(puiRow + x, &uiValue, 4);
    };
    // Each edge's x on the rows from its top row, starting where the edge's top lies within its
    // first row.
    auto Slope = [](const SgPoint3& kTop, const SgPoint3& kBottom) {
        // A horizontal edge has slope 0, so its x stays at its top point.
        return kBottom.y > kTop.y ? (kBottom.x - kTop.x) / (kBottom.y - kTop.y) : 0.0f;
    };
    // Rows are the truncated y values. For y values 2.5, 6.2 and 9.0 the upper half fills rows [2,
    // 6) and the lower half fills rows [6, 9), so the bottom vertex's own row is not filled.
    const float fTopRow = std::trunc(p[0].y);
    const float fMidRow = std::trunc(p[1].y);
    const float fBottomRow = std::trunc(p[2].y);
    const float fLong = Slope(p[0], p[2]);
    const float fLongStart = p[0].x + (p[0].y - fTopRow) * fLong;
    auto Halve = [&](const SgPoint3& kTop, const SgPoint3& kBottom, float fFromRow, float fToRow) {
        const float fShort = Slope(kTop, kBottom);
        const float fShortRow = std::trunc(kTop.y);
        const float fShortStart = kTop.x + (kTop.y - fShortRow) * fShort;
        const int iFirst = ClampIndex(fFromRow, iHeight);
        const int iEnd = ClampIndex(fToRow, iHeight);
        for (int y = iFirst; y < iEnd; ++y) {
            const float fRow = static_cast<float>(y);
            FillSpan(y, fLongStart + (fRow - fTopRow) * fLong, fShortStart + (fRow - fShortRow) * fShort);
        }
    };
    // The upper half pairs the long edge with p0-p1, the lower half with p1-p2.
    Halve(p[0], p[1], fTopRow, fMidRow);
    Halve(p[1], p[2], fMidRow, fBottomRow);
}
