/*
 * Keeps one camera's view of one corona. Update releases the record at once, with no fade, when
 * the renderer's frame differs from the stamp set by Claim. Otherwise Update runs the ray-cast
 * test and moves the fade. Draw then derives size, opacity and rotation from the corona's
 * polynomials, writes the colour and the rotated quad at the lamp's projection, and renders it
 * through the record's own camera. Release is shared by the stale stamp, the end of a fade-out and
 * the destructor, and it empties the corona's entry.
 */
#include "game/shadows/CVeskSgCoronaVisibility.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/shadows/CVeskSgCoronaProbe.h"
#include "game/shadows/CVeskSgShadowRenderer.h"

namespace {

constexpr float kCoronaPi = 3.14159265f;
constexpr float kTexLow = 1.0f / 64.0f;
constexpr float kTexHigh = 63.0f / 64.0f;

// Evaluates c.x·x² + c.y·x + c.z: the default distance size (0, 0, 0.09) gives 0.09 at any
// distance, and the rotation (0, 0.005, 0) gives 1 at distance 200.
float Polynomial(const SgPoint3& kCoefficients, float x) {
    return kCoefficients.x * x * x + kCoefficients.y * x + kCoefficients.z;
}

}  // namespace

// No renderer is set here and the texture stays null; Draw takes both from the view camera and the
// corona on every draw.
CVeskSgCoronaVisibility::CVeskSgCoronaVisibility(CVeskSgShadowRenderer* pkRenderer) : m_pkRenderer(pkRenderer) {
    m_spCamera = new SgCamera;
    const SgPoint3 akPositions[4];
    const SgPoint2 akTextures[4] = {SgPoint2(kTexLow, kTexLow), SgPoint2(kTexLow, kTexHigh), SgPoint2(kTexHigh, kTexHigh),
                                    SgPoint2(kTexHigh, kTexLow)};
    const SgColorA akColors[4] = {SgColorA(1, 1, 1, 1), SgColorA(1, 1, 1, 1), SgColorA(1, 1, 1, 1),
                                  SgColorA(1, 1, 1, 1)};
    m_spQuad = new SgScreenPolygon(4, akPositions, akTextures, akColors);
    SgPropertyState* pkState = m_spQuad->GetPropertyState();
    pkState->SetProperty(CreateOverlayZBuffer());
    pkState->SetProperty(CreateAdditiveAlpha());
    auto* pkFog = new SgFogProperty;
    pkFog->SetFog(false);
    pkFog->SetDepth(1.0f);
    pkFog->SetFogColor(SgColor(0.0f, 0.0f, 0.0f));
    pkState->SetProperty(pkFog);
    pkState->SetProperty(CreateEmissiveVertexColor());
    m_spTexturing = new SgTexturingProperty;
    m_spTexturing->SetApplyMode(2);
    m_spTexturing->SetBaseTexture(nullptr);
    m_spTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
    pkState->SetProperty(m_spTexturing);
    m_spCamera->AttachScreenPolygon(m_spQuad);
    m_spQuad->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS | SgScreenPolygon::CHANGED_COLORS);
}

// Release runs first, while the corona pointer is still set, so the corona's entry does not keep
// pointing at a destroyed record.
CVeskSgCoronaVisibility::~CVeskSgCoronaVisibility() {
    Release();
    m_spTexturing = nullptr;
    m_spQuad = nullptr;
    m_spCamera = nullptr;
}

void CVeskSgCoronaVisibility::Claim(CVeskSgCorona* pkCorona, SgCamera* pkCamera, uint32_t uiFrame) {
    m_spViewCamera = pkCamera;
    m_pkCorona = pkCorona;
    m_iState = STATE_FADING_IN;
    m_fFade = 0.0f;
    m_uiFrameStamp = uiFrame;
}

void CVeskSgCoronaVisibility::Release() {
    if (m_pkCorona) m_pkCorona->ForgetRecord(this);
    m_fFade = 0.0f;
    m_pkCorona = nullptr;
    m_spViewCamera = nullptr;
    m_iState = STATE_FREE;
}

