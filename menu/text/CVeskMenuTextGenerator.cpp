/*
 * Builds the glyph mesh and render state of a menu text on a four-vertex quad from the scene.
 * BindGeometry turns the quad's corners into an origin, two unit directions and a box size, and
 * keeps the quad's own alpha and material. ReadSettings fills the settings from an INI section.
 * Generate runs Layout when the text is marked: Layout measures each line with FindLineEnd,
 * GetLineWidth and MeasureAt and writes one quad per drawn character. Generate runs
 * RebuildProperties when the properties are marked, which replaces the quad's property list. Every
 * measure reads m_fCharHeight, and only Layout sets it, so widths asked for before a layout use
 * the old height.
 */
#include "menu/text/CVeskMenuTextGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "shell/CVeskSgApplication.h"

constinit const SgRuntimeType CVeskMenuTextGenerator::ms_RTTI("CVeskMenuTextGenerator", &CVeskMenuObject::ms_RTTI);

namespace {

template <class T>
T* Alloc(int iCount) {
    // At least one element is allocated even for a count of zero or less.
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * static_cast<size_t>(std::max(iCount, 1))));
}

// A vector too short to point anywhere counts as none.
SgPoint3 Direction(const SgPoint3& kVector) {
    const float fLength = kVector.Length();
    return fLength < 1e-6f ? SgPoint3(0.0f, 0.0f, 0.0f) : kVector * (1.0f / fLength);
}

const VeskString& EntryOf(CVeskIniSection* pkSection, const char* pcKey, const char* pcDefault) {
    return *pkSection->GetOrAddStringEntry(pcKey, pcDefault);
}

// Item i of a list value in hundredths; the fallback for a missing item.
float ListItem(const VeskString& kEntry, int i, float fScale, float fMissing) {
    // With "CharSpacing" set to "50", item 0 gives 50 x 0.01 = 0.5 character heights, and the
    // absent item 1 gives its fallback of 0.
    return i < VeskIniEntryListCount(kEntry) ? static_cast<float>(VeskIniEntryListInt(kEntry, i)) * fScale : fMissing;
}

}  // namespace

CVeskMenuTextGenerator::CVeskMenuTextGenerator(const VeskString& kName) : m_kName(kName) {}

CVeskMenuTextGenerator::~CVeskMenuTextGenerator() = default;

void CVeskMenuTextGenerator::MarkDirty(bool bText, bool bProperties, bool bReallocate) {
    m_bTextDirty = m_bTextDirty || bText;
    m_bPropertiesDirty = m_bPropertiesDirty || bProperties;
    m_bReallocate = m_bReallocate || bReallocate;
}

void CVeskMenuTextGenerator::BindGeometry(SgAVObject* pkNode) {
    // These are cleared before the search, so any early return below leaves no geometry and no
    // kept properties, with every mark set for the next successful bind.
    m_spGeometry = nullptr;
    m_spKeptAlpha = nullptr;
    m_spKeptMaterial = nullptr;
    MarkDirty(true, true, true);
    SgNode* pkParent = SgDynamicCast<SgNode>(pkNode);
    SgTriShape* pkQuad = nullptr;
    // Only direct children are searched. The first SgTriShape found is taken even if it then fails
    // the four-vertex test, and a node that is not an SgNode yields none.
    for (unsigned int i = 0; pkParent && !pkQuad && i < pkParent->GetArrayCount(); ++i)
        pkQuad = SgDynamicCast<SgTriShape>(pkParent->GetAt(i));
    if (!pkQuad || !pkQuad->GetModelData() || pkQuad->GetModelData()->GetVertexCount() != 4) return;
    const SgPoint3* pkCorner = pkQuad->GetVertices();
    if (!pkCorner) return;
    // Example: P0 = (0,-20,0), P2 = (100,0,0), P3 = (0,0,0) give the line direction (1,0,0) with
    // width 100 and the advance direction (0,-1,0) with height 20, with the origin at P3.
    const SgPoint3 kAlong = pkCorner[2] - pkCorner[3];
    const SgPoint3 kDown = pkCorner[0] - pkCorner[3];
    m_kLineDirection = Direction(kAlong);
    m_kAdvanceDirection = Direction(kDown);
    m_fBoxWidth = kAlong.Length();
    m_fBoxHeight = kDown.Length();
    m_kOrigin = pkCorner[3];
    m_spGeometry = pkQuad;
    // The quad's own alpha and material are kept here because RebuildProperties detaches every
    // property and afterwards puts back at most these two.
    m_spKeptAlpha = static_cast<SgAlphaProperty*>(pkQuad->GetProperty(SgProperty::ALPHA));
    m_spKeptMaterial = static_cast<SgMaterialProperty*>(pkQuad->GetProperty(SgProperty::MATERIAL));
}

