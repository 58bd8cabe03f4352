/*
 * Lays out one string as one quad per character and keeps those quads on a private camera. Setup
 * stores every setting, creates the camera on first use and calls Layout. Layout detaches all
 * quads, places the first line with MeasureLine, splits lines with FindLineEnd and hands each
 * character to PlaceChar. PlaceChar rewrites the existing entry at that index or appends a new
 * one, and AttachGlyphs then puts back only the visible quads. SetPosition and SetColor mark the
 * text dirty and lay the stored string out again; Draw only renders the camera.
 */
#include "shell/CVeskSgFontText.h"

#include <algorithm>
#include <cstring>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "shell/SgApplication.h"

namespace {

// Raw memory for uiCount elements from VeskMem, with no constructors run; the strips built in
// AddGlyph are given these arrays.
template <class T>
T* AllocTextArray(unsigned int uiCount) {
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}

// Strip order of the quad's corners 0, 1, 2, 3.
constexpr int kStripOrder[4] = {0, 1, 3, 2};

}  // namespace

CVeskSgFontText::CVeskSgFontText(int iMode) : m_iMode(iMode) {}

CVeskSgFontText::~CVeskSgFontText() {
    if (m_spCamera) m_spCamera->SetScene(nullptr);
    m_kGlyphs.clear();
    m_spFont.Release();
    m_spNode = nullptr;
    m_spCamera = nullptr;
}

bool CVeskSgFontText::Setup(const char* pcText, CVeskSgFont* pkFont, float fX, float fY, int iAlignment, float fSize,
                            float fR, float fG, float fB, float fA, float fFixedAdvance, const Gaps& kGaps,
                            const ClipRect& kClip, int iWrapMode) {
    m_fX = fX;
    m_fY = fY;
    m_iAlignment = iAlignment;
    m_fSize = fSize;
    m_afColor[0] = fR;
    m_afColor[1] = fG;
    m_afColor[2] = fB;
    m_afColor[3] = fA;
    m_fFixedAdvance = fFixedAdvance;
    m_kGaps = kGaps;
    m_kClip = kClip;
    m_iWrapMode = iWrapMode;
    m_spFont = pkFont;
    m_bDirty = true;
    // The camera, and with it the setup for the mode, is made only once; later calls reuse it. The
    // dirty flag set above makes the layout run even when the string is unchanged.
    if (!m_spCamera) CreateCamera();
    return Layout(pcText);
}

void CVeskSgFontText::CreateCamera() {
    m_spNode = new SgNode;
    m_spCamera = new SgCamera;
    const SgApplication* pkApp = SgApplication::GetCurrent();
    m_spCamera->SetRenderer(pkApp ? pkApp->GetRenderer() : nullptr);
    if (m_iMode == MODE_STRIPS) {
        m_spNode->AttachChild(m_spCamera);
        m_spCamera->SetScene(m_spNode);
        SgMatrix3 kRotation;
        kRotation.SetCols(SgPoint3(0.0f, 0.0f, 1.0f), SgPoint3(0.0f, -1.0f, 0.0f), SgPoint3(-1.0f, 0.0f, 0.0f));
        m_spCamera->SetRotate(kRotation);
        m_spCamera->SetTranslate(SgPoint3(0.5f, 0.5f, -1.0f));
        const float fFar = 10.0f;
        // The near plane is the largest of 0.1, 10 / 10000 = 0.001 and 0.1, which is 0.1; in the
        // other branch it is the largest of 1, 0.5 and 0.1, which is 1.
        m_spCamera->SetFrustum(SgFrustum(0.5f, -0.5f, -0.5f, 0.5f, std::max({0.1f, fFar / 10000.0f, 0.1f}), fFar));
        m_spCamera->InvalidateScreenPolygons();
        m_spNode->Update(0.0f, true);
    } else {
        const float fFar = 5000.0f;
        const float fEdge = 0.364983f;
        m_spCamera->SetFrustum(SgFrustum(-fEdge, fEdge, fEdge, -fEdge, std::max({1.0f, fFar / 10000.0f, 0.1f}), fFar));
        m_spCamera->InvalidateScreenPolygons();
    }
}

