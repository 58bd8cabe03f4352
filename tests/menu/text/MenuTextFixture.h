#pragma once
// Text boxes and the kit's kerning font in memory, and the laid-out glyph quads read back in the
// box's own terms, for the tests of the text generator and of what drives one.
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "menu/text/CVeskMenuTextGenerator.h"
#include "shell/CVeskSgFont.h"
#include "tools/menudata/PelvorMenuData.h"

namespace MenuTextTest {

// The kit's second font ("menufont": deffont's 6 x 8 texel glyphs on a 128 x 32 texture, with
// kerning pairs), without its texture.
inline CVeskRCPtr<CVeskSgFont> KitFont() {
    CVeskRCPtr<CVeskIniFile> spFile = new CVeskIniFakeFile("menufont.ini", PelvorMenuData::MenuFontText().c_str());
    CVeskRCPtr<CVeskSgFont> spFont = new CVeskSgFont("menufont.ini");
    if (!spFont->ReadGeneral(*spFile, nullptr) || !spFont->ReadTexCoords(*spFile) || !spFont->ReadKerning(*spFile))
        return CVeskRCPtr<CVeskSgFont>();
    return spFont;
}

// A node whose first child is a text box of the width and height in the x-z plane: P0 lower left
// at (0, 0, 0), P3 upper left at (0, 0, height), so the line runs along +x and lines advance
// along -z; an optional extra shape goes first.
inline SgPointer<SgNode> TextNode(float fWidth = 1.0f, float fHeight = 1.0f, int iVertices = 4) {
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * static_cast<size_t>(iVertices)));
    auto* pkTexture = static_cast<SgPoint2*>(VeskMem::AllocObject(sizeof(SgPoint2) * static_cast<size_t>(iVertices)));
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 6));
    const SgPoint3 akCorners[4] = {{0, 0, 0}, {fWidth, 0, 0}, {fWidth, 0, fHeight}, {0, 0, fHeight}};
    for (int i = 0; i < iVertices; ++i) {
        pkVertex[i] = akCorners[i % 4];
        pkTexture[i] = SgPoint2(0.0f, 0.0f);
    }
    const unsigned short ausList[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) pusList[i] = ausList[i];
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName("TextNode");
    SgPointer<SgTriShape> spBox = new SgTriShape(static_cast<unsigned short>(iVertices), pkVertex, nullptr, nullptr,
                                                 pkTexture, 2, pusList);
    spBox->SetName("TextBox");
    spNode->AttachChild(spBox);
    return spNode;
}

// One glyph quad in box terms: x along the line, y down from the box's top edge.
struct Quad {
    float m_fLeft;
    float m_fRight;
    float m_fTop;     // y of the upper edge on the screen
    float m_fBottom;  // y of the lower edge
    SgPoint2 m_kUpperLeftUV;
    SgPoint2 m_kLowerLeftUV;
};

// The quads of the generator's geometry, for a box made by TextNode of that height.
inline std::vector<Quad> Quads(const CVeskMenuTextGenerator& kGenerator, float fHeight = 1.0f) {
    std::vector<Quad> kQuads;
    const SgTriShape* pkShape = kGenerator.GetGeometry();
    if (!pkShape || !pkShape->GetModelData()) return kQuads;
    const int iVertices = pkShape->GetModelData()->GetVertexCount();
    const SgPoint3* pkV = pkShape->GetVertices();
    const SgPoint2* pkT = pkShape->GetTextures();
    for (int q = 0; q + 4 <= iVertices; q += 4) {
        kQuads.push_back(Quad{pkV[q + 3].x, pkV[q + 1].x, fHeight - pkV[q + 3].z, fHeight - pkV[q + 0].z, pkT[q + 3],
                              pkT[q + 0]});
    }
    return kQuads;
}

}  // namespace MenuTextTest
