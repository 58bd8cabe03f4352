/*
 * Shows a 32-bit RGBA image on screen by cutting it into power-of-two tiles, each with its own
 * texture and screen polygon, attached to the bitmap's camera. The constructor cuts and creates
 * the tiles, attaches them, then calls SetRect, SetColor and SetAlpha to place and colour them.
 * Tiles are stored with the picture's bottom row first, and SetRect lays them out from the
 * rectangle's bottom-left corner. Rotation pivots on the stored position, corrected for the aspect
 * ratio. Draw renders the bitmap's camera while it is shown.
 */
#include "shell/CVeskSgScreenPolyBitmap.h"

#include <algorithm>
#include <cstring>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "shell/CVeskSgScreenBitmapList.h"

namespace {

// Matches the RGBA32 layout the bitmap list converts images to.
constexpr unsigned int kBytesPerPixel = 4;

// Not a number gives 0.
float ClampAlpha(float fAlpha) { return fAlpha >= 0.0f ? std::min(fAlpha, 1.0f) : 0.0f; }

}  // namespace

void CVeskSgScreenPolyBitmap::Tile::Create(SgPixelData& kImage, unsigned int uiX, unsigned int uiY,
                                           unsigned int uiWidth, unsigned int uiHeight) {
    m_uiX = uiX;
    m_uiY = uiY;
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    m_spPixels = new SgPixelData(uiWidth, uiHeight, SgPixelFormat::RGBA32, 1);
    const unsigned int uiImageWidth = kImage.GetWidth();
    const unsigned int uiImageHeight = kImage.GetHeight();
    // A tile reaching past the image keeps zeros there.
    const unsigned int uiCopyWidth = uiX < uiImageWidth ? std::min(uiWidth, uiImageWidth - uiX) : 0;
    for (unsigned int uiRow = 0; uiRow < uiHeight && uiY + uiRow < uiImageHeight && uiCopyWidth > 0; ++uiRow) {
        memcpy(m_spPixels->GetPixel(0, uiRow), kImage.GetPixel(uiX, uiY + uiRow), uiCopyWidth * kBytesPerPixel);
    }

    SgTexture::LoadOptions kOptions;
    kOptions.m_uiPixelLayout = SgTexture::PIX_TRUE_COLOR_32;
    // One level with no mipmaps, built from the tile's own pixel copy.
    kOptions.m_uiMipMapMode = SgTexture::MIP_NO;
    kOptions.m_uiAlphaFormat = SgTexture::ALPHA_DEFAULT;
    m_spTexture = SgSourceTexture::CreateFromPixelData(m_spPixels, kOptions);

    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    spTexturing->SetApplyMode(2);
    spTexturing->SetBaseTexture(m_spTexture);
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    SgPointer<SgVertexColorProperty> spVertexColor = new SgVertexColorProperty;
    spVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    spVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    m_spMaterial = new SgMaterialProperty;
    // Material alpha starts at 1 and is overwritten by SetAlpha.
    m_spMaterial->SetAlpha(1.0f);

    // Vertices stay default here; SetRect fills them in the corner order bottom-left,
    // bottom-right, top-right, top-left, which these texture coordinates follow.
    const SgPoint3 akVertex[4];
    const SgPoint2 akTexture[4] = {SgPoint2(0.0f, 1.0f), SgPoint2(1.0f, 1.0f), SgPoint2(1.0f, 0.0f),
                                   SgPoint2(0.0f, 0.0f)};
    const SgColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    const SgColorA akColor[4] = {kWhite, kWhite, kWhite, kWhite};
    m_spPolygon = new SgScreenPolygon(4, akVertex, akTexture, akColor);
    SgPropertyState* pkState = m_spPolygon->GetPropertyState();
    pkState->SetProperty(spTexturing);
    pkState->SetProperty(spAlpha);
    pkState->SetProperty(spVertexColor);
    pkState->SetProperty(m_spMaterial);
}

