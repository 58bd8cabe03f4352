/*
 * Tests whether a point is hidden by what a camera has drawn, using a small white quad whose blend
 * writes one minus the destination, so each draw inverts the pixels where the quad passes the
 * depth test. IsPointVisible places the quad at the point's depth and copies the view camera's
 * viewport and overlay frustum onto the probe's own camera. It then reads one back-buffer byte,
 * draws, reads again and draws once more to restore the picture. The property factories also serve
 * the corona quads, and one probe is shared through a count kept in the effects state.
 */
#include "game/shadows/CVeskSgCoronaProbe.h"

#include <algorithm>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "game/shadows/CVeskSgEffectsState.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

namespace {

// Positions stay zero until IsPointVisible fills them; the colours are white so the source factor
// alone decides what is written.
SgScreenPolygon* MakeProbeQuad() {
    const SgPoint3 akPositions[4];
    const SgColorA akColors[4] = {SgColorA(1, 1, 1, 1), SgColorA(1, 1, 1, 1), SgColorA(1, 1, 1, 1),
                                  SgColorA(1, 1, 1, 1)};
    auto* pkQuad = new SgScreenPolygon(4, akPositions, nullptr, akColors);
    SgPropertyState* pkState = pkQuad->GetPropertyState();
    pkState->SetProperty(CreateOverlayZBuffer());
    pkState->SetProperty(CreateEmissiveVertexColor());
    // White times the inverted destination, plus nothing: each draw inverts what it covers.
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_INVDESTCOLOR);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_ZERO);
    pkAlpha->SetAlphaTesting(false);
    pkState->SetProperty(pkAlpha);
    return pkQuad;
}

}  // namespace

// The renderer set here is the one every later test draws and reads through.
CVeskSgCoronaProbe::CVeskSgCoronaProbe(SgRenderer* pkRenderer) {
    m_spQuad = MakeProbeQuad();
    m_spCamera = new SgCamera;
    m_spCamera->SetRenderer(pkRenderer);
    m_spCamera->AttachScreenPolygon(m_spQuad);
    m_spQuad->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS | SgScreenPolygon::CHANGED_COLORS);
    m_spCamera->Update(0.0f, true);
}

CVeskSgCoronaProbe::~CVeskSgCoronaProbe() {
    m_spCamera = nullptr;
    m_spQuad = nullptr;
}

