/*
 * Draws a colored quad with blended alpha that ramps over a set duration. On first use Start
 * builds the quad and its own camera, later only recoloring it, and then arms the fade. Update
 * advances the elapsed time and writes each vertex's alpha. Render draws the camera only in
 * kRenderPass while the fade is active.
 */
#include "game/app/CVeskGameObjectScreenFade.h"

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "shell/SgApplication.h"

namespace {

constexpr unsigned short kCorners = 4;

}  // namespace

CVeskGameObjectScreenFade::~CVeskGameObjectScreenFade() {
    m_spCamera = nullptr;
    m_spPolygon = nullptr;
}

SgColorA CVeskGameObjectScreenFade::GetColor() const {
    return m_spPolygon ? m_spPolygon->GetColors()[0] : SgColorA(0.0f, 0.0f, 0.0f, 0.0f);
}

void CVeskGameObjectScreenFade::Build(const SgColorA& kColor) {
    // The corners span 0 to 1 on both axes.
    const SgPoint3 akCorners[kCorners] = {SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f),
                                          SgPoint3(1.0f, 1.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f)};
    const SgColorA akColors[kCorners] = {kColor, kColor, kColor, kColor};
    m_spPolygon = new SgScreenPolygon(kCorners, akCorners, nullptr, akColors);

    SgPropertyState* pkState = m_spPolygon->GetPropertyState();
    SgVertexColorProperty* pkVertexColor = new SgVertexColorProperty;
    // The vertex colors act as emissive color, so scene lighting does not change the quad.
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkState->SetProperty(pkVertexColor);
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    // Standard blending: source by its alpha plus destination by one minus that alpha.
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetAlphaTesting(false);
    pkState->SetProperty(pkAlpha);
    SgZBufferProperty* pkZBuffer = new SgZBufferProperty;
    // With no depth test or write, the quad covers whatever was drawn before it.
    pkZBuffer->SetZBufferTest(false);
    pkZBuffer->SetZBufferWrite(false);
    pkState->SetProperty(pkZBuffer);

    m_spCamera = new SgCamera;
    // Without a current application the camera gets no renderer.
    if (SgApplication* pkApp = SgApplication::GetCurrent()) m_spCamera->SetRenderer(pkApp->GetRenderer());
    m_spCamera->AttachScreenPolygonFirstEmpty(m_spPolygon);
}

void CVeskGameObjectScreenFade::Start(int iDirection, const SgColorA& kColor, float fDuration) {
    // A fade already running or a duration below kMinDuration is ignored, and the new color is not
    // applied.
    if (m_bActive || fDuration < kMinDuration) return;
    if (!m_spPolygon) {
        Build(kColor);
    } else {
        SgColorA* pkColors = m_spPolygon->GetColors();
        for (unsigned short i = 0; i < m_spPolygon->GetVertexCount(); ++i) pkColors[i] = kColor;
        m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_COLORS);
    }
    m_bActive = true;
    m_iDirection = iDirection;
    m_fDuration = fDuration;
    // -1 marks the first Update, which starts at 0 without adding that frame's time; until then
    // the alpha of the color passed in stays in effect.
    m_fElapsed = -1.0f;
}

void CVeskGameObjectScreenFade::Update(float fFrameTime) {
    if (!m_bActive) return;
    m_fElapsed = m_fElapsed < 0.0f ? 0.0f : m_fElapsed + fFrameTime;
    // For example, a duration of 2 with 1 second elapsed gives t = 0.5, squared to 0.25: a fade-to
    // alpha of 0.25, a fade-from alpha of 0.75.
    float t = m_fElapsed / m_fDuration;
    // Squared, so that the fade starts slowly.
    if (t > 1.0f) t = 1.0f;
    else if (t < 0.0f) t = 0.0f;
    else t *= t;
    if (!m_spPolygon) return;
    SgColorA* pkColors = m_spPolygon->GetColors();
    for (unsigned short i = 0; i < m_spPolygon->GetVertexCount(); ++i) {
        // Any other direction value leaves the alpha unchanged.
        if (m_iDirection == kFadeTo) pkColors[i].a = t;
        else if (m_iDirection == kFadeFrom) pkColors[i].a = 1.0f - t;
    }
    m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_COLORS);
}

void CVeskGameObjectScreenFade::Render(int iPass) {
    if (m_bActive && iPass == kRenderPass && m_spCamera) m_spCamera->Render();
}
