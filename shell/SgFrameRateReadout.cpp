/*
 * Builds eleven 8 x 16 glyph textures from bit rows and three screen polygons that share one
 * alpha, vertex-colour and z-buffer property, then keeps a frame rate from timestamps and swaps
 * each polygon's glyph texture to show it. Build must come first: UpdateDigits, AttachToCamera and
 * DetachFromCamera do nothing until a Build with textures has run. Sample is called once a frame
 * and fills a ring of 20 timestamps, and UpdateDigits shows the rate it yields. Layout and colour
 * are read only by Build, so changing them takes effect at the next Build.
 */
#include "shell/SgFrameRateReadout.h"

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"

namespace {

// Stored mirrored: the texture coordinates flip them back.
constexpr unsigned short kGlyphRows[SgFrameRateReadout::kGlyphs][SgFrameRateReadout::kGlyphHeight] = {
    {0x3C, 0x7E, 0xE7, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xE7, 0x7E, 0x3C},
    {0x18, 0x38, 0x78, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C},
    {0x1C, 0x3E, 0xE7, 0xC3, 0x83, 0x03, 0x03, 0x03, 0x06, 0x0C, 0x1C, 0x30, 0x70, 0xE0, 0xFF, 0xFF},
    {0x3C, 0x7E, 0xE7, 0xC3, 0x03, 0x03, 0x06, 0x1C, 0x1C, 0x06, 0x03, 0x03, 0xC3, 0xE7, 0x7E, 0x3C},
    {0x0E, 0x1E, 0x1E, 0x36, 0x66, 0x66, 0xC6, 0xFF, 0xFF, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x0F},
    {0xFF, 0xFF, 0xC0, 0xC0, 0xC0, 0xC0, 0xFC, 0xFE, 0x87, 0x03, 0x03, 0x03, 0x03, 0xC6, 0xFE, 0x78},
    {0x3C, 0x7E, 0xE7, 0xC3, 0xC0, 0xC0, 0xC0, 0xC0, 0xFC, 0xFE, 0xE7, 0xC3, 0xC3, 0xE7, 0x7E, 0x3C},
    {0xFF, 0xFF, 0x83, 0x03, 0x06, 0x06, 0x0C, 0x0C, 0x18, 0x18, 0x30, 0x30, 0x60, 0x60, 0xC0, 0xC0},
    {0x3C, 0x7E, 0xE7, 0xC3, 0xC3, 0xC3, 0x66, 0x3C, 0x3C, 0x66, 0xC3, 0xC3, 0xC3, 0xE7, 0x7E, 0x3C},
    {0x3C, 0x7E, 0xC7, 0xC3, 0xC3, 0xC3, 0xE7, 0x7F, 0x3B, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03},
    {},
};

}  // namespace

SgFrameRateReadout::~SgFrameRateReadout() { ReleaseObjects(); }

// No range check: iGlyph must lie in 0 to kGlyphs - 1, and index 10, the blank, has rows that are
// all zero.
const unsigned short* SgFrameRateReadout::GetGlyphRows(int iGlyph) { return kGlyphRows[iGlyph]; }

void SgFrameRateReadout::ReleaseObjects() {
    for (SgPointer<SgScreenPolygon>& spPolygon : m_aspPolygons) {
        // Each polygon's property state is reset first, so it no longer holds the glyph and the
        // shared properties once the polygon is let go.
        if (spPolygon) spPolygon->GetPropertyState()->SetToDefaults();
        spPolygon = nullptr;
    }
    for (SgPointer<SgTexturingProperty>& spGlyph : m_aspGlyphs) spGlyph = nullptr;
    m_spAlpha = nullptr;
    m_spVertexColor = nullptr;
    m_spZBuffer = nullptr;
}