float CVeskSgFontText::Advance(unsigned char ucCode) const {
    // A nonzero fixed advance replaces the font's width, the character gap and the spacing.
    // Without a font, only the gap remains.
    if (m_fFixedAdvance != 0.0f) return m_fFixedAdvance;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    if (m_spFont.Get()) m_spFont->GetCharAdvance(ucCode, m_fSize, fWidth, fHeight);
    const float fSpacing = m_spFont.Get() ? m_spFont->GetSpacing() : 0.0f;
    return fWidth + m_kGaps.m_fChar + fSpacing;
}

float CVeskSgFontText::AlignedWidth(const char* pcText, int iCount) const {
    if (m_fFixedAdvance != 0.0f) return static_cast<float>(iCount) * m_fFixedAdvance;
    float fWidth = 0.0f;
    const float fSpacing = m_spFont.Get() ? m_spFont->GetSpacing() : 0.0f;
    for (int i = 0; i < iCount; ++i) {
        float fW = 0.0f;
        float fH = 0.0f;
        if (m_spFont.Get()) m_spFont->GetCharAdvance(static_cast<unsigned char>(pcText[i]), m_fSize, fW, fH);
        fWidth += fW + fSpacing;
    }
    // The character gap is counted between characters, n - 1 times, unlike Advance, which adds it
    // after each one. Three glyphs of width 0.02 with spacing 0.001 and gap 0.005 give 3 * 0.021 +
    // 2 * 0.005 = 0.073.
    if (m_kGaps.m_fChar != 0.0f) fWidth += static_cast<float>(iCount - 1) * m_kGaps.m_fChar;
    return fWidth;
}

void CVeskSgFontText::MeasureLine(const char* pcText, float& rfX, float& rfY) const {
    // The start is the position offset by the clip rectangle's left and bottom edges; left
    // alignment keeps it as it is.
    const float fX0 = m_fX + m_kClip.m_fLeft;
    const float fY0 = m_fY + m_kClip.m_fBottom;
    rfX = fX0;
    rfY = fY0;
    if (m_iAlignment != ALIGN_RIGHT && m_iAlignment != ALIGN_CENTER) return;
    const int iCount = static_cast<int>(strlen(pcText));
    // The whole string is measured, so with word wrap the first line is shifted by the width of
    // all of the text.
    const float fWidth = AlignedWidth(pcText, iCount);
    if (m_iAlignment == ALIGN_RIGHT) {
        rfX = fX0 - fWidth;
        return;
    }
    float fTallest = 0.0f;
    for (int i = 0; i < iCount; ++i) {
        float fW = 0.0f;
        float fH = 0.0f;
        if (m_spFont.Get()) m_spFont->GetCharAdvance(static_cast<unsigned char>(pcText[i]), m_fSize, fW, fH);
        fTallest = std::max(fTallest, fH);
    }
    // Centering moves left by half the width and up by half the height of the tallest glyph in the
    // string.
    rfX = fX0 - fWidth * 0.5f;
    rfY = fY0 + fTallest * 0.5f;
}

