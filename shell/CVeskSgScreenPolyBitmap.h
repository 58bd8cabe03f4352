#pragma once
// An image file shown flat on the screen: cut into tiles whose sides are powers of two up to 256
// pixels, each a textured four-vertex screen polygon, all drawn through a private camera. Positions
// are in screen units (x 0..1 left to right, y 0..1 bottom to top). Bitmaps are made and shared by
// path through the application's bitmap list (CVeskSgScreenBitmapList).
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "shell/CVeskSgScreenRect.h"

class CVeskSgScreenBitmapList;

class CVeskSgScreenPolyBitmap : public CVeskRC {
public:
    static constexpr unsigned int MAX_TILE = 256;
    static constexpr float ASPECT = 4.0f / 3.0f;

    using Rect = CVeskSgScreenRect;

    // One piece of the picture with its own texture and polygon; row 0 is the picture's bottom.
    struct Tile {
        // A tile of that size whose pixels are copied from the RGBA image at the pixel offset.
        void Create(SgPixelData& kImage, unsigned int uiX, unsigned int uiY, unsigned int uiWidth,
                    unsigned int uiHeight);

        SgPointer<SgSourceTexture> m_spTexture;
        SgPointer<SgPixelData> m_spPixels;
        SgPointer<SgScreenPolygon> m_spPolygon;
        SgPointer<SgMaterialProperty> m_spMaterial;
        unsigned int m_uiX = 0;
        unsigned int m_uiY = 0;
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
    };

    // The image must be 32-bit RGBA. The tiles go onto the camera, then the rectangle and the
    // colour (alpha clamped to 0..1) are applied.
    CVeskSgScreenPolyBitmap(const char* pcName, SgPixelData* pkImage, float fR, float fG, float fB, float fA,
                            SgCamera* pkCamera, const Rect& kRect, CVeskSgScreenBitmapList* pkOwner);
    // Leaves the owner list when still linked.
    ~CVeskSgScreenPolyBitmap() override;

    // A top below 0 takes the height from the image's proportions at the given width.
    void SetRect(const Rect& kRect);
    // Moves the rectangle with the position; the size stays.
    void SetPosition(float fX, float fY);
    void SetColor(float fR, float fG, float fB);
    void SetAlpha(float fAlpha);
    void Draw();

    // The sizes, largest first, that a side of that many pixels is cut into.
    static std::vector<unsigned int> CutSide(unsigned int uiPixels);

    const VeskString& GetName() const { return m_kName; }
    const Rect& GetRect() const { return m_kRect; }
    float GetX() const { return m_fPosX; }
    float GetY() const { return m_fPosY; }
    float GetAlpha() const { return m_fAlpha; }
    bool IsShown() const { return m_bShown; }
    SgCamera* GetCamera() const { return m_spCamera; }
    int GetColumns() const { return m_iColumns; }
    int GetRows() const { return m_iRows; }
    // Row 0 is the bottom of the picture.
    const Tile& GetTile(int iRow, int iColumn) const {
        return m_kTiles[static_cast<size_t>(iRow * m_iColumns + iColumn)];
    }
    void ClearOwner() { m_pkOwner = nullptr; }

private:
    void RotateCorner(float& rfX, float& rfY) const;

    CVeskSgScreenBitmapList* m_pkOwner;
    VeskString m_kName;
    std::vector<Tile> m_kTiles;
    int m_iColumns = 0;
    int m_iRows = 0;
    float m_fAlpha = 1.0f;
    SgPointer<SgCamera> m_spCamera;
    bool m_bShown = false;
    SgPointer<SgPixelData> m_spImage;
    Rect m_kRect;
    unsigned int m_uiImageWidth = 0;
    unsigned int m_uiImageHeight = 0;
    float m_fAngle = 0.0f;
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
    float m_fAspect = ASPECT;
};