void CVeskMenuTextGenerator::ReadSettings(CVeskIniSection* pkSection) {
    // A null section changes nothing and sets no mark.
    if (!pkSection) return;
    Settings& s = m_kSettings;
    s.m_iAlignment = std::atoi(VeskIniEntryValue(EntryOf(pkSection, "Alignment", "0")).GetText());
    s.m_bBilinear = VeskIniEntryValue(EntryOf(pkSection, "Bilerp", "1")).ToBool();
    const VeskString& kSpacing = EntryOf(pkSection, "CharSpacing", "0,0");
    s.m_fCharSpacing = ListItem(kSpacing, 0, 0.01f, 0.0f);
    s.m_fLineSpacing = ListItem(kSpacing, 1, 0.01f, 0.0f);
    s.m_bClip = VeskIniEntryValue(EntryOf(pkSection, "Clip", "0")).ToBool();
    const VeskString& kColor = EntryOf(pkSection, "Color", "255,255,255,255");
    // Channels are bytes scaled to 0..1, and missing ones are full: "255,128" gives (1, 0.502, 1,
    // 1).
    constexpr float kByte = 1.0f / 255.0f;
    s.m_kColor = SgColorA(ListItem(kColor, 0, kByte, 1.0f), ListItem(kColor, 1, kByte, 1.0f),
                          ListItem(kColor, 2, kByte, 1.0f), ListItem(kColor, 3, kByte, 1.0f));
    // Only the first character of the CRLF value counts.
    s.m_cLineBreak = VeskIniEntryValue(EntryOf(pkSection, "CRLF", "~")).GetText()[0];
    const VeskString& kDisplacement = EntryOf(pkSection, "Displacement", "0,0");
    s.m_fDisplacementX = ListItem(kDisplacement, 0, 0.01f, 0.0f);
    s.m_fDisplacementY = ListItem(kDisplacement, 1, 0.01f, 0.0f);
    s.m_bFixedBlending = VeskIniEntryValue(EntryOf(pkSection, "FixedBlending", "1")).ToBool();
    s.m_bFixedColor = VeskIniEntryValue(EntryOf(pkSection, "FixedColor", "1")).ToBool();
    const VeskString kFont = VeskIniEntryValue(EntryOf(pkSection, "Font", "ArialSmall"));
    CVeskSgApplication* pkApplication = CVeskSgApplication::GetVeskApplication();
    // Without an application the font stays null, and Generate then builds nothing until a font is
    // set.
    s.m_spFont = pkApplication ? pkApplication->GetFont(kFont.GetText()) : nullptr;
    s.m_iLines = std::atoi(VeskIniEntryValue(EntryOf(pkSection, "Lines", "1")).GetText());
    // Scale is a percentage: "80" gives 0.8 of the height each line would otherwise have.
    s.m_fScale = static_cast<float>(std::atoi(VeskIniEntryValue(EntryOf(pkSection, "Scale", "100")).GetText())) * 0.01f;
    s.m_kText = VeskIniEntryValue(EntryOf(pkSection, "Text", "VeskMenuText2"));
    s.m_iTextID = std::atoi(VeskIniEntryValue(EntryOf(pkSection, "TextID", "-1")).GetText());
    s.m_bWordWrap = VeskIniEntryValue(EntryOf(pkSection, "WordWrap", "0")).ToBool();
    // Reallocation is not marked, so the next layout keeps the old arrays when they fit.
    MarkDirty(true, true, false);
}