int CVeskSgFontText::FindLineEnd(const char* pcText, int iStart, float fX, float fClipRight) const {
    // Without word wrap every remaining character belongs to this line, so the last index of the
    // string is returned.
    const int iLast = static_cast<int>(strlen(pcText)) - 1;
    if (m_iWrapMode != WRAP_WORDS) return iLast;
    const float fAvailable = fClipRight - fX;
    const float fSpacing = m_spFont.Get() ? m_spFont->GetSpacing() : 0.0f;
    int iResult = iLast;
    float fGlyphs = 0.0f;
    for (int i = iStart; i <= iLast; ++i) {
        float fW = 0.0f;
        float fH = 0.0f;
        if (m_spFont.Get()) m_spFont->GetCharAdvance(static_cast<unsigned char>(pcText[i]), m_fSize, fW, fH);
        fGlyphs += fW + fSpacing;
        // Only a space or the final character ends a candidate line; the width is then tested for
        // every character from iStart up to and including it.
        if (pcText[i] != ' ' && i != iLast) continue;
        const float fCount = static_cast<float>(i - iStart + 1);
        // The font spacing counts twice per character here, as the game's wrapping has it.
        const float fWidth = m_fFixedAdvance != 0.0f ? fCount * m_fFixedAdvance
                                                     : fGlyphs + fCount * m_kGaps.m_fChar + fCount * fSpacing;
        // The first candidate that reaches the available width stops the scan, and the last
        // candidate that fitted is returned. With a fixed advance of 0.02 and 0.1 available, "ab
        // cd ef" fits through index 2 (0.06) but not index 5 (0.12), so the line is "ab ". When
        // not even the first candidate fits, iResult is still the last index and the rest of the
        // string goes on this line.
        if (fWidth >= fAvailable) break;
        iResult = i;
    }
    return iResult;
}

bool CVeskSgFontText::Layout(const char* pcText) {
    if (!m_spCamera) return false;
    const char* pcString = pcText ? pcText : "";
    if (!m_bDirty && m_kText == pcString) return true;

    // Every quad comes off the camera or node before any is rewritten.
    DetachGlyphs();
    const int iLength = static_cast<int>(strlen(pcString));
    // Entries beyond the new length are dropped. Missing ones are appended by PlaceChar:
    // characters are placed in index order, so each new index equals the vector's size.
    if (static_cast<int>(m_kGlyphs.size()) > iLength) m_kGlyphs.resize(static_cast<size_t>(iLength));

    if (iLength > 0) {
        float fX = 0.0f;
        float fY = 0.0f;
        MeasureLine(pcString, fX, fY);
        // Lines step down by the font height at this size plus the line gap.
        m_fLineHeight = m_fSize * CVeskSgFont::SIZE_TO_HEIGHT + m_kGaps.m_fLine;
        int i = 0;
        for (;;) {
            // Each pass places at least one character, because FindLineEnd never returns an index
            // before i, so the loop ends.
            const int iLast = FindLineEnd(pcString, i, fX, m_kClip.m_fRight);
            for (; i <= iLast; ++i) {
                const unsigned char ucCode = static_cast<unsigned char>(pcString[i]);
                PlaceChar(i, ucCode, fX, fY);
                fX += Advance(ucCode);
            }
            fY -= m_fLineHeight;
            // Lines after the first start at the clip's left edge, without m_fX or the alignment.
            fX = m_kClip.m_fLeft;
            if (iLast >= iLength - 1) break;
        }
    }
    AttachGlyphs();
    m_kText = pcString;
    // An empty string leaves no entries and no attached quads, and is still stored as the current
    // text.
    m_bDirty = false;
    return true;
}

