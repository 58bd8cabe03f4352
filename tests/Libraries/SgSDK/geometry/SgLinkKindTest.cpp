// Links that name an object of another kind than the record expects fail the load as damaged,
// one row per kind of link, with nothing leaked (the shared main checks the live objects).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSortAdjustNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgBltSource.h"
#include "Libraries/SgSDK/render/SgClusterAccumulator.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// The file the writer makes of the top-level objects, with the link of the holder's record that
// names `pkExpected` turned to `pkWrong`; empty when the record holds no such link, or more than
// one field that could be it.
std::string Relinked(const std::vector<SgObject*>& kTopLevel, SgObject* pkHolder, SgObject* pkExpected,
                     SgObject* pkWrong) {
    // The ids are registered in the same top-level order the writer uses, so record i in the bytes
    // belongs to the object with link id i.
    SgSceneFileWriter kWriter;
    SgStream kIds;
    for (SgObject* pkObject : kTopLevel) {
        kWriter.AddTopLevelObject(pkObject);
        pkObject->RegisterStreamables(kIds);
    }
    std::string kBytes = kWriter.Write();
    // Each record starts with its class name, in link-id order.
    std::vector<size_t> kStarts;
    size_t uiFrom = kBytes.find('\n') + 9;
    // Each record is found by its class name, searching past the previous record. If any is
    // missing, the function gives up with an empty result.
    for (unsigned int i = 0; i < kIds.GetObjectCount(); ++i) {
        const size_t uiAt = kBytes.find(SgBytesString(kIds.GetObjectAt(i)->GetRuntimeType()->GetName()), uiFrom);
        if (uiAt == std::string::npos) return "";
        kStarts.push_back(uiAt);
        uiFrom = uiAt + 1;
    }
    const unsigned int uiHolder = kIds.GetLinkIDFromObject(pkHolder);
    const size_t uiBegin = kStarts[uiHolder];
    // The holder's record runs up to the next record's start, or to the end of the file for the
    // last one.
    const size_t uiEnd = uiHolder + 1 < kStarts.size() ? kStarts[uiHolder + 1] : kBytes.size();
    const std::string kId = SgBytesU32(kIds.GetLinkIDFromObject(pkExpected));
    const size_t uiAt = kBytes.find(kId, uiBegin);
    // The expected object's 4-byte link id must lie wholly inside the holder's record.
    if (uiAt == std::string::npos || uiAt + 4 > uiEnd) return "";
    const size_t uiAgain = kBytes.find(kId, uiAt + 1);
    // A second copy inside the record makes the link field ambiguous, so no edit is made.
    if (uiAgain != std::string::npos && uiAgain + 4 <= uiEnd) return "";
    // Only these 4 bytes change, so the file stays well formed apart from the link's kind.
    kBytes.replace(uiAt, 4, SgBytesU32(kIds.GetLinkIDFromObject(pkWrong)));
    return kBytes;
}

// One row: whose record is edited, which link in it is expected, and the object of another kind
// that replaces it.
struct Case {
    const char* pcWhat;
    SgObject* pkHolder;
    SgObject* pkExpected;
    SgObject* pkWrong;
};

// The untouched file loads; each relinked one is refused as damaged with no top-level object kept.
void ExpectEachRelinkRefused(const std::vector<SgObject*>& kScene, const std::vector<Case>& kCases) {
    // Objects written first push the link ids of the others above the small counts that
    // records hold, so that a link is told apart from a count by its value.
    std::vector<SgPointer<SgObject>> kPadding;
    std::vector<SgObject*> kTopLevel;
    // The padding pointers keep these 40 properties alive while their raw pointers sit in the
    // top-level list.
    for (int i = 0; i < 40; ++i) kTopLevel.push_back(kPadding.emplace_back(new SgAlphaProperty));
    kTopLevel.insert(kTopLevel.end(), kScene.begin(), kScene.end());
    {
        SgSceneFileWriter kWriter;
        for (SgObject* pkObject : kTopLevel) kWriter.AddTopLevelObject(pkObject);
        SgStream kStream;
        // The unedited file must load first, so any later failure comes from the relink alone.
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    }
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        const std::string kBytes = Relinked(kTopLevel, kCase.pkHolder, kCase.pkExpected, kCase.pkWrong);
        // An empty result means the link could not be found exactly once in the record, and the
        // row cannot be tested.
        ASSERT_FALSE(kBytes.empty());
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes));
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
        // A refused load leaves no top-level object behind.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }
}

}  // namespace