void SgFrameRateReadout::Build(bool bWithTextures) {
    // Earlier objects go first, so a second Build replaces them rather than adding to them.
    ReleaseObjects();
    if (bWithTextures) {
        for (int g = 0; g < kGlyphs; ++g) {
            SgPixelData* pkPixels = new SgPixelData(kGlyphWidth, kGlyphHeight, SgPixelFormat::RGBA32);
            for (int y = 0; y < kGlyphHeight; ++y) {
                for (int x = 0; x < kGlyphWidth; ++x) {
                    // Bit x of a row lights pixel column x, so the least significant bit lands in
                    // the leftmost pixel. Set pixels get 255 in all four channels and clear ones
                    // 0, so unlit pixels are fully transparent under the alpha blend below.
                    const unsigned char ucValue = (kGlyphRows[g][y] & (1u << x)) ? 255 : 0;
                    unsigned char* pucPixel = pkPixels->GetPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
                    for (int c = 0; c < 4; ++c) pucPixel[c] = ucValue;
                }
            }
            m_aspGlyphs[g] = new SgTexturingProperty(pkPixels);
            // Nearest filtering keeps the bits sharp when the small texture is stretched over a
            // polygon.
            m_aspGlyphs[g]->SetBaseFilterMode(SgTexturingProperty::FILTER_NEAREST);
        }
        m_spAlpha = new SgAlphaProperty;
        m_spAlpha->SetAlphaBlending(true);
        m_spAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
        m_spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
        m_spVertexColor = new SgVertexColorProperty;
        // With emissive as the source, the vertex colours built from m_afColor below give the
        // digits their colour.
        m_spVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
        m_spVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
        m_spZBuffer = new SgZBufferProperty;
        // Without the depth test the digits draw over whatever is already on screen there.
        m_spZBuffer->SetZBufferTest(false);
        m_spZBuffer->SetZBufferWrite(true);

        // u runs from 1 at the left vertices to 0 at the right ones, mirroring the bitmap back so
        // bit 0 (pixel column 0) ends up on the right of each glyph.
        const SgPoint2 akTexture[4] = {SgPoint2(1.0f, 1.0f), SgPoint2(0.0f, 1.0f), SgPoint2(0.0f, 0.0f),
                                       SgPoint2(1.0f, 0.0f)};
        const SgColorA kColor(m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]);
        const SgColorA akColors[4] = {kColor, kColor, kColor, kColor};
        // With the default layout (x 0.9, width 0.025, gap 0.005) the hundreds start at x 0.9, the
        // tens at 0.93 and the units at 0.96, each spanning m_fY to m_fY + m_fHeight.
        for (int i = 0; i < kDigits; ++i) {
            // Polygon 2 (the hundreds) sits leftmost.
            const float fX = m_fX + static_cast<float>(kDigits - 1 - i) * (m_fWidth + m_fGap);
            m_akVertices[i][0] = SgPoint3(fX, m_fY, 0.0f);
            m_akVertices[i][1] = SgPoint3(fX + m_fWidth, m_fY, 0.0f);
            m_akVertices[i][2] = SgPoint3(fX + m_fWidth, m_fY + m_fHeight, 0.0f);
            m_akVertices[i][3] = SgPoint3(fX, m_fY + m_fHeight, 0.0f);
            m_aspPolygons[i] = new SgScreenPolygon(4, m_akVertices[i], akTexture, akColors);
            SgPropertyState* pkState = m_aspPolygons[i]->GetPropertyState();
            // Each polygon shows the blank glyph until UpdateDigits picks a digit for it.
            pkState->SetProperty(m_aspGlyphs[kBlankGlyph]);
            pkState->SetProperty(m_spAlpha);
            pkState->SetProperty(m_spVertexColor);
            pkState->SetProperty(m_spZBuffer);
        }
    }
    // Without textures the readout stays unbuilt, so UpdateDigits and the camera calls do nothing.
    m_bBuilt = bWithTextures;
    m_bFirstSample = true;
}

void SgFrameRateReadout::Sample() {
    const double dNow = SgGetElapsedSeconds();
    // The first sample after a Build only records the time and adds nothing to the ring.
    if (m_bFirstSample) {
        m_bFirstSample = false;
        m_dPreviousTime = dNow;
        return;
    }
    ++m_iSamples;
    // Each later sample writes its time and advances the position, so once 20 samples are in, the
    // slot at m_iRingPos holds the oldest of the last 20 times.
    m_adRing[m_iRingPos] = dNow;
    m_iRingPos = (m_iRingPos + 1) % kRingSize;
    if (m_iSamples >= kRingSize) {
        // That oldest time lies 19 intervals back: at 60 frames a second the span is 19/60 s and
        // the rate 60, the + 0.5 rounding to the nearest whole frame.
        const double dSpan = dNow - m_adRing[m_iRingPos];
        // A clock that did not move would divide by zero; the rate then stays as it was.
        if (dSpan > 0.0) m_iFramesPerSecond = static_cast<int>(19.0 / dSpan + 0.5);
    }
    m_dPreviousTime = dNow;
}

void SgFrameRateReadout::UpdateDigits() {
    if (!m_bBuilt) return;
    // Negative rates show as 0 and only the last three digits of larger ones show, so 1234 appears
    // as 234.
    const int iValue = m_iFramesPerSecond < 0 ? 0 : m_iFramesPerSecond % 1000;
    int aiGlyph[kDigits] = {iValue % 10, iValue / 10 % 10, iValue / 100};
    // Leading zeros from the hundreds down become blank: 7 shows as a lone units digit, and 0
    // leaves all three blank because the loop also reaches the units.
    for (int i = kDigits - 1; i >= 0 && aiGlyph[i] == 0; --i) aiGlyph[i] = kBlankGlyph;
    for (int i = 0; i < kDigits; ++i) {
        if (!m_aspPolygons[i]) continue;
        SgPropertyState* pkState = m_aspPolygons[i]->GetPropertyState();
        // The reset drops the old glyph; the new one goes in with the same three shared
        // properties.
        pkState->SetToDefaults();
        pkState->SetProperty(m_aspGlyphs[aiGlyph[i]]);
        pkState->SetProperty(m_spAlpha);
        pkState->SetProperty(m_spVertexColor);
        pkState->SetProperty(m_spZBuffer);
    }
}

void SgFrameRateReadout::AttachToCamera(SgCamera* pkCamera) {
    if (!m_bBuilt || !pkCamera) return;
    for (SgPointer<SgScreenPolygon>& spPolygon : m_aspPolygons) {
        if (!spPolygon) continue;
        pkCamera->AttachScreenPolygon(spPolygon);
        spPolygon->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS);
    }
}

void SgFrameRateReadout::DetachFromCamera(SgCamera* pkCamera) {
    if (!m_bBuilt || !pkCamera) return;
    for (SgPointer<SgScreenPolygon>& spPolygon : m_aspPolygons) {
        if (spPolygon) pkCamera->DetachScreenPolygon(spPolygon);
    }
}

void SgFrameRateReadout::SetLayout(float fX, float fY, float fWidth, float fHeight, float fGap) {
    // Read only by Build: a new layout moves the digits at the next Build.
    m_fX = fX;
    m_fY = fY;
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    m_fGap = fGap;
}

void SgFrameRateReadout::SetColor(float fR, float fG, float fB, float fA) {
    // Read only by Build, which puts this colour into the vertex colours; existing polygons keep
    // theirs until then.
    m_afColor[0] = fR;
    m_afColor[1] = fG;
    m_afColor[2] = fB;
    m_afColor[3] = fA;
}
