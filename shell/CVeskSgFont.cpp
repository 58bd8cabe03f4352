/*
 * Reads a font INI into a 256-entry glyph table of texture coordinates and an optional 256 x 256
 * kerning table, then builds the texture and the four shared render properties. LoadFont opens the
 * file through the INI cache and runs ReadGeneral, ReadTexCoords and ReadKerning in that order;
 * the order matters because the texture coordinates are divided by the texel sizes that
 * ReadGeneral sets. Any failure disposes of the partly read font.
 */
#include "shell/CVeskSgFont.h"

#include <cstdlib>
#include <cstring>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "shell/CVeskSgApplication.h"

namespace {

constexpr int kKerningBytes = 256 * 256;

// The value of a key that must be present; false when it is not.
bool RequiredValue(const CVeskIniSection& kSection, const char* pcKey, VeskString& kValue) {
    const VeskString* pkEntry = kSection.FindEntry(pcKey);
    if (!pkEntry) return false;
    kValue = VeskIniEntryValue(*pkEntry);
    return true;
}

}  // namespace

CVeskSgFont::CVeskSgFont(const char* pcFileName) : m_kFileName(pcFileName ? pcFileName : "") {}

CVeskSgFont::~CVeskSgFont() = default;

bool CVeskSgFont::ReadGeneral(const CVeskIniFile& kFile, CVeskSgApplication* pkApp) {
    const CVeskIniSection* pkSection = kFile.FindSection("GENERAL");
    if (!pkSection) return false;
    VeskString kTexture;
    VeskString kName;
    VeskString kTexX;
    VeskString kTexY;
    if (!RequiredValue(*pkSection, "TEXTURE", kTexture) || !RequiredValue(*pkSection, "NAME", kName) ||
        !RequiredValue(*pkSection, "TexXSize", kTexX) || !RequiredValue(*pkSection, "TexYSize", kTexY)) {
        return false;
    }
    // A non-numeric size reads as 0 and is rejected below.
    const int iTexX = atoi(kTexX.GetText());
    const int iTexY = atoi(kTexY.GetText());
    // Every texture coordinate is divided by these sizes.
    if (iTexX <= 0 || iTexY <= 0) return false;
    m_kTextureName = kTexture;
    m_kName = kName;
    const VeskString* pkSpacing = pkSection->FindEntry("XSpacing");
    m_fSpacing = pkSpacing ? static_cast<float>(atof(VeskIniEntryValue(*pkSpacing).GetText())) : DEFAULT_SPACING;
    m_fTexXSize = static_cast<float>(iTexX);
    m_fTexYSize = static_cast<float>(iTexY);
    // Loading runs even with a null application, which leaves the font untextured but still builds
    // its render properties.
    LoadTexture(m_kTextureName.GetText(), pkApp);
    return true;
}

bool CVeskSgFont::ReadTexCoords(const CVeskIniFile& kFile) {
    const CVeskIniSection* pkSection = kFile.FindSection("TEXCOORDS");
    if (!pkSection || !pkSection->FindEntry("COUNT")) return false;
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        const VeskString& kEntry = *pkSection->GetEntry(i);
        // COUNT may stand anywhere in the section; only its value is meaningless.
        if (VeskIniEntryKeyEquals(kEntry, "COUNT")) continue;
        // The list fields are 0 code, 1 left, 2 top, 3 right and 4 bottom, all in texels.
        const int iTop = VeskIniEntryListInt(kEntry, 2);
        const int iBottom = VeskIniEntryListInt(kEntry, 4);
        // The advance divides by the glyph's height: a flat line leaves the cell undefined.
        if (iTop == iBottom) continue;
        // The code is masked to 0..255, so a later line for the same code overwrites an earlier
        // one.
        const unsigned char ucCode = static_cast<unsigned char>(VeskIniEntryListInt(kEntry, 0) & 0xFF);
        Glyph& kGlyph = m_akGlyphs[ucCode];
        // Adding half a texel samples texel centres. Example: a left edge of 10 on a 256-texel
        // texture gives 10.5 / 256 = 0.041.
        kGlyph.m_fLeft = (static_cast<float>(VeskIniEntryListInt(kEntry, 1)) + 0.5f) / m_fTexXSize;
        kGlyph.m_fTop = (static_cast<float>(iTop) + 0.5f) / m_fTexYSize;
        kGlyph.m_fRight = (static_cast<float>(VeskIniEntryListInt(kEntry, 3)) + 0.5f) / m_fTexXSize;
        kGlyph.m_fBottom = (static_cast<float>(iBottom) + 0.5f) / m_fTexYSize;
        kGlyph.m_ucCode = ucCode;
        kGlyph.m_ucDefined = 1;
    }
    return true;
}