void CVeskSgFontText::PlaceChar(int i, unsigned char ucCode, float fX, float fY) {
    float fW = 0.0f;
    float fH = 0.0f;
    CVeskSgFont::Glyph kGlyph;
    if (m_spFont.Get()) {
        m_spFont->GetCharAdvance(ucCode, m_fSize, fW, fH);
        kGlyph = m_spFont->GetGlyph(ucCode);
    }
    // Corners go lower left, lower right, upper right, upper left. With no font the quad has zero
    // size and a default glyph.
    const SgPoint3 akVertex[4] = {SgPoint3(fX, fY, 0.0f), SgPoint3(fX + fW, fY, 0.0f), SgPoint3(fX + fW, fY + fH, 0.0f),
                                  SgPoint3(fX, fY + fH, 0.0f)};
    const SgPoint2 akTexture[4] = {SgPoint2(kGlyph.m_fLeft, kGlyph.m_fBottom), SgPoint2(kGlyph.m_fRight, kGlyph.m_fBottom),
                                   SgPoint2(kGlyph.m_fRight, kGlyph.m_fTop), SgPoint2(kGlyph.m_fLeft, kGlyph.m_fTop)};
    bool bVisible = true;
    // In both clipping modes a quad is shown only when it lies wholly inside the clip rectangle,
    // so a character crossing any edge is hidden entirely. With no clipping every quad is shown.
    if (m_iWrapMode == WRAP_CLIP || m_iWrapMode == WRAP_WORDS) {
        bVisible = fX >= m_kClip.m_fLeft && fX + fW <= m_kClip.m_fRight && fY >= m_kClip.m_fBottom &&
                   fY + fH <= m_kClip.m_fTop;
    }
    // The entry at this index is rewritten in place; otherwise this character is the next one to
    // append.
    if (static_cast<size_t>(i) < m_kGlyphs.size()) {
        GlyphEntry& kEntry = m_kGlyphs[static_cast<size_t>(i)];
        UpdateGlyph(kEntry, akVertex, akTexture);
        kEntry.m_ucVisible = bVisible ? 1 : 0;
    } else {
        AddGlyph(akVertex, akTexture, bVisible);
    }
}

void CVeskSgFontText::UpdateGlyph(GlyphEntry& kEntry, const SgPoint3* pkVertex, const SgPoint2* pkTexture) {
    const SgColorA kColor(m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]);
    // Geometry of the other mode, or no geometry, is left alone; the caller sets the visibility
    // flag.
    if (m_iMode == MODE_POLYGONS && kEntry.m_spPolygon) {
        SgScreenPolygon* pkPolygon = kEntry.m_spPolygon;
        for (int v = 0; v < 4; ++v) {
            pkPolygon->GetVertices()[v] = pkVertex[v];
            pkPolygon->GetTextures()[v] = pkTexture[v];
            pkPolygon->GetColors()[v] = kColor;
        }
        pkPolygon->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS | SgScreenPolygon::CHANGED_COLORS);
    } else if (m_iMode == MODE_STRIPS && kEntry.m_spStrips) {
        SgGeometryData* pkData = kEntry.m_spStrips->GetModelData();
        for (int v = 0; v < 4; ++v) {
            // Strips take the corners in kStripOrder: lower left, lower right, upper left, upper
            // right.
            pkData->GetVertices()[v] = pkVertex[kStripOrder[v]];
            pkData->GetTextures()[v] = pkTexture[kStripOrder[v]];
            pkData->GetColors()[v] = kColor;
        }
        pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS |
                              SgGeometryData::CHANGED_TEXTURES);
    }
}

void CVeskSgFontText::AddGlyph(const SgPoint3* pkVertex, const SgPoint2* pkTexture, bool bVisible) {
    const SgColorA kColor(m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]);
    GlyphEntry kEntry;
    kEntry.m_ucVisible = bVisible ? 1 : 0;
    CVeskSgFont* pkFont = m_spFont.Get();
    if (m_iMode == MODE_POLYGONS) {
        const SgColorA akColor[4] = {kColor, kColor, kColor, kColor};
        kEntry.m_spPolygon = new SgScreenPolygon(4, pkVertex, pkTexture, akColor);
        // The font's texturing, z-buffer, vertex color and alpha properties go onto the new
        // geometry only when a font is held; without one the quad carries none of them.
        if (pkFont) {
            SgPropertyState* pkState = kEntry.m_spPolygon->GetPropertyState();
            pkState->SetProperty(pkFont->GetTexturingProperty());
            pkState->SetProperty(pkFont->GetZBufferProperty());
            pkState->SetProperty(pkFont->GetVertexColorProperty());
            pkState->SetProperty(pkFont->GetAlphaProperty());
        }
    } else if (m_iMode == MODE_STRIPS) {
        SgPoint3* pkVertices = AllocTextArray<SgPoint3>(4);
        SgColorA* pkColors = AllocTextArray<SgColorA>(4);
        SgPoint2* pkTextures = AllocTextArray<SgPoint2>(4);
        unsigned short* pusLengths = AllocTextArray<unsigned short>(1);
        unsigned short* pusList = AllocTextArray<unsigned short>(4);
        for (int v = 0; v < 4; ++v) {
            pkVertices[v] = pkVertex[kStripOrder[v]];
            pkTextures[v] = pkTexture[kStripOrder[v]];
            pkColors[v] = kColor;
            pusList[v] = static_cast<unsigned short>(v);
        }
        pusLengths[0] = 4;
        kEntry.m_spStrips = new SgTriStrips(4, pkVertices, nullptr, pkColors, pkTextures, 2, 1, pusLengths, pusList);
        if (pkFont) {
            kEntry.m_spStrips->AttachProperty(pkFont->GetTexturingProperty());
            kEntry.m_spStrips->AttachProperty(pkFont->GetZBufferProperty());
            kEntry.m_spStrips->AttachProperty(pkFont->GetVertexColorProperty());
            kEntry.m_spStrips->AttachProperty(pkFont->GetAlphaProperty());
        }
    }
    // An entry is appended in every mode, even with no geometry, so entry i stays with character
    // i.
    m_kGlyphs.push_back(kEntry);
}