void CVeskMenuTextGenerator::SetText(const VeskString& kText) {
    // An equal value sets no mark, so repeating the same text costs no layout; the property mark
    // is never set here.
    if (kText == m_kSettings.m_kText) return;
    m_kSettings.m_kText = kText;
    m_bTextDirty = true;
}

void CVeskMenuTextGenerator::SetTextID(int32_t iTextId) {
    if (iTextId == m_kSettings.m_iTextID) return;
    m_kSettings.m_iTextID = iTextId;
    m_bTextDirty = true;
}

void CVeskMenuTextGenerator::SetWordWrap(bool bWordWrap) {
    if (bWordWrap == m_kSettings.m_bWordWrap) return;
    m_kSettings.m_bWordWrap = bWordWrap;
    m_bTextDirty = true;
}

const CVeskSgFont::Glyph& CVeskMenuTextGenerator::GlyphOf(unsigned char ucCode) const {
    const CVeskSgFont& kFont = *m_kSettings.m_spFont;
    const CVeskSgFont::Glyph& kGlyph = kFont.GetGlyph(ucCode);
    // A code the font leaves undefined draws as the space glyph. The font must be set, and
    // Generate checks this before any measure.
    return kGlyph.m_ucDefined ? kGlyph : kFont.GetGlyph(' ');
}

// The font keeps texture rows growing downwards (m_fTop above m_fBottom): the glyph's height in
// texture units is m_fBottom - m_fTop, and the quad edge that lies further along the advance
// direction (lower on the screen) takes m_fBottom, so glyphs stand upright.
CVeskMenuTextGenerator::Measure CVeskMenuTextGenerator::MeasureAt(const VeskString& kText, int iStart, int i) const {
    const CVeskSgFont& kFont = *m_kSettings.m_spFont;
    const unsigned char ucCode = static_cast<unsigned char>(kText.GetText()[i]);
    const CVeskSgFont::Glyph& kGlyph = GlyphOf(ucCode);
    const float fWidth = kGlyph.m_fRight - kGlyph.m_fLeft;
    const float fHeight = kGlyph.m_fBottom - kGlyph.m_fTop;
    const float h = m_fCharHeight;
    Measure kMeasure{&kGlyph, 0.0f, 0.0f};
    // A glyph with no height measures zero and takes no room.
    if (!(fHeight > 0.0f)) return kMeasure;
    if (i == iStart) {
        // The first character of a line is not kerned; its advance is the glyph's texel aspect
        // times the character height. Example: a glyph 0.05 wide and 0.1 high on a 256 by 256
        // texture, at h = 20, advances 0.5 x 20 = 10.
        kMeasure.m_fAdvance = fWidth / fHeight * (kFont.GetTexXSize() / kFont.GetTexYSize()) * h;
        return kMeasure;
    }
    float fKerning = 0.0f;
    if (const unsigned char* pucKerning = kFont.GetKerningTable()) {
        const unsigned char ucPrevious = static_cast<unsigned char>(kText.GetText()[i - 1]);
        // Kerning bytes are indexed by the previous and current codes and count in texels, since
        // they are subtracted from the glyph's texel width.
        fKerning = static_cast<float>(pucKerning[ucPrevious * 256 + ucCode]);
    }
    const float fTexelHeight = fHeight * kFont.GetTexYSize();
    // With kerning 2, the glyph above advances (12.8 - 2) / 25.6 x 20 = 8.4375 and shifts 1.5625,
    // so its quad keeps the width 10 but overlaps the character before.
    kMeasure.m_fAdvance = (fWidth * kFont.GetTexXSize() - fKerning) / fTexelHeight * h;
    kMeasure.m_fShift = fKerning * h / fTexelHeight;
    return kMeasure;
}

float CVeskMenuTextGenerator::GetLineWidth(const VeskString& kText, int iStart, int iEnd) const {
    float fWidth = 0.0f;
    // Each character adds its advance and one spacing, the last character included: three
    // characters advancing 10 with spacing 0.1 at h = 20 give 3 x (10 + 2) = 36.
    for (int i = iStart; i < iEnd; ++i) fWidth += MeasureAt(kText, iStart, i).m_fAdvance + m_kSettings.m_fCharSpacing * m_fCharHeight;
    return fWidth;
}