// Only the DX7 renderer's back buffer is read, locked read-only. A failure or a pixel outside the
// surface reads as 0, so IsPointVisible then sees two equal bytes and reports the point hidden.
unsigned char CVeskSgCoronaProbe::ReadBackBufferByte(unsigned int uiX, unsigned int uiY) const {
    SgRenderer* pkRenderer = m_spCamera->GetRenderer();
    if (!pkRenderer || !pkRenderer->IsKindOf(&SgDX7Renderer::ms_RTTI)) return 0;
    auto* pkDX7 = static_cast<SgDX7Renderer*>(pkRenderer);
    IDirectDrawSurface7* pkBack = pkDX7->GetBackBufferSurface();
    if (!pkBack) return 0;
    DDSURFACEDESC2 kDesc{};
    kDesc.dwSize = sizeof(kDesc);
    if (FAILED(pkBack->Lock(nullptr, &kDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return 0;
    unsigned char ucValue = 0;
    if (kDesc.lpSurface && uiX < kDesc.dwWidth && uiY < kDesc.dwHeight) {
        // The offset is whole rows by the pitch plus x times the bits per pixel over 8, so at 32
        // bits x = 10 lies 40 bytes into row y.
        const size_t uiOffset = static_cast<size_t>(kDesc.lPitch) * uiY + (pkDX7->GetColorDepth() * uiX) / 8;
        ucValue = static_cast<const unsigned char*>(kDesc.lpSurface)[uiOffset];
    }
    pkBack->Unlock(nullptr);
    return ucValue;
}

bool CVeskSgCoronaProbe::IsPointVisible(const SgPoint3& kPoint, float fBias, SgCamera* pkViewCamera) {
    SgRenderer* pkRenderer = m_spCamera->GetRenderer();
    if (!pkViewCamera || !pkRenderer) return false;
    float fX = 0.0f;
    float fY = 0.0f;
    if (!pkViewCamera->WorldPtToScreenPt(kPoint, fX, fY)) return false;

    const SgFrustum& kFrustum = pkViewCamera->GetFrustum();
    // Clip-space w plus the bias, mapped from near..far onto 0..1: near 1, far 101, w 50 and bias
    // 1 give 0.5.
    const float fDepth = (pkViewCamera->GetProjectionRow(3).Apply(kPoint) + fBias - kFrustum.m_fNear) /
                         (kFrustum.m_fFar - kFrustum.m_fNear);
    const unsigned int uiWidth = pkRenderer->GetScreenWidth();
    const unsigned int uiHeight = pkRenderer->GetScreenHeight();
    if (uiWidth == 0 || uiHeight == 0) return false;
    // The half side as a fraction of the width, used on both axes: on an 800 by 600 screen it is
    // 0.00625, which is 5 pixels across and 3.75 pixels high.
    const float fHalf = HALF_SIZE_PIXELS / static_cast<float>(uiWidth);
    SgPoint3* pkCorners = m_spQuad->GetVertices();
    pkCorners[0] = SgPoint3(fX - fHalf, fY - fHalf, fDepth);
    pkCorners[1] = SgPoint3(fX + fHalf, fY - fHalf, fDepth);
    pkCorners[2] = SgPoint3(fX + fHalf, fY + fHalf, fDepth);
    pkCorners[3] = SgPoint3(fX - fHalf, fY + fHalf, fDepth);
    m_spQuad->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS | SgScreenPolygon::CHANGED_COLORS);

    m_spCamera->SetViewport(pkViewCamera->GetViewport());
    m_spCamera->SetFrustum(CoronaOverlayFrustum(pkViewCamera));
    m_spCamera->InvalidateScreenPolygons();
    m_spCamera->Update(0.0f, true);

    // Compared as unsigned numbers, so a point left of or above the screen fails too.
    const auto uiX = static_cast<unsigned int>(static_cast<int>(static_cast<float>(uiWidth) * fX));
    // Screen y grows upward and rows grow downward, so fY 0.25 on a 600-row screen reads row 450.
    const auto uiY = static_cast<unsigned int>(static_cast<int>((1.0f - fY) * static_cast<float>(uiHeight)));
    if (uiX >= uiWidth || uiY >= uiHeight) return false;

    const unsigned char ucBefore = ReadBackBufferByte(uiX, uiY);
    // The first render inverts the covered pixels that pass the depth test; the second inverts
    // them back, leaving the picture as it was.
    m_spCamera->Render();
    const unsigned char ucAfter = ReadBackBufferByte(uiX, uiY);
    m_spCamera->Render();
    return ucAfter != ucBefore;
}

SgZBufferProperty* CreateOverlayZBuffer() {
    auto* pkZBuffer = new SgZBufferProperty;
    pkZBuffer->SetZBufferTest(true);
    pkZBuffer->SetZBufferWrite(false);
    pkZBuffer->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    return pkZBuffer;
}

SgVertexColorProperty* CreateEmissiveVertexColor() {
    auto* pkVertexColor = new SgVertexColorProperty;
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    return pkVertexColor;
}

SgAlphaProperty* CreateAdditiveAlpha() {
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_ONE);
    pkAlpha->SetAlphaTesting(true);
    pkAlpha->SetTestMode(SgAlphaProperty::TEST_GREATER);
    pkAlpha->SetTestRef(0);
    return pkAlpha;
}

SgFrustum CoronaOverlayFrustum(const SgCamera* pkViewCamera) {
    SgFrustum kFrustum = pkViewCamera->GetFrustum();
    // The near plane becomes the largest of its own value, a ten-thousandth of the far plane and
    // 0.1: near 0.01 with far 5000 becomes 0.5.
    kFrustum.m_fNear = std::max({kFrustum.m_fNear, kFrustum.m_fFar / 10000.0f, 0.1f});
    return kFrustum;
}

CVeskSgCoronaProbe* AcquireCoronaProbe(SgRenderer* pkRenderer) {
    CVeskSgEffectsState& kState = CVeskSgEffectsState::Get();
    // The count rises on every call, but a probe is made only while none exists, so renderers
    // passed in later are not used.
    ++kState.m_iCoronaProbeUsers;
    if (!kState.m_pkCoronaProbe) kState.m_pkCoronaProbe = new CVeskSgCoronaProbe(pkRenderer);
    return kState.m_pkCoronaProbe;
}

void ReleaseCoronaProbe() {
    CVeskSgEffectsState& kState = CVeskSgEffectsState::Get();
    // The count never goes below zero, and the probe is deleted whenever it is zero, so a release
    // without an acquire leaves the pointer null.
    if (kState.m_iCoronaProbeUsers > 0) --kState.m_iCoronaProbeUsers;
    if (kState.m_iCoronaProbeUsers == 0) {
        delete kState.m_pkCoronaProbe;
        kState.m_pkCoronaProbe = nullptr;
    }
}

CVeskSgCoronaProbe* GetCoronaProbe() { return CVeskSgEffectsState::Get().m_pkCoronaProbe; }
