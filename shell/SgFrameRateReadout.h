#pragma once
// The frames per second as three digits on three textured screen polygons, from eleven built-in
// 8 x 16 glyphs (the digits and a blank), so no font file is needed. Sampled once a frame; the
// rate counts 19 frame intervals over the time they took.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class SgCamera;

class SgFrameRateReadout : public CVeskObjectNoCopy {
public:
    static constexpr int kDigits = 3;
    static constexpr int kGlyphs = 11;
    static constexpr int kBlankGlyph = 10;
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 16;
    static constexpr int kRingSize = 20;

    SgFrameRateReadout() = default;
    ~SgFrameRateReadout();

    // Drops the polygons and properties; with textures, makes the glyphs and the polygons again.
    // Sampling restarts either way.
    void Build(bool bWithTextures);
    void Sample();
    void UpdateDigits();
    void AttachToCamera(SgCamera* pkCamera);
    void DetachFromCamera(SgCamera* pkCamera);

    void SetLayout(float fX, float fY, float fWidth, float fHeight, float fGap);
    void SetColor(float fR, float fG, float fB, float fA);
    // Sets the rate as a sample would, for those who show a rate measured elsewhere.
    void SetFramesPerSecond(int iFps) { m_iFramesPerSecond = iFps; }

    bool IsBuilt() const { return m_bBuilt; }
    int GetFramesPerSecond() const { return m_iFramesPerSecond; }
    // Polygon 0 shows the units, 1 the tens, 2 the hundreds.
    SgScreenPolygon* GetPolygon(int i) const { return m_aspPolygons[i]; }
    SgTexturingProperty* GetGlyph(int i) const { return m_aspGlyphs[i]; }
    // The glyph bitmap rows (bit j lights column j of row i).
    static const unsigned short* GetGlyphRows(int iGlyph);

private:
    void ReleaseObjects();

    SgPoint3 m_akVertices[kDigits][4];
    SgPointer<SgScreenPolygon> m_aspPolygons[kDigits];
    SgPointer<SgTexturingProperty> m_aspGlyphs[kGlyphs];
    SgPointer<SgAlphaProperty> m_spAlpha;
    SgPointer<SgVertexColorProperty> m_spVertexColor;
    SgPointer<SgZBufferProperty> m_spZBuffer;
    bool m_bBuilt = false;
    int m_iFramesPerSecond = 0;
    int m_iSamples = 0;
    bool m_bFirstSample = true;
    double m_dPreviousTime = 0.0;
    double m_adRing[kRingSize] = {};
    int m_iRingPos = 0;
    float m_fX = 0.9f;
    float m_fY = 0.935f;
    float m_fWidth = 0.025f;
    float m_fHeight = 0.05f;
    float m_fGap = 0.005f;
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