bool CVeskSgFont::ReadKerning(const CVeskIniFile& kFile) {
    const CVeskIniSection* pkSection = kFile.FindSection("KERNING");
    if (!pkSection) return true;
    // make_unique of an array value-initializes it, so any pair without a line kerns by 0.
    m_pucKerning = std::make_unique<unsigned char[]>(kKerningBytes);
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        const VeskString& kEntry = *pkSection->GetEntry(i);
        const int iFirst = VeskIniEntryListInt(kEntry, 0) & 0xFF;
        const int iSecond = VeskIniEntryListInt(kEntry, 1) & 0xFF;
        // Amounts are masked to a byte, so -1 is stored as 255; a repeated pair keeps its last
        // line.
        m_pucKerning[static_cast<size_t>(iFirst * 256 + iSecond)] =
            static_cast<unsigned char>(VeskIniEntryListInt(kEntry, 2) & 0xFF);
    }
    return true;
}

void CVeskSgFont::LoadTexture(const char* pcTextureName, CVeskSgApplication* pkApp) {
    SgPointer<SgSourceTexture> spTexture;
    if (pkApp) {
        const VeskString kBase(pcTextureName ? pcTextureName : "");
        VeskString kPath = pkApp->ResolveDataPath("bitmaps", (kBase + ".VRF").GetText());
        // A nonzero SgFileAccess result for the VRF path switches to the TGA path, which is then
        // used even if it is missing too.
        if (SgFileAccess(kPath.GetText()) != 0) kPath = pkApp->ResolveDataPath("bitmaps", (kBase + ".TGA").GetText());
        spTexture = SgSourceTexture::CreateFromFile(kPath.GetText(), SgTexture::GetDefaultLoadOptions());
    }

    m_spTexturing = new SgTexturingProperty;
    m_spTexturing->SetApplyMode(2);
    m_spTexturing->SetBaseTexture(spTexture);
    m_spTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_NEAREST);

    m_spZBuffer = new SgZBufferProperty;
    // With depth testing off, glyphs draw over whatever is already on screen.
    m_spZBuffer->SetZBufferTest(false);
    m_spZBuffer->SetZBufferWrite(true);

    m_spVertexColor = new SgVertexColorProperty;
    m_spVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    m_spVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);

    m_spAlpha = new SgAlphaProperty;
    m_spAlpha->SetAlphaBlending(true);
    m_spAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    m_spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    // Testing alpha greater than 0 drops fully transparent texels, so they leave the depth buffer
    // alone.
    m_spAlpha->SetAlphaTesting(true);
    m_spAlpha->SetTestMode(SgAlphaProperty::TEST_GREATER);
    m_spAlpha->SetTestRef(0);
}

void CVeskSgFont::GetCharAdvance(unsigned char ucCode, float fSize, float& rfWidth, float& rfHeight) const {
    const Glyph& kGlyph = m_akGlyphs[ucCode];
    if (!kGlyph.m_ucDefined) {
        rfWidth = 0.0f;
        rfHeight = 0.0f;
        return;
    }
    // Example: size 1 and a glyph of 8 x 16 texels on a 256 x 256 texture give a height of 0.0333
    // and a width of 0.5 x 1 x 0.75 x 0.0333 = 0.0125. The half-texel offsets cancel in the
    // differences.
    rfHeight = fSize * SIZE_TO_HEIGHT;
    rfWidth = (kGlyph.GetWidth() / kGlyph.GetHeight()) * (m_fTexXSize / m_fTexYSize) * m_fAspect * rfHeight;
}

CVeskSgFont* LoadFont(const char* pcName, CVeskSgApplication* pkApp) {
    if (!pcName || !pkApp) return nullptr;
    // Kinds compare ignoring case, so "Ini" resolves to the ini folder under data.
    const VeskString kPath = pkApp->ResolveDataPath("Ini", pcName);
    CVeskRCPtr<CVeskIniFile> spFile;
    CVeskIniFileSystem::OpenRef(spFile, kPath.GetText());
    if (!spFile.Get()) return nullptr;
    // The font keeps the file name as given, not the resolved path.
    CVeskSgFont* pkFont = new CVeskSgFont(pcName);
    if (!pkFont->ReadGeneral(*spFile, pkApp) || !pkFont->ReadTexCoords(*spFile) || !pkFont->ReadKerning(*spFile)) {
        CVeskSgFont::DeleteThis(pkFont);
        return nullptr;
    }
    return pkFont;
}