TEST(SgLinkKind, ALinkToAnotherKindIsRefusedAsDamaged) {
    // The scene holds a root node with one child and an alpha property, a sort-adjust node with an
    // accumulator, and a one-triangle shape skinned to the root with the child as its only bone.
    SgPointer<SgNode> spRoot = new SgNode;
    SgPointer<SgNode> spChild = new SgNode;
    spRoot->AttachChild(spChild);
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spRoot->AttachProperty(spAlpha);

    SgPointer<SgSortAdjustNode> spSorted = new SgSortAdjustNode;
    SgPointer<SgClusterAccumulator> spAccumulator = new SgClusterAccumulator;
    spSorted->SetAccumulator(spAccumulator);

    // The arrays come from VeskMem because the triangle data takes them over.
    SgPoint3* pkVertices = static_cast<SgPoint3*>(VeskMem::AllocObject(3 * sizeof(SgPoint3)));
    unsigned short* pusIndices = static_cast<unsigned short*>(VeskMem::AllocObject(3 * sizeof(unsigned short)));
    for (unsigned short i = 0; i < 3; ++i) {
        pkVertices[i] = SgPoint3(i, 1.0f, 0.0f);
        pusIndices[i] = i;
    }
    SgPointer<SgTriShape> spShape =
        new SgTriShape(new SgTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 1, pusIndices));
    SgPointer<SgSkinData> spSkinData = new SgSkinData(SgTransform(), 1);
    SgAVObject* apkBones[] = {spChild};
    SgPointer<SgSkinInstance> spSkin = new SgSkinInstance(spSkinData, spRoot, apkBones);
    spShape->SetSkinInstance(spSkin);

    // Each row changes a single link in the holder's record to an object of the wrong kind.
    ExpectEachRelinkRefused({spRoot, spSorted, spShape},
                            {
                                {"child naming a property", spRoot, spChild, spAlpha},
                                {"property naming a scene object", spRoot, spAlpha, spChild},
                                {"accumulator naming a scene object", spSorted, spAccumulator, spRoot},
                                {"skin instance naming skin data", spShape, spSkin, spSkinData},
                                {"skin data naming a scene object", spSkin, spSkinData, spChild},
                                {"root parent naming skin data", spSkin, spRoot, spSkinData},
                                {"bone naming a property", spSkin, spChild, spAlpha},
                            });
}

TEST(SgLinkKind, TextureCameraAndEffectLinksToAnotherKindAreRefusedAsDamaged) {
    // One plain and one palettised pixel block. The texturing property makes the base texture from
    // the plain one, and the blit source reads the palettised one.
    SgPointer<SgPixelData> spPixels = new SgPixelData(2, 2, SgPixelFormat::RGB24);
    SgPointer<SgPixelData> spIndexed = new SgPixelData(2, 2, SgPixelFormat::PAL8);
    const std::vector<unsigned char> kEntries(256 * 4, 0x11);
    SgPointer<SgPalette> spPalette = new SgPalette(false, kEntries.data());
    spIndexed->SetPalette(spPalette);
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty(spPixels);
    ASSERT_NE(spTexturing->GetBaseTexture(), nullptr);
    SgPointer<SgTexture> spTexture = spTexturing->GetBaseTexture();
    SgPointer<SgBltSource> spBlit = new SgBltSource(spIndexed);

    SgPointer<SgNode> spRoot = new SgNode;
    SgPointer<SgNode> spChild = new SgNode;
    spRoot->AttachChild(spChild);
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    spEffect->SetEffectTexture(spTexture);
    ASSERT_TRUE(spRoot->AttachEffect(spEffect));

    // The screen polygon carries an alpha property, and the camera links the scene root, the
    // polygon and the screen texture.
    const SgPoint3 akCorners[] = {SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(1.0f, 1.0f, 0.0f)};
    SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(3, akCorners, nullptr, nullptr);
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spPolygon->GetPropertyState()->SetProperty(spAlpha);
    SgPointer<SgScreenTexture> spScreenTexture = new SgScreenTexture(spTexturing);
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetScene(spRoot);
    spCamera->AttachScreenPolygon(spPolygon);
    spCamera->AttachScreenTexture(spScreenTexture);

    // Only the camera and the blit source are top level. Everything else is reached through their
    // links.
    ExpectEachRelinkRefused({spCamera, spBlit},
                            {
                                {"texturing map naming pixel data", spTexturing, spTexture, spPixels},
                                {"source texture pixels naming a palette", spTexture, spPixels, spPalette},
                                {"blit source pixels naming a palette", spBlit, spIndexed, spPalette},
                                {"palette naming a texture", spIndexed, spPalette, spTexture},
                                {"camera scene naming a property", spCamera, spRoot, spAlpha},
                                {"camera screen polygon naming a scene object", spCamera, spPolygon, spChild},
                                {"camera screen texture naming a scene object", spCamera, spScreenTexture, spChild},
                                {"effect texture naming pixel data", spEffect, spTexture, spPixels},
                                {"screen polygon property naming a scene object", spPolygon, spAlpha, spChild},
                                {"node effect naming a scene object", spRoot, spEffect, spChild},
                            });
}
