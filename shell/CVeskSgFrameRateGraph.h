#pragma once
// A scrolling bar chart of the recent frame rate: one screen polygon on the main camera whose
// 64-pixel-wide picture gains a row of averaged rate every few frames, the older rows moving up.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskSgFrameRateGraph : public CVeskObjectNoCopy {
public:
    static constexpr unsigned int kColumns = 64;
    // Columns written per row; the last four stay as they are.
    static constexpr int kBarColumns = 60;
    static constexpr unsigned int kBarColor = 0x800000FF;
    static constexpr unsigned int kBackColor = 0x80FFFFFF;
    static constexpr unsigned int kMarkerColor = 0xFFFFFFFF;

    explicit CVeskSgFrameRateGraph(SgCamera* pkCamera) : m_spCamera(pkCamera) {}
    ~CVeskSgFrameRateGraph() { Release(); }

    // Builds once: the picture, its texture and the polygon over the rectangle, attached to the
    // camera.
    void Build(float fLeft, float fRight, float fY1, float fY0, float fSamplesPerRow, int iRows, int iMarkerColumn);
    // Adds the rate; after more than the samples per row, writes their average as a new row.
    void Update(int iFrameRate);
    void Release();

    bool IsBuilt() const { return m_bBuilt; }
    SgPixelData* GetPixelData() const { return m_spPixels; }
    SgScreenPolygon* GetPolygon() const { return m_spPolygon; }
    SgSourceTexture* GetTexture() const { return m_spTexture; }
    int GetRows() const { return m_iRows; }
    // The pixel word (red in the low byte) at a row and column.
    unsigned int GetPixelWord(int iRow, int iColumn) const;

private:
    bool m_bBuilt = false;
    bool m_bAttach = true;
    SgPointer<SgCamera> m_spCamera;
    SgPointer<SgSourceTexture> m_spTexture;
    SgPointer<SgPixelData> m_spPixels;
    SgPointer<SgScreenPolygon> m_spPolygon;
    int m_iSum = 0;
    int m_iCount = 0;
    int m_iSamplesPerRow = 0;
    int m_iRows = 0;
    float m_fStartTime = 0.0f;
    int m_iMarker = 0;
};