int CVeskMenuTextGenerator::FindLineEnd(const VeskString& kText, int iStart) const {
    // Without word wrap, only the break character or the end of the text ends a line, whatever its
    // width.
    const int n = std::min(kText.GetLength(), MAX_CHARACTERS);
    const char* pcText = kText.GetText();
    int iBreak = -1;
    for (int i = iStart; i < n; ++i) {
        if (pcText[i] == m_kSettings.m_cLineBreak) {
            if (i == iStart) return i;
            // A break character past the box width falls back to the last space seen, and spaces
            // are remembered only under word wrap.
            if (GetLineWidth(kText, iStart, i) >= m_fBoxWidth && iBreak >= 0) return iBreak;
            return i;
        }
        if (m_kSettings.m_bWordWrap && pcText[i] == ' ') {
            // A space reached at or past the box width ends the line at the space before it, or at
            // itself when no earlier space was seen.
            if (GetLineWidth(kText, iStart, i) >= m_fBoxWidth) return iBreak >= 0 ? iBreak : i;
            iBreak = i;
        }
    }
    // A word is never split. In "AAA BBB CCC" with advances of 10 in a box 100 wide, the spaces at
    // 3 and 7 are remembered, and this end check at width 110 returns 7.
    if (m_kSettings.m_bWordWrap && iBreak >= 0 && GetLineWidth(kText, iStart, n) >= m_fBoxWidth) return iBreak;
    return n;
}

bool CVeskMenuTextGenerator::Generate() {
    // The layout needs the box, the measures need the font: without either the marks wait.
    if (!m_spGeometry || !m_kSettings.m_spFont.IsValid()) return false;
    if (m_bTextDirty) {
        m_bTextDirty = false;
        Layout();
    }
    // A layout on its own returns false; the result reports only property rebuilds.
    if (!m_bPropertiesDirty) return false;
    RebuildProperties();
    m_spGeometry->UpdateProperties();
    m_bPropertiesDirty = false;
    return true;
}