void CVeskSgCoronaVisibility::Update(float fDt) {
    if (m_iState == STATE_FREE || !m_pkCorona) return;
    if (m_uiFrameStamp != m_pkRenderer->GetFrame()) {
        Release();
        return;
    }

    m_bVisible = true;
    // Only ray-cast coronas are tested here; the other modes stay visible, and the depth-tested
    // one is hidden by its quad's depth instead.
    if (m_pkCorona->m_bEnabled && m_pkCorona->m_iVisibilityTest == CVeskSgCorona::TEST_RAYCAST) {
        const CVeskSgCoronaOptions kOptions = ReadCoronaOptions();
        if (kOptions.m_bRayCastAllowed) {
            CVeskSgCoronaProbe* pkProbe = GetCoronaProbe();
            m_bVisible = pkProbe && pkProbe->IsPointVisible(m_pkCorona->GetWorldTranslate(), m_pkCorona->m_fProbeDepthBias,
                                                            m_spViewCamera);
        } else {
            // This path draws again on every frame: Next() % 10000 times 0.01 lies in 0..99.99, so
            // p = 25 shows the corona when the draw is below 25, p = 0 never shows it, and 100 or
            // more always does.
            const float p = kOptions.m_fVisibilityPercentage;
            m_bVisible = p != 0.0f &&
                         (p >= 100.0f || static_cast<float>(CVeskRandom::Shared().Next() % 10000) * 0.01f < p);
        }
    }

    // A failed test starts a fade-out from any state, including shown; a pass only turns a
    // fade-out back into a fade-in, and a shown record stays shown.
    if (!m_bVisible) {
        m_iState = STATE_FADING_OUT;
    } else if (m_iState == STATE_FADING_OUT) {
        m_iState = STATE_FADING_IN;
    }
    if (m_iState == STATE_FADING_IN) {
        // Not clamped: a fast fade-in overshoots 1, and a fade-out then starts from there.
        m_fFade += fDt * m_pkCorona->m_fFadeInRate;
        if (m_fFade >= 1.0f) m_iState = STATE_SHOWN;
    } else if (m_iState == STATE_FADING_OUT) {
        m_fFade -= fDt * m_pkCorona->m_fFadeOutRate;
        if (m_fFade <= 0.0f) Release();
    }
}

void CVeskSgCoronaVisibility::ComputeInfluence() {
    const CVeskSgCorona* pkCorona = m_pkCorona;
    // d is the lamp-to-camera distance and k the cosine between the reversed lamp direction and
    // the view direction; a lamp pointing straight at a camera that looks straight at it gives k =
    // 1 and angle 0.
    const SgPoint3 v = m_spViewCamera->GetWorldTranslate() - pkCorona->GetWorldTranslate();
    const float d = std::sqrt(v.Dot(v));
    const SgPoint3 w = pkCorona->GetWorldRotate() * pkCorona->m_kDirection;
    const float k = (-w).Dot(m_spViewCamera->GetWorldDirection());
    float a;
    // k is clamped before acos, so rounding just past ±1 still yields π or 0.
    if (k <= -1.0f) {
        a = kCoronaPi;
    } else if (k >= 1.0f) {
        a = 0.0f;
    } else {
        a = std::acos(k);
    }
    // Each quantity is the angle polynomial plus the distance polynomial; with zero angle
    // coefficients and the defaults, d = 100 gives size 0.09, opacity 0.8 and rotation 0.5 plus
    // BASE_ROTATION.
    m_fSize = Polynomial(pkCorona->m_kSizeByAngle, a) + Polynomial(pkCorona->m_kSizeByDistance, d);
    m_fOpacity = Polynomial(pkCorona->m_kOpacityByAngle, a) + Polynomial(pkCorona->m_kOpacityByDistance, d);
    m_fRotation = Polynomial(pkCorona->m_kRotationByAngle, a) + Polynomial(pkCorona->m_kRotationByDistance, d) + BASE_ROTATION;
    m_fOpacity = std::max(m_fOpacity, pkCorona->m_fMinOpacity);
    m_fSize = std::max(m_fSize, pkCorona->m_fMinSize);
}