std::vector<unsigned int> CVeskSgScreenPolyBitmap::CutSide(unsigned int uiPixels) {
    std::vector<unsigned int> kPieces;
    // Greedy halving from MAX_TILE down to 1, so the pieces always sum to the side. With MAX_TILE
    // at least 64, 100 gives 64, 32, 4; 0 gives no pieces. Halving 1 gives 0, which ends the loop.
    for (unsigned int uiSize = MAX_TILE; uiSize >= 1; uiSize /= 2) {
        while (uiPixels >= uiSize) {
            kPieces.push_back(uiSize);
            uiPixels -= uiSize;
        }
    }
    return kPieces;
}

CVeskSgScreenPolyBitmap::CVeskSgScreenPolyBitmap(const char* pcName, SgPixelData* pkImage, float fR, float fG,
                                                 float fB, float fA, SgCamera* pkCamera, const Rect& kRect,
                                                 CVeskSgScreenBitmapList* pkOwner)
    : m_pkOwner(pkOwner), m_kName(pcName ? pcName : ""), m_spCamera(pkCamera), m_spImage(pkImage) {
    // A null image keeps the size at zero, so no tiles are cut and the image is never read.
    if (pkImage) {
        m_uiImageWidth = pkImage->GetWidth();
        m_uiImageHeight = pkImage->GetHeight();
    }
    // The pivot is set before SetRect, which rotates corners about it.
    m_fPosX = kRect.m_fLeft;
    m_fPosY = kRect.m_fBottom;
    const std::vector<unsigned int> kWidths = CutSide(m_uiImageWidth);
    const std::vector<unsigned int> kHeights = CutSide(m_uiImageHeight);
    m_iColumns = static_cast<int>(kWidths.size());
    m_iRows = static_cast<int>(kHeights.size());
    // Row-major storage, with row 0 at the bottom of the picture.
    m_kTiles.resize(kWidths.size() * kHeights.size());
    unsigned int uiY = 0;
    for (int i = 0; i < m_iRows; ++i) {
        unsigned int uiX = 0;
        for (int j = 0; j < m_iColumns; ++j) {
            // The picture's top row of tiles is the last row.
            Tile& kTile = m_kTiles[static_cast<size_t>((m_iRows - 1 - i) * m_iColumns + j)];
            kTile.Create(*pkImage, uiX, uiY, kWidths[static_cast<size_t>(j)], kHeights[static_cast<size_t>(i)]);
            uiX += kWidths[static_cast<size_t>(j)];
        }
        uiY += kHeights[static_cast<size_t>(i)];
    }
    if (m_spCamera) {
        for (Tile& kTile : m_kTiles) {
            // Each tile takes the first empty polygon slot of the camera.
            m_spCamera->AttachScreenPolygonFirstEmpty(kTile.m_spPolygon);
            kTile.m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS);
        }
    }
    m_bShown = true;
    SetRect(kRect);
    SetColor(fR, fG, fB);
    SetAlpha(fA);
}

CVeskSgScreenPolyBitmap::~CVeskSgScreenPolyBitmap() {
    // Leaves the list only while still linked; after Release the owner is cleared.
    if (m_pkOwner) m_pkOwner->Remove(this);
    m_kTiles.clear();
    m_spImage = nullptr;
    m_spCamera = nullptr;
}

void CVeskSgScreenPolyBitmap::RotateCorner(float& rfX, float& rfY) const {
    // Y is divided by the aspect before rotating and multiplied back after, so the turn happens in
    // undistorted space about (m_fPosX, m_fPosY).
    if (m_fAngle == 0.0f) return;
    SgMatrix3 kRotation;
    kRotation.MakeZRotation(m_fAngle);
    const SgPoint3 kTurned = kRotation * SgPoint3(rfX - m_fPosX, rfY / m_fAspect - m_fPosY / m_fAspect, 0.0f);
    rfX = kTurned.x + m_fPosX;
    rfY = (kTurned.y + m_fPosY / m_fAspect) * m_fAspect;
}