void CVeskMenuTextGenerator::Layout() {
    const Settings& s = m_kSettings;
    // Text ID -1 shows the literal text. Any other id is looked up in the language table, and
    // without a table the text is empty.
    if (s.m_iTextID == -1) {
        m_kShownText = s.m_kText;
    } else {
        const CVeskLanguage* pkLanguage = CVeskLanguage::GetInstance();
        m_kShownText = pkLanguage ? pkLanguage->GetText(s.m_iTextID) : VeskString();
    }
    const VeskString& kText = m_kShownText;
    const int n = std::min(kText.GetLength(), MAX_CHARACTERS);

    SgTriShapeData* pkData = m_spGeometry->GetTriShapeData();
    // The data built below holds 4 vertices per drawn quad, so the arrays are reused only when the
    // quads drawn last time number exactly the characters now shown.
    bool bNew = m_bReallocate || !pkData || pkData->GetVertexCount() != 4 * n;
    // Arrays rewritten in place must be there to be written.
    if (!bNew && n > 0 && (!pkData->GetVertices() || !pkData->GetTextures())) bNew = true;
    SgPoint3* pkPositions;
    SgPoint2* pkTextures;
    SgColorA* pkColors;
    // This stays null when the arrays are reused, because the old index list already places quad q
    // on vertices 4q to 4q+3, the same pattern written below.
    unsigned short* pusIndices = nullptr;
    int iRoom;
    if (bNew) {
        // Room is left for one quad more than there are characters, so an empty text still gets 4
        // vertices and 6 indices.
        iRoom = 4 * n + 4;
        pkPositions = Alloc<SgPoint3>(iRoom);
        pkTextures = Alloc<SgPoint2>(iRoom);
        // Without FixedColor no colour array is made; on reuse, colours are written only if the
        // old data has them.
        pkColors = s.m_bFixedColor ? Alloc<SgColorA>(iRoom) : nullptr;
        pusIndices = Alloc<unsigned short>(6 * n + 6);
        // Slots past the drawn quads are left pointing at vertex 0.
        for (int i = 0; i < 6 * n + 6; ++i) pusIndices[i] = 0;
        m_bReallocate = false;
    } else {
        iRoom = 4 * n;
        pkPositions = pkData->GetVertices();
        pkTextures = pkData->GetTextures();
        pkColors = pkData->GetColors();
    }
    // Every vertex is zeroed first, so slots past the last drawn quad collapse to a point with
    // zero colour.
    for (int i = 0; i < iRoom; ++i) {
        pkPositions[i] = SgPoint3(0.0f, 0.0f, 0.0f);
        pkTextures[i] = SgPoint2(0.0f, 0.0f);
        if (pkColors) pkColors[i] = SgColorA(0.0f, 0.0f, 0.0f, 0.0f);
    }

    const int iLines = std::clamp(s.m_iLines, 1, MAX_LINES);
    const float h = s.m_fScale * m_fBoxHeight / static_cast<float>(iLines);
    // This is set before the first FindLineEnd because every measure below reads it.
    m_fCharHeight = h;
    // Displacement "50,0" at h = 20 moves the whole text 10 along the line.
    const SgPoint3 kBase =
        m_kOrigin + m_kLineDirection * (s.m_fDisplacementX * h) + m_kAdvanceDirection * (s.m_fDisplacementY * h);
    float x = 0.0f;
    float y = 0.0f;
    int iStart = 0;
    int q = 0;
    // The loop runs at least once, so even an empty text moves y down by one line.
    do {
        const int iEnd = FindLineEnd(kText, iStart);
        // An end of 0 means the first line is empty (an empty text or a leading break character);
        // the layout skips to index 1 and only moves down a line.
        if (iEnd == 0) {
            iStart = 1;
        } else {
            const float fLineWidth = GetLineWidth(kText, iStart, iEnd);
            if (s.m_iAlignment == 0) x = 0.0f;
            else if (s.m_iAlignment == 1) x = m_fBoxWidth - fLineWidth;
            else if (s.m_iAlignment == 2) x = (m_fBoxWidth - fLineWidth) * 0.5f;
            for (int i = iStart; i < iEnd; ++i) {
                const Measure kMeasure = MeasureAt(kText, iStart, i);
                const float a = kMeasure.m_fAdvance;
                bool bDraw = true;
                if (s.m_bClip) {
                    if (x < 0.0f) bDraw = false;
                    else if (x + a > m_fBoxWidth) break;
                }
                if (bDraw) {
                    const CVeskSgFont::Glyph& g = *kMeasure.m_pkGlyph;
                    // The left edge moves back by the kerning shift, so the quad spans the glyph's
                    // full texel width while the pen moves on by only a.
                    const float fLeft = x - kMeasure.m_fShift;
                    const float fRight = x + a;
                    const SgPoint3 kNear = kBase + m_kAdvanceDirection * y;
                    const SgPoint3 kFar = kBase + m_kAdvanceDirection * (y + h);
                    const int v = 4 * q;
                    // Vertices follow the placed quad: 0 is far left, 1 far right, 2 near right
                    // and 3 near left, with 3 at the line's start on the near edge.
                    pkPositions[v + 0] = kFar + m_kLineDirection * fLeft;
                    pkPositions[v + 1] = kFar + m_kLineDirection * fRight;
                    pkPositions[v + 2] = kNear + m_kLineDirection * fRight;
                    pkPositions[v + 3] = kNear + m_kLineDirection * fLeft;
                    pkTextures[v + 0] = SgPoint2(g.m_fLeft, g.m_fBottom);
                    pkTextures[v + 1] = SgPoint2(g.m_fRight, g.m_fBottom);
                    pkTextures[v + 2] = SgPoint2(g.m_fRight, g.m_fTop);
                    pkTextures[v + 3] = SgPoint2(g.m_fLeft, g.m_fTop);
                    if (pkColors) {
                        for (int k = 0; k < 4; ++k) pkColors[v + k] = s.m_kColor;
                    }
                    if (pusIndices) {
                        const unsigned short usV = static_cast<unsigned short>(v);
                        // The quad is drawn as the two triangles (v, v+1, v+2) and (v, v+2, v+3).
                        const unsigned short ausQuad[6] = {usV, static_cast<unsigned short>(usV + 1),
                                                           static_cast<unsigned short>(usV + 2), usV,
                                                           static_cast<unsigned short>(usV + 2),
                                                           static_cast<unsigned short>(usV + 3)};
                        for (int k = 0; k < 6; ++k) pusIndices[6 * q + k] = ausQuad[k];
                    }
                    ++q;
                }
                // Skipped characters still move the pen, so the first drawn one stands where it
                // would without clipping.
                x += s.m_fCharSpacing * h + a;
            }
            // The break character or space that ended the line is skipped.
            iStart = iEnd + 1;
        }
        // LineSpacing "25" at h = 20 moves each line down by 1.25 x 20 = 25.
        y += (s.m_fLineSpacing + 1.0f) * h;
    } while ((!s.m_bClip || y + h <= m_fBoxHeight) && iStart < n);

    if (bNew) {
        // The new data counts only drawn quads, 4q vertices and 2q triangles, though its arrays
        // have room for n + 1 quads.
        SgPointer<SgTriShapeData> spData =
            new SgTriShapeData(static_cast<unsigned short>(4 * q), pkPositions, nullptr, pkColors, pkTextures,
                               static_cast<unsigned short>(2 * q), pusIndices);
        m_spGeometry->SetModelData(spData);
        pkData = spData;
    }
    // Indices are not marked as changed; only the reused path reaches here without new data, and
    // its index list is unchanged.
    pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS |
                          SgGeometryData::CHANGED_TEXTURES);
}

