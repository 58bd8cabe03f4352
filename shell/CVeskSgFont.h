#pragma once
// A bitmap font: one texture holding the glyphs of up to 256 character codes, described by a font
// INI file (texture name and size in texels, a texel rectangle per glyph, optional kerning, the
// character spacing). Fonts are shared by reference between the font manager, the texts laid out
// in them, the text windows and the menus' text controls; a loaded font never changes.
//
// Font file:
//   [GENERAL]   TEXTURE (image base name), NAME, XSpacing (float, default 0.0015),
//               TexXSize and TexYSize (texels, above 0)
//   [TEXCOORDS] COUNT (value unused) and glyph lines "code, left, top, right, bottom"
//   [KERNING]   optional lines "first, second, amount"
// The four render properties are made once per font and shared by every glyph polygon of every
// text in it, so a text adds geometry but no render state.
#include <memory>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;
class CVeskSgApplication;

class CVeskSgFont : public CVeskRC {
public:
    // Texture coordinates 0..1 of one character's rectangle.
    struct Glyph {
        float m_fLeft = 0.0f;
        float m_fTop = 0.0f;
        float m_fRight = 0.0f;
        float m_fBottom = 0.0f;
        unsigned char m_ucCode = 0;
        unsigned char m_ucDefined = 0;

        float GetWidth() const { return m_fRight - m_fLeft; }
        float GetHeight() const { return m_fBottom - m_fTop; }
    };

    static constexpr int GLYPH_COUNT = 256;
    static constexpr float DEFAULT_SPACING = 0.0015f;
    // A glyph of text size s is s x this many screen heights tall.
    static constexpr float SIZE_TO_HEIGHT = 0.0333f;
    // Widths keep the texel aspect on a 4:3 screen whose axes both run 0..1.
    static constexpr float ASPECT = 0.75f;

    explicit CVeskSgFont(const char* pcFileName);
    ~CVeskSgFont() override;

    // False without section GENERAL, without one of TEXTURE, NAME, TexXSize, TexYSize, or with a
    // texture size of 0 or less; on success the texture and the render properties are made.
    bool ReadGeneral(const CVeskIniFile& kFile, CVeskSgApplication* pkApp);
    // False without section TEXCOORDS or its COUNT.
    bool ReadTexCoords(const CVeskIniFile& kFile);
    // Always true; the kerning table exists only when the file has a KERNING section.
    bool ReadKerning(const CVeskIniFile& kFile);
    // The image is "<name>.VRF" in the bitmaps folder, else "<name>.TGA" there; a missing image
    // leaves the font untextured.
    void LoadTexture(const char* pcTextureName, CVeskSgApplication* pkApp);

    // Width and height in screen units of the character at the text size; (0, 0) for a code
    // without a glyph.
    void GetCharAdvance(unsigned char ucCode, float fSize, float& rfWidth, float& rfHeight) const;

    const VeskString& GetName() const { return m_kName; }
    const VeskString& GetFileName() const { return m_kFileName; }
    const VeskString& GetTextureName() const { return m_kTextureName; }
    const Glyph& GetGlyph(unsigned char ucCode) const { return m_akGlyphs[ucCode]; }
    // Null without a KERNING section; else 65,536 bytes indexed by first x 256 + second.
    const unsigned char* GetKerningTable() const { return m_pucKerning.get(); }
    float GetTexXSize() const { return m_fTexXSize; }
    float GetTexYSize() const { return m_fTexYSize; }
    float GetSpacing() const { return m_fSpacing; }
    float GetAspect() const { return m_fAspect; }

    SgTexturingProperty* GetTexturingProperty() const { return m_spTexturing; }
    SgZBufferProperty* GetZBufferProperty() const { return m_spZBuffer; }
    SgVertexColorProperty* GetVertexColorProperty() const { return m_spVertexColor; }
    SgAlphaProperty* GetAlphaProperty() const { return m_spAlpha; }

private:
    VeskString m_kName;
    VeskString m_kFileName;
    VeskString m_kTextureName;
    Glyph m_akGlyphs[GLYPH_COUNT];
    std::unique_ptr<unsigned char[]> m_pucKerning;
    float m_fTexXSize = 0.0f;
    float m_fTexYSize = 0.0f;
    SgPointer<SgTexturingProperty> m_spTexturing;
    SgPointer<SgZBufferProperty> m_spZBuffer;
    SgPointer<SgVertexColorProperty> m_spVertexColor;
    SgPointer<SgAlphaProperty> m_spAlpha;
    float m_fSpacing = DEFAULT_SPACING;
    float m_fAspect = ASPECT;
};

// Loads the font file of the ini data kind through the INI cache; null when the file is missing or
// incomplete. Nothing is remembered about a failure.
CVeskSgFont* LoadFont(const char* pcName, CVeskSgApplication* pkApp);