void CVeskSgScreenPolyBitmap::SetRect(const Rect& kRect) {
    m_kRect = kRect;
    const float fWidth = m_kRect.m_fRight - m_kRect.m_fLeft;
    float fHeight;
    // A negative top means the height follows the image's aspect: width 0.5 on a 200x100 image
    // gives height 0.25, and the top becomes bottom + 0.25.
    if (m_kRect.m_fTop >= 0.0f) {
        fHeight = m_kRect.m_fTop - m_kRect.m_fBottom;
    } else {
        fHeight = m_uiImageWidth ? static_cast<float>(m_uiImageHeight) / static_cast<float>(m_uiImageWidth) * fWidth
                                 : 0.0f;
        m_kRect.m_fTop = m_kRect.m_fBottom + fHeight;
    }
    float fY = m_kRect.m_fBottom;
    for (int iRow = 0; iRow < m_iRows; ++iRow) {
        float fX = m_kRect.m_fLeft;
        float fRowHeight = 0.0f;
        for (int iColumn = 0; iColumn < m_iColumns; ++iColumn) {
            const Tile& kTile = GetTile(iRow, iColumn);
            // Each tile gets its pixel share of the width: tiles 64, 32, 4 of a 100-pixel image in
            // a 0.5-wide rectangle span 0.32, 0.16 and 0.02.
            const float fTileWidth = static_cast<float>(kTile.m_uiWidth) / static_cast<float>(m_uiImageWidth) * fWidth;
            // Every tile in a row has the same height, so the last value serves as the row's step.
            fRowHeight = static_cast<float>(kTile.m_uiHeight) / static_cast<float>(m_uiImageHeight) * fHeight;
            float afX[4] = {fX, fX + fTileWidth, fX + fTileWidth, fX};
            float afY[4] = {fY, fY, fY + fRowHeight, fY + fRowHeight};
            SgPoint3* pkVertex = kTile.m_spPolygon->GetVertices();
            for (int v = 0; v < 4; ++v) {
                RotateCorner(afX[v], afY[v]);
                pkVertex[v] = SgPoint3(afX[v], afY[v], 0.0f);
            }
            kTile.m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS);
            fX += fTileWidth;
        }
        fY += fRowHeight;
    }
}

// The rectangle moves by the pivot's offset, and the pivot is updated before SetRect so rotation
// uses the new position.
void CVeskSgScreenPolyBitmap::SetPosition(float fX, float fY) {
    const float fDx = fX - m_fPosX;
    const float fDy = fY - m_fPosY;
    Rect kMoved = m_kRect;
    kMoved.m_fLeft += fDx;
    kMoved.m_fRight += fDx;
    kMoved.m_fTop += fDy;
    kMoved.m_fBottom += fDy;
    m_fPosX = fX;
    m_fPosY = fY;
    SetRect(kMoved);
}

// Only red, green and blue change; alpha is left to SetAlpha.
void CVeskSgScreenPolyBitmap::SetColor(float fR, float fG, float fB) {
    for (Tile& kTile : m_kTiles) {
        SgColorA* pkColor = kTile.m_spPolygon->GetColors();
        for (int v = 0; v < 4; ++v) {
            pkColor[v].r = fR;
            pkColor[v].g = fG;
            pkColor[v].b = fB;
        }
        kTile.m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_COLORS);
    }
}

void CVeskSgScreenPolyBitmap::SetAlpha(float fAlpha) {
    // 1.5 gives 1 and -0.2 gives 0; the result goes into every vertex colour and every tile's
    // material.
    m_fAlpha = ClampAlpha(fAlpha);
    for (Tile& kTile : m_kTiles) {
        SgColorA* pkColor = kTile.m_spPolygon->GetColors();
        for (int v = 0; v < 4; ++v) pkColor[v].a = m_fAlpha;
        kTile.m_spMaterial->SetAlpha(m_fAlpha);
        kTile.m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_COLORS);
    }
}

void CVeskSgScreenPolyBitmap::Draw() {
    if (m_bShown && m_spCamera) m_spCamera->Render();
}