void CVeskMenuTextGenerator::RebuildProperties() {
    const Settings& s = m_kSettings;
    SgTriShape* pkQuad = m_spGeometry;
    std::vector<SgPointer<SgProperty>> kOld;
    const SgPropertyList& kList = pkQuad->GetPropertyList();
    // The properties are collected first and detached afterwards, so the list is not changed while
    // it is walked.
    for (SgPropertyList::Position kPos = kList.GetHeadPos(); kPos;) kOld.emplace_back(kList.GetNext(kPos));
    for (const SgPointer<SgProperty>& spOld : kOld) pkQuad->DetachProperty(spOld);
    // Of the quad's earlier properties, only the kept material comes back in every case; anything
    // else the scene set is dropped.
    if (m_spKeptMaterial) pkQuad->AttachProperty(m_spKeptMaterial);

    SgPointer<SgZBufferProperty> spDepth = new SgZBufferProperty;
    spDepth->SetZBufferTest(true);
    spDepth->SetZBufferWrite(true);
    spDepth->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    pkQuad->AttachProperty(spDepth);

    // Shared by every text of the font: its filter follows the text generated last.
    if (SgTexturingProperty* pkTexturing = s.m_spFont->GetTexturingProperty()) {
        pkTexturing->SetApplyMode(2);
        pkTexturing->SetBaseFilterMode(s.m_bBilinear ? SgTexturingProperty::FILTER_BILERP
                                                     : SgTexturingProperty::FILTER_NEAREST);
        pkQuad->AttachProperty(pkTexturing);
    }

    SgPointer<SgVertexColorProperty> spVertexColor = new SgVertexColorProperty;
    // With FixedColor, the vertex colours act as the emissive colour and lighting takes only
    // emissive; otherwise vertex colours are ignored.
    spVertexColor->SetSourceMode(s.m_bFixedColor ? SgVertexColorProperty::SOURCE_EMISSIVE
                                                 : SgVertexColorProperty::SOURCE_IGNORE);
    spVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkQuad->AttachProperty(spVertexColor);

    // Without FixedBlending, the quad's original alpha property is used when it had one; in every
    // other case a source-alpha blend is built.
    if (!s.m_bFixedBlending && m_spKeptAlpha) {
        pkQuad->AttachProperty(m_spKeptAlpha);
        return;
    }
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    // The test passes only alpha above 0, so fully transparent texels write no depth.
    spAlpha->SetAlphaTesting(true);
    spAlpha->SetTestMode(SgAlphaProperty::TEST_GREATER);
    spAlpha->SetTestRef(0);
    pkQuad->AttachProperty(spAlpha);
}
