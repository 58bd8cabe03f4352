#pragma once

// Lays a text out in the quad a menu scene places for it: one textured quad per character of a
// bitmap font, inside the rectangle the placed quad spans (P3 its upper left corner, P3 to P2 the
// line direction, P3 to P0 the direction lines advance in). It aligns, wraps at spaces, breaks at
// its line-break character, clips to the rectangle, kerns, scales and displaces the text, colours
// its vertices and takes texts from the language table by id. Labels, text carousels, free text
// nodes and the race overlay's texts drive one each.
//
// Only what is marked is rebuilt: the glyph geometry (text dirty), the render properties
// (properties dirty) and, with reallocate, the vertex arrays themselves. A text of the same length
// as the last one is rewritten into the arrays it had, which keep their first triangle count.
#include <array>
#include <cstdint>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuObject.h"
#include "shell/CVeskSgFont.h"

class CVeskIniSection;
class SgAVObject;

class CVeskMenuTextGenerator : public CVeskMenuObject {
public:
    static const SgRuntimeType ms_RTTI;

    // 16-bit indices address at most 65,536 vertices: longer texts are laid out this far.
    static constexpr int MAX_CHARACTERS = 16383;
    static constexpr int MAX_LINES = 150;

    // What the generator lays out and how; a label or a text carousel copies its properties in
    // here and marks what it changed.
    struct Settings {
        int32_t m_iAlignment = 0;  // 0 left, 1 right, 2 centred, else where the last line ended
        bool m_bBilinear = true;
        float m_fCharSpacing = 0.0f;  // character heights
        float m_fLineSpacing = 0.0f;  // character heights
        bool m_bClip = false;
        SgColorA m_kColor = SgColorA(1.0f, 1.0f, 1.0f, 1.0f);
        char m_cLineBreak = '~';
        float m_fDisplacementX = 0.0f;  // character heights along the line
        float m_fDisplacementY = 0.0f;  // character heights along the advance
        bool m_bFixedBlending = true;
        bool m_bFixedColor = true;
        CVeskRCPtr<CVeskSgFont> m_spFont;
        int32_t m_iLines = 1;
        float m_fScale = 1.0f;
        VeskString m_kText;
        int32_t m_iTextID = -1;  // -1: the literal text
        bool m_bWordWrap = false;
    };

    explicit CVeskMenuTextGenerator(const VeskString& kName = VeskString());
    ~CVeskMenuTextGenerator() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }

    // The node's first SgTriShape child becomes the glyphs' geometry when it has exactly four
    // vertices; otherwise the generator has none. Marks everything.
    void BindGeometry(SgAVObject* pkNode);
    // Every key of the section, added with its default when missing. Marks text and properties.
    void ReadSettings(CVeskIniSection* pkSection);
    // Each marks the text when the value differs.
    void SetText(const VeskString& kText);
    void SetTextID(int32_t iTextId);
    void SetWordWrap(bool bWordWrap);
    // Rebuilds what is marked; true when the render properties were rebuilt. Without geometry or
    // font nothing is built and the marks stay.
    bool Generate();

    // The index at which the line starting at iStart ends.
    int FindLineEnd(const VeskString& kText, int iStart) const;
    // The layout width of kText[iStart, iEnd) at the current character height.
    float GetLineWidth(const VeskString& kText, int iStart, int iEnd) const;

    Settings& GetSettings() { return m_kSettings; }
    const Settings& GetSettings() const { return m_kSettings; }
    // Sets the named marks; clears none.
    void MarkDirty(bool bText, bool bProperties, bool bReallocate);
    bool IsTextDirty() const { return m_bTextDirty; }
    bool ArePropertiesDirty() const { return m_bPropertiesDirty; }
    bool IsReallocateSet() const { return m_bReallocate; }
    void ClearDirtyForTests() { m_bTextDirty = m_bPropertiesDirty = m_bReallocate = false; }

    // The literal text (the language text is looked up at generation).
    const VeskString& GetText() const { return m_kSettings.m_kText; }
    // The text the last generation laid out.
    const VeskString& GetShownText() const { return m_kShownText; }
    SgTriShape* GetGeometry() const { return m_spGeometry; }
    SgAVObject* GetNode() const { return m_spGeometry; }
    float GetBoxWidth() const { return m_fBoxWidth; }
    float GetBoxHeight() const { return m_fBoxHeight; }
    float GetCharHeight() const { return m_fCharHeight; }
    // The box's corners in the geometry's own frame, as the layout places lines in it: its origin,
    // then along the lines, then along the line advance, then both.
    std::array<SgPoint3, 4> GetBoxCorners() const {
        return {m_kOrigin, m_kOrigin + m_kLineDirection * m_fBoxWidth, m_kOrigin + m_kAdvanceDirection * m_fBoxHeight,
                m_kOrigin + m_kLineDirection * m_fBoxWidth + m_kAdvanceDirection * m_fBoxHeight};
    }
    const VeskString& GetName() const { return m_kName; }

private:
    struct Measure {
        const CVeskSgFont::Glyph* m_pkGlyph;
        float m_fAdvance;
        float m_fShift;
    };
    const CVeskSgFont::Glyph& GlyphOf(unsigned char ucCode) const;
    // Advance and kerning shift of the character at i of the text, after the one before it when
    // i > iStart.
    Measure MeasureAt(const VeskString& kText, int iStart, int i) const;
    void Layout();
    void RebuildProperties();

    Settings m_kSettings;
    bool m_bTextDirty = true;
    bool m_bPropertiesDirty = true;
    bool m_bReallocate = true;
    SgPoint3 m_kLineDirection = SgPoint3(0.0f, 0.0f, 0.0f);
    SgPoint3 m_kAdvanceDirection = SgPoint3(0.0f, 0.0f, 0.0f);
    SgPointer<SgTriShape> m_spGeometry;
    float m_fBoxHeight = 0.0f;
    float m_fBoxWidth = 0.0f;
    float m_fCharHeight = 0.0f;
    SgPoint3 m_kOrigin = SgPoint3(0.0f, 0.0f, 0.0f);
    VeskString m_kName;
    SgPointer<SgAlphaProperty> m_spKeptAlpha;
    SgPointer<SgMaterialProperty> m_spKeptMaterial;
    VeskString m_kShownText;
};
