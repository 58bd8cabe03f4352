/*
 * Build makes a 64-column picture with one row per stored average, a texture over it, and a
 * textured, alpha-blended screen polygon attached to the camera. Update sums frame rates. Once
 * enough have come in, it scrolls the picture by one row and writes the average as a bar in the
 * last row. Release detaches the polygon and drops everything.
 */
#include "shell/CVeskSgFrameRateGraph.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"

namespace {

// Writes the word low byte first, the same order GetPixelWord reads back.
void PutWord(unsigned char* pucPixel, unsigned int uiWord) {
    for (int i = 0; i < 4; ++i) pucPixel[i] = static_cast<unsigned char>(uiWord >> (8 * i));
}

}  // namespace

void CVeskSgFrameRateGraph::Build(float fLeft, float fRight, float fY1, float fY0, float fSamplesPerRow, int iRows,
                                  int iMarkerColumn) {
    // A second Build, or one with no rows, does nothing; the graph must be released before it can
    // be built again.
    if (m_bBuilt || iRows <= 0) return;
    m_iRows = iRows;
    // The sample count is truncated, so 2.9 samples per row becomes 2.
    m_iSamplesPerRow = static_cast<int>(fSamplesPerRow);
    m_spPixels = new SgPixelData(kColumns, static_cast<unsigned int>(iRows), SgPixelFormat::RGBA32);
    SgTexture::LoadOptions kOptions;
    kOptions.m_uiPixelLayout = SgTexture::PIX_TRUE_COLOR_32;
    kOptions.m_uiMipMapMode = SgTexture::MIP_NO;
    kOptions.m_uiAlphaFormat = SgTexture::ALPHA_DEFAULT;
    m_spTexture = SgSourceTexture::CreateFromPixelData(m_spPixels, kOptions);
    SgTexturingProperty* pkTexturing = new SgTexturingProperty;
    pkTexturing->SetBaseTexture(m_spTexture);
    pkTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_NEAREST);
    pkTexturing->SetApplyMode(2);

    const SgPoint3 akVertices[4] = {SgPoint3(fLeft, fY0, 0.0f), SgPoint3(fRight, fY0, 0.0f),
                                    SgPoint3(fRight, fY1, 0.0f), SgPoint3(fLeft, fY1, 0.0f)};
    // The first texture coordinate changes along the polygon's height, from fY0 to fY1, and the
    // second changes along its width.
    const SgPoint2 akTexture[4] = {SgPoint2(0.0f, 0.0f), SgPoint2(0.0f, 1.0f), SgPoint2(1.0f, 1.0f),
                                   SgPoint2(1.0f, 0.0f)};
    const SgColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    const SgColorA akColors[4] = {kWhite, kWhite, kWhite, kWhite};
    m_spPolygon = new SgScreenPolygon(4, akVertices, akTexture, akColors);
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    SgVertexColorProperty* pkVertexColor = new SgVertexColorProperty;
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    SgPropertyState* pkState = m_spPolygon->GetPropertyState();
    pkState->SetProperty(pkAlpha);
    pkState->SetProperty(pkVertexColor);
    pkState->SetProperty(pkTexturing);
    // Without a camera the polygon is built but not attached.
    if (m_bAttach && m_spCamera) {
        m_spCamera->AttachScreenPolygon(m_spPolygon);
        m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS);
        m_spCamera->Update(0.0f);
    }
    m_fStartTime = SgGetElapsedSeconds();
    m_iMarker = iMarkerColumn;
    m_bBuilt = true;
}

void CVeskSgFrameRateGraph::Update(int iFrameRate) {
    if (!m_bBuilt) return;
    m_iSum += iFrameRate;
    ++m_iCount;
    // Rows are written only after more than m_iSamplesPerRow calls: with 3 per row, the fourth
    // call writes the average of four rates.
    if (m_iCount <= m_iSamplesPerRow) return;
    int iAverage = m_iSum / m_iCount;
    m_iSum = 0;
    m_iCount = 0;
    // The integer average truncates, and bars longer than the 60 written columns are cut to 60.
    if (iAverage > kBarColumns) iAverage = kBarColumns;
    const size_t uiRowBytes = kColumns * 4;
    unsigned char* pucPixels = m_spPixels->GetLevelPixels(0);
    // Row 0 is dropped and every other row moves down by one index, leaving the last row free for
    // the new bar; with one row nothing moves.
    memmove(pucPixels, pucPixels + uiRowBytes, uiRowBytes * static_cast<size_t>(m_iRows - 1));
    unsigned char* pucRow = pucPixels + uiRowBytes * static_cast<size_t>(m_iRows - 1);
    for (int i = 0; i < kBarColumns; ++i) {
        unsigned int uiWord = i < iAverage ? kBarColor : kBackColor;
        // The marker covers columns m_iMarker - 1 and m_iMarker, so a marker of 30 colors columns
        // 29 and 30 over the bar.
        if (i == m_iMarker || i + 1 == m_iMarker) uiWord = kMarkerColor;
        PutWord(pucRow + static_cast<size_t>(i) * 4, uiWord);
    }
    m_spPixels->MarkAsChanged();
}

void CVeskSgFrameRateGraph::Release() {
    // The camera pointer is dropped too, so a later Build attaches nothing.
    if (m_spCamera && m_spPolygon) m_spCamera->DetachScreenPolygon(m_spPolygon);
    m_spPolygon = nullptr;
    m_spPixels = nullptr;
    m_spTexture = nullptr;
    m_spCamera = nullptr;
    m_bBuilt = false;
}

unsigned int CVeskSgFrameRateGraph::GetPixelWord(int iRow, int iColumn) const {
    const unsigned char* pucPixel =
        m_spPixels->GetLevelPixels(0) + (static_cast<size_t>(iRow) * kColumns + static_cast<size_t>(iColumn)) * 4;
    return static_cast<unsigned int>(pucPixel[0]) | static_cast<unsigned int>(pucPixel[1]) << 8 |
           static_cast<unsigned int>(pucPixel[2]) << 16 | static_cast<unsigned int>(pucPixel[3]) << 24;
}
