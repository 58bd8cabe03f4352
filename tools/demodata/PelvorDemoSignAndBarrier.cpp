#include "tools/demodata/PelvorDemoSignAndBarrier.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "tools/demodata/PelvorDemoScenery.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace PelvorDemoData {

namespace {

constexpr float kSignChunk = 0.9f;
constexpr float kSignRadius = kTrackRadius + kRoadHalfWidth + 20.0f;

// A flat grid in the node's x-z plane facing -y, from (x0, z0) to (x1, z1) in columns x rows
// quads, prelit in the shade and drawn from both sides; textured once over the whole grid when a
// texture is given.
SgPointer<SgTriShape> Panel(float x0, float z0, float x1, float z1, int iColumns, int iRows, const SgColorA& kShade,
                            const char* pcTexture) {
    const int iVertices = (iColumns + 1) * (iRows + 1);
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(static_cast<size_t>(iVertices));
    SgPoint3* pkNormal = DemoAlloc<SgPoint3>(static_cast<size_t>(iVertices));
    SgColorA* pkColor = DemoAlloc<SgColorA>(static_cast<size_t>(iVertices));
    SgPoint2* pkTexture = pcTexture ? DemoAlloc<SgPoint2>(static_cast<size_t>(iVertices)) : nullptr;
    for (int r = 0; r <= iRows; ++r) {
        for (int c = 0; c <= iColumns; ++c) {
            const int i = r * (iColumns + 1) + c;
            const float u = static_cast<float>(c) / static_cast<float>(iColumns);
            const float v = static_cast<float>(r) / static_cast<float>(iRows);
            pkVertex[i] = SgPoint3(x0 + (x1 - x0) * u, 0.0f, z0 + (z1 - z0) * v);
            pkNormal[i] = SgPoint3(0.0f, -1.0f, 0.0f);
            pkColor[i] = kShade;
            if (pkTexture) pkTexture[i] = SgPoint2(u, 1.0f - v);
        }
    }
    const int iTriangles = iColumns * iRows * 2;
    unsigned short* pusList = DemoAlloc<unsigned short>(static_cast<size_t>(iTriangles) * 3);
    int k = 0;
    for (int r = 0; r < iRows; ++r) {
        for (int c = 0; c < iColumns; ++c) {
            const int i = r * (iColumns + 1) + c;
            const int j = i + iColumns + 1;
            for (int iCorner : {i, i + 1, j + 1, i, j + 1, j}) pusList[k++] = static_cast<unsigned short>(iCorner);
        }
    }
    SgPointer<SgTriShape> spShape =
        new SgTriShape(static_cast<unsigned short>(iVertices), pkVertex, pkNormal, pkColor, pkTexture,
                       static_cast<unsigned short>(iTriangles), pusList);
    MakePrelit(spShape, pcTexture);
    SgPointer<SgStencilProperty> spBothSides = new SgStencilProperty;
    spBothSides->SetDrawMode(SgStencilProperty::DRAW_BOTH);
    spShape->AttachProperty(spBothSides);
    return spShape;
}

// Turned about z so that the node's x runs along the ring at the chunk position and its -y faces
// the ring's centre side the cars come from (the ring runs counter-clockwise).
void PlaceAlongRing(SgNode* pkNode, float fChunk, float fRadius, float fZ) {
    const float fAngle = 6.28318531f * fChunk / static_cast<float>(kTrackChunks);
    SgMatrix3 kRotation;
    kRotation.SetCols(SgPoint3(-std::sin(fAngle), std::cos(fAngle), 0.0f), SgPoint3(-std::cos(fAngle), -std::sin(fAngle), 0.0f),
                      SgPoint3(0.0f, 0.0f, 1.0f));
    pkNode->SetRotate(kRotation);
    pkNode->SetTranslate(SgPoint3(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), fZ));
}

// The sign: a checker face high on a post, dim while plain so that its glow, which adds the
// texture once more, shows. Switched on from the start, its animation blinks it: dark for half a
// second, lit for the other half. The post stands apart, so that only the face glows.
SgPointer<SgNode> GlowSign() {
    SgPointer<SgNode> spSign =
        DemoNode(kGlowSignName, "[General]\r\nType=EffectGlowableTexture\r\n[Effect]\r\nInitiallyEnabled=1\r\n"
                                "[GlowAnimation]\r\nValues=0,1\r\nDuration=1\r\nInterpolate=0\r\n");
    spSign->AttachChild(Panel(-6.0f, 10.0f, 6.0f, 18.0f, 1, 1, SgColorA(0.45f, 0.45f, 0.45f, 1.0f), "data/bitmaps/checker.tga"));
    PlaceAlongRing(spSign, kSignChunk, kSignRadius, 0.0f);
    return spSign;
}

SgPointer<SgNode> GlowSignPost() {
    SgPointer<SgNode> spPost = DemoNode("GlowSignPost");
    spPost->AttachChild(PrelitBox(SgPoint3(0.0f, 0.5f, 0.0f), 0.4f, 10.0f, SgColorA(0.3f, 0.3f, 0.3f, 1.0f),
                                  SgColorA(0.25f, 0.25f, 0.28f, 1.0f), false));
    PlaceAlongRing(spPost, kSignChunk, kSignRadius, 0.0f);
    return spPost;
}

// The barrier: a wall 20 long and 10 high in 4 x 4 segments, striped red and white by rows. The
// bend about x curls it over towards its back as it rises (its radius is its length over the
// angle), so its top moves several units from where it was written.
SgPointer<SgNode> BentBarrier() {
    SgPointer<SgNode> spBarrier =
        DemoNode(kBentBarrierName, "[General]\r\nType=EffectDeformerBend\r\n[DEFORMER]\r\nAngle=90\r\nAxis=X\r\n");
    spBarrier->AttachChild(Panel(-10.0f, 0.0f, 10.0f, 10.0f, 4, 4, SgColorA(0.95f, 0.25f, 0.2f, 1.0f), nullptr));
    PlaceAlongRing(spBarrier, 1.15f, kTrackRadius + kRoadHalfWidth + 25.0f, 0.0f);
    return spBarrier;
}

}  // namespace

void AddSignAndBarrier(SgNode* pkRoot) {
    pkRoot->AttachChild(GlowSign());
    pkRoot->AttachChild(GlowSignPost());
    pkRoot->AttachChild(BentBarrier());
}

}  // namespace PelvorDemoData
