#pragma once
// One string laid out in a bitmap font as one textured quad per character (spaces included),
// drawn through a private camera of its own. Positions and sizes are in screen units: x 0..1 from
// the left edge, y 0..1 from the bottom edge; quads grow up and to the right from their lower-left
// corner.
//
// Mode 0 puts screen polygons on the camera; mode 1 puts tri-strips into a private node that the
// camera looks at; any other mode builds no geometry. Quads are reused by index and rewritten in
// place, and a layout is skipped when neither the string nor a setting changed.
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgScreenRect.h"

class CVeskSgFontText : public CVeskRC {
public:
    enum : int { MODE_POLYGONS = 0, MODE_STRIPS = 1 };
    enum : int { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };
    // 0: neither clipping nor wrapping; 1: quads not wholly inside the clip rectangle are hidden;
    // 2: clipping and word wrap.
    enum : int { WRAP_NONE = 0, WRAP_CLIP = 1, WRAP_WORDS = 2 };

    struct Gaps {
        float m_fChar = 0.0f;
        float m_fLine = 0.0f;
    };
    using ClipRect = CVeskSgScreenRect;
    // Entry i belongs to character i of the text.
    struct GlyphEntry {
        SgPointer<SgScreenPolygon> m_spPolygon;
        SgPointer<SgTriStrips> m_spStrips;
        unsigned char m_ucVisible = 0;
    };

    explicit CVeskSgFontText(int iMode = MODE_POLYGONS);
    // The camera's scene reference goes first: in mode 1 the camera and the node hold each other.
    ~CVeskSgFontText() override;

    // Stores every setting, holds the font, makes the camera when there is none and lays the text
    // out.
    bool Setup(const char* pcText, CVeskSgFont* pkFont, float fX, float fY, int iAlignment, float fSize, float fR,
               float fG, float fB, float fA, float fFixedAdvance, const Gaps& kGaps, const ClipRect& kClip,
               int iWrapMode);
    // The private camera (and in mode 1 its node) drawing through the application's renderer.
    void CreateCamera();
    // False only without a camera. The same string with no setting changed in between is kept as
    // it is.
    bool Layout(const char* pcText);
    // Each lays the current text out again when a value differs.
    void SetPosition(float fX, float fY);
    void SetColor(float fR, float fG, float fB, float fA);
    // Draws through the camera while it exists and the text is shown.
    void Draw();

    // The start of the first line for the text (the alignment applied).
    void MeasureLine(const char* pcText, float& rfX, float& rfY) const;
    // The index of the last character of the line beginning at iStart with the cursor at fX.
    int FindLineEnd(const char* pcText, int iStart, float fX, float fClipRight) const;

    SgCamera* GetCamera() const { return m_spCamera; }
    SgNode* GetNode() const { return m_spNode; }
    CVeskSgFont* GetFont() const { return m_spFont.Get(); }
    const VeskString& GetText() const { return m_kText; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetSize() const { return m_fSize; }
    float GetLineHeight() const { return m_fLineHeight; }
    int GetMode() const { return m_iMode; }
    bool IsDirty() const { return m_bDirty; }
    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown) { m_bShown = bShown; }
    int GetId() const { return m_iId; }
    void SetId(int iId) { m_iId = iId; }
    int GetGlyphCount() const { return static_cast<int>(m_kGlyphs.size()); }
    const GlyphEntry& GetGlyph(int i) const { return m_kGlyphs[static_cast<size_t>(i)]; }

private:
    // The character's advance at this text's size.
    float Advance(unsigned char ucCode) const;
    // The width of a run of n characters as the alignment measures it.
    float AlignedWidth(const char* pcText, int iCount) const;
    void DetachGlyphs();
    void AttachGlyphs();
    void PlaceChar(int i, unsigned char ucCode, float fX, float fY);
    void UpdateGlyph(GlyphEntry& kEntry, const SgPoint3* pkVertex, const SgPoint2* pkTexture);
    void AddGlyph(const SgPoint3* pkVertex, const SgPoint2* pkTexture, bool bVisible);
    void UpdateNode();

    SgPointer<SgCamera> m_spCamera;
    SgPointer<SgNode> m_spNode;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fSize = 1.0f;
    VeskString m_kText;
    CVeskRCPtr<CVeskSgFont> m_spFont;
    int m_iAlignment = ALIGN_LEFT;
    float m_fFixedAdvance = 0.0f;
    Gaps m_kGaps;
    ClipRect m_kClip;
    int m_iWrapMode = WRAP_NONE;
    float m_fLineHeight = 20.0f;
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<GlyphEntry> m_kGlyphs;
    bool m_bDirty = true;
    bool m_bShown = true;
    int m_iId = 0;
    int m_iMode;
};