void CVeskSgCoronaVisibility::ComputeColor() {
    float fAlpha = m_fFade * m_fOpacity;
    // A negative or undefined product gives 0.
    if (!(fAlpha > 0.0f)) fAlpha = 0.0f;
    // The fade can pass 1 and is held in range here: fade 1.2 with opacity 0.8 gives 0.96, and
    // fade 1.5 gives 1.
    if (fAlpha > 1.0f) fAlpha = 1.0f;
    SgColorA* pkColors = m_spQuad->GetColors();
    for (int i = 0; i < 4; ++i) {
        pkColors[i] = SgColorA(m_pkCorona->m_afColor[0], m_pkCorona->m_afColor[1], m_pkCorona->m_afColor[2], fAlpha);
    }
    m_spQuad->MarkChanged(SgScreenPolygon::CHANGED_COLORS);
}

void CVeskSgCoronaVisibility::ComputeQuad() {
    const SgPoint3& P = m_pkCorona->GetWorldTranslate();
    const float w = m_spViewCamera->GetProjectionRow(3).Apply(P);
    // Projection rows divided by w give -1..1, moved onto 0..1: x = 0.5 lands at 0.75.
    const float sx = m_spViewCamera->GetProjectionRow(0).Apply(P) / w * 0.5f + 0.5f;
    const float sy = m_spViewCamera->GetProjectionRow(1).Apply(P) / w * 0.5f + 0.5f;
    // Always-visible and probe-tested quads lie in front of everything; the depth-tested quad (and
    // every quad when the probe is not allowed) is hidden by the scene's depth.
    float z = 0.0f;
    if (!ReadCoronaOptions().m_bRayCastAllowed || m_pkCorona->m_iVisibilityTest == CVeskSgCorona::TEST_ZBUFFER) {
        const SgFrustum& kFrustum = m_spViewCamera->GetFrustum();
        // The same near..far mapping of w that the probe uses, so the scene's depth can cover the
        // quad.
        z = (w - kFrustum.m_fNear) / (kFrustum.m_fFar - kFrustum.m_fNear);
    }
    const SgRect<float>& kPort = m_spViewCamera->GetViewport();
    // Half extents are the size over the viewport's width and height: a viewport from -0.5 to 0.5
    // with size 0.09 gives 0.09.
    const float hx = m_fSize / (kPort.m_right - kPort.m_left);
    const float hy = m_fSize / (kPort.m_top - kPort.m_bottom);
    const float c = std::cos(m_fRotation);
    const float s = std::sin(m_fRotation);
    SgPoint3* pkCorners = m_spQuad->GetVertices();
    // Corners lie at the rotation and at each quarter turn after it; with BASE_ROTATION added, a
    // polynomial rotation of 0 puts them on the diagonals, giving an axis-aligned square.
    pkCorners[0] = SgPoint3(sx + hx * c, sy + hy * s, z);
    pkCorners[1] = SgPoint3(sx - hx * s, sy + hy * c, z);
    pkCorners[2] = SgPoint3(sx - hx * c, sy - hy * s, z);
    pkCorners[3] = SgPoint3(sx + hx * s, sy - hy * c, z);
    m_spQuad->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS);
}

void CVeskSgCoronaVisibility::Draw() {
    if (m_iState == STATE_FREE || !m_pkCorona || !m_spViewCamera) return;
    ComputeInfluence();
    ComputeColor();
    ComputeQuad();
    if (!m_pkCorona->m_bEnabled || m_fFade <= 0.0f) return;

    m_spCamera->SetRenderer(m_spViewCamera->GetRenderer());
    m_spCamera->SetViewport(m_spViewCamera->GetViewport());
    m_spCamera->SetFrustum(CoronaOverlayFrustum(m_spViewCamera));
    m_spCamera->InvalidateScreenPolygons();
    // The texture is set on every draw, since after a release and claim the record may serve
    // another corona.
    m_spTexturing->SetBaseTexture(m_pkCorona->GetTexture());
    m_spCamera->Update(0.0f, true);
    m_spCamera->Render();
}