void CVeskSgFontText::UpdateNode() {
    m_spNode->Update(0.0f, true);
    m_spNode->UpdateProperties();
    m_spNode->UpdateEffects();
}

void CVeskSgFontText::DetachGlyphs() {
    if (m_iMode == MODE_POLYGONS) {
        for (GlyphEntry& kEntry : m_kGlyphs) m_spCamera->DetachScreenPolygon(kEntry.m_spPolygon);
    } else if (m_iMode == MODE_STRIPS && m_spNode) {
        for (GlyphEntry& kEntry : m_kGlyphs) {
            if (kEntry.m_spStrips) m_spNode->DetachChild(kEntry.m_spStrips);
        }
        UpdateNode();
    }
}

void CVeskSgFontText::AttachGlyphs() {
    if (m_iMode == MODE_POLYGONS) {
        for (GlyphEntry& kEntry : m_kGlyphs) {
            if (!kEntry.m_ucVisible || !kEntry.m_spPolygon) continue;
            // Detached slots are refilled, so a text laid out every frame keeps the camera's array
            // at its own length.
            m_spCamera->AttachScreenPolygonFirstEmpty(kEntry.m_spPolygon);
            kEntry.m_spPolygon->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS);
        }
    } else if (m_iMode == MODE_STRIPS && m_spNode) {
        for (GlyphEntry& kEntry : m_kGlyphs) {
            if (kEntry.m_ucVisible && kEntry.m_spStrips) m_spNode->AttachChild(kEntry.m_spStrips, true);
        }
        UpdateNode();
    }
}

void CVeskSgFontText::SetPosition(float fX, float fY) {
    // Equal values return at once. Otherwise the dirty flag is needed, because Layout skips an
    // unchanged string on a clean text.
    if (fX == m_fX && fY == m_fY) return;
    m_fX = fX;
    m_fY = fY;
    m_bDirty = true;
    // A copy: the layout assigns the string it is given to the current text.
    const VeskString kText = m_kText;
    Layout(kText.GetText());
}

void CVeskSgFontText::SetColor(float fR, float fG, float fB, float fA) {
    // As in SetPosition, no change returns at once. A change marks the text dirty, so the copy of
    // the same string is laid out again with the new color.
    if (fR == m_afColor[0] && fG == m_afColor[1] && fB == m_afColor[2] && fA == m_afColor[3]) return;
    m_afColor[0] = fR;
    m_afColor[1] = fG;
    m_afColor[2] = fB;
    m_afColor[3] = fA;
    m_bDirty = true;
    const VeskString kText = m_kText;
    Layout(kText.GetText());
}

void CVeskSgFontText::Draw() {
    // Hiding keeps every quad; only the render call is skipped.
    if (m_spCamera && m_bShown) m_spCamera->Render();
}
