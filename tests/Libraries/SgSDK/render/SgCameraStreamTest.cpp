// Scene-file records of cameras and accumulators: round trips in current and older versions, the
// screen-texture list that older files lack, links that name the wrong class, truncated files,
// and the accumulators' cloning and equality.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgCameraStreamTestFile {

namespace {

constexpr unsigned int VERSION_SCREEN_TEXTURES = SgMakeVersion(4, 1, 0, 4);

// Versions run from newest to oldest and cover both sides of the screen-texture boundary, so each
// round trip runs both with and without that list.
const unsigned int VERSIONS[] = {SgStream::NEWEST_VERSION,  VERSION_SCREEN_TEXTURES,   SgMakeVersion(4, 1, 0, 3),
                                 SgMakeVersion(4, 1, 0, 0), SgMakeVersion(4, 0, 0, 2), SgStream::OLDEST_VERSION};

// Texturing and fade properties have no record of their own yet; until they do, their records
// here are the property base's, so that polygons holding the default ones can be loaded.
template <class T>
SgObject* CreateInterim() {
    return new T;
}

class SgCameraStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Camera state is reset so that GetCameraCount counts only this test's cameras.
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
        // A loader is registered only when none exists yet, so the fixture's later SetUp calls
        // leave the first registration in place.
        if (!SgStream::FindLoader("SgTexturingProperty")) {
            SgStream::RegisterLoader(SgTexturingProperty::ms_RTTI.GetName(), &CreateInterim<SgTexturingProperty>);
        }
        if (!SgStream::FindLoader("SgFadeProperty")) {
            SgStream::RegisterLoader(SgFadeProperty::ms_RTTI.GetName(), &CreateInterim<SgFadeProperty>);
        }
    }
    // Resetting after each test as well keeps cameras counted in one test out of the next.
    void TearDown() override { SgCameraState::ResetForTests(); }
};

// Sets the name, rotation, translation, frustum, viewport, LOD adjust and an attached property
// away from their defaults. A round trip that dropped any of these would fail IsEqual or the byte
// comparison.
SgCamera* NewCamera() {
    SgCamera* pkCamera = new SgCamera;
    pkCamera->SetName("rear view");
    SgMatrix3 kRotate;
    kRotate.MakeZRotation(0.4f);
    pkCamera->SetRotate(kRotate);
    pkCamera->SetTranslate(SgPoint3(1.0f, 2.0f, -3.0f));
    pkCamera->SetFrustum(SgFrustum(-0.4f, 0.3f, 0.25f, -0.2f, 0.5f, 800.0f));
    pkCamera->SetViewport(SgRect<float>(0.25f, 0.75f, 1.0f, 0.8f));
    pkCamera->SetLODAdjust(1.5f);
    pkCamera->AttachProperty(new SgWireframeProperty);
    return pkCamera;
}

// A root with one translated child, so both the scene link and the child below it must be written
// and resolved.
SgNode* NewScene() {
    SgNode* pkRoot = new SgNode;
    pkRoot->SetName("track");
    SgNode* pkChild = new SgNode;
    pkChild->SetName("grandstand");
    pkChild->SetTranslate(SgPoint3(5.0f, 0.0f, 0.0f));
    pkRoot->AttachChild(pkChild);
    return pkRoot;
}

std::string Write(SgObject* pkObject, unsigned int uiVersion = SgStream::NEWEST_VERSION) {
    // The writer stores the object as the file's single top-level object in the chosen version.
    SgSceneFileWriter kWriter(uiVersion);
    kWriter.AddTopLevelObject(pkObject);
    return kWriter.Write();
}

SgPointer<SgObject> Load(const std::string& kBytes) {
    SgStream kStream;
    // Returns null on a failed load and also when the file holds any number of top-level objects
    // other than one, so callers check the pointer and then read LastErrorText.
    if (!SgLoadSceneBytes(kStream, kBytes) || kStream.GetTopLevelObjectCount() != 1) return nullptr;
    return kStream.GetTopLevelObjectAt(0);
}

std::string HandFile(unsigned int uiVersion, const std::vector<std::string>& kRecords) {
    // Writes the header line, version and record count, then the records as given. The two closing
    // words make the file list one top-level object, which Load requires, and the first record
    // comes back from it.
    std::string kFile = SgSceneFileWriter::DefaultHeaderLine(uiVersion) + SgBytesU32(uiVersion) +
                        SgBytesU32(static_cast<uint32_t>(kRecords.size()));
    for (const std::string& kRecord : kRecords) kFile += kRecord;
    return kFile + SgBytesU32(1) + SgBytesU32(0);
}

// What a new camera writes after its scene-object part, up to the list counts.
std::string DefaultCameraTail() {
    // Eleven floats of a new camera's settings, in the order it writes them, followed by ~0u as
    // its scene link, the value for no scene.
    std::string kTail;
    for (float f : {-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f}) kTail += SgBytesF32(f);
    return kTail + SgBytesU32(~0u);
}

}  // namespace

TEST_F(SgCameraStreamTest, CamerasRoundTripInEveryVersion) {
    // Each iteration makes and drops its own cameras, so the count checked at its end is just the
    // original and the loaded one.
    for (unsigned int uiVersion : VERSIONS) {
        SCOPED_TRACE(SgSceneFileWriter::DefaultHeaderLine(uiVersion));
        const SgPointer<SgCamera> spOriginal = NewCamera();
        spOriginal->SetScene(NewScene());
        const std::string kBytes = Write(spOriginal, uiVersion);
        const SgPointer<SgCamera> spLoaded = SgDynamicCast<SgCamera>(Load(kBytes));
        ASSERT_TRUE(spLoaded) << SgStream::LastErrorText();
        // Equality is checked in both directions, since each call runs the IsEqual of the object
        // it is called on.
        EXPECT_TRUE(spLoaded->IsEqual(spOriginal));
        EXPECT_TRUE(spOriginal->IsEqual(spLoaded));
        EXPECT_EQ(spLoaded->GetFrustum(), spOriginal->GetFrustum());
        EXPECT_EQ(spLoaded->GetViewport(), spOriginal->GetViewport());
        EXPECT_EQ(spLoaded->GetLODAdjust(), 1.5f);
        ASSERT_TRUE(spLoaded->GetScene());
        EXPECT_TRUE(spLoaded->GetScene()->IsEqual(spOriginal->GetScene()));
        // Writing the loaded camera again must give the same bytes, so nothing read is lost or
        // changed.
        EXPECT_EQ(Write(spLoaded, uiVersion), kBytes);
        // The view is not stored: it is made at the first update.
        EXPECT_EQ(spLoaded->GetWorldDirection(), SgPoint3(1.0f, 0.0f, 0.0f));
        spLoaded->Update(SgAVObject::NO_CONTROLLER_TIME);
        spOriginal->Update(SgAVObject::NO_CONTROLLER_TIME);
        // After one update, both cameras derive the same direction and far plane from the stored
        // rotation, translation and frustum.
        EXPECT_EQ(spLoaded->GetWorldDirection(), spOriginal->GetWorldDirection());
        EXPECT_EQ(spLoaded->GetPlane(SgCamera::FAR_PLANE).m_fConstant,
                  spOriginal->GetPlane(SgCamera::FAR_PLANE).m_fConstant);
        EXPECT_EQ(SgCamera::GetCameraCount(), 2u);
    }
}

TEST_F(SgCameraStreamTest, ScreenPolygonsKeepTheirSlots) {
    const SgPoint3 akCorners[3] = {SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f)};
    const SgColorA akColors[3] = {SgColorA(1.0f, 0.0f, 0.0f, 1.0f), SgColorA(0.0f, 1.0f, 0.0f, 1.0f),
                                  SgColorA(0.0f, 0.0f, 1.0f, 1.0f)};
    for (unsigned int uiVersion : VERSIONS) {
        SCOPED_TRACE(SgSceneFileWriter::DefaultHeaderLine(uiVersion));
        const SgPointer<SgCamera> spOriginal = NewCamera();
        spOriginal->AttachScreenPolygon(new SgScreenPolygon(3, akCorners, nullptr, akColors));
        // The null slot between the two polygons comes back as an empty slot at index 1, which
        // keeps the third polygon at index 2.
        spOriginal->AttachScreenPolygon(nullptr);
        spOriginal->AttachScreenPolygon(new SgScreenPolygon(2, akCorners, nullptr, nullptr));
        const std::string kBytes = Write(spOriginal, uiVersion);
        const SgPointer<SgCamera> spLoaded = SgDynamicCast<SgCamera>(Load(kBytes));
        ASSERT_TRUE(spLoaded) << SgStream::LastErrorText();
        const auto& kPolygons = spLoaded->GetScreenPolygons();
        ASSERT_EQ(kPolygons.GetSize(), 3u);
        ASSERT_TRUE(kPolygons.GetAt(0));
        EXPECT_EQ(kPolygons.GetAt(0)->GetVertexCount(), 3);
        EXPECT_EQ(kPolygons.GetAt(0)->GetColors()[2], akColors[2]);
        EXPECT_EQ(kPolygons.GetAt(1), nullptr);
        ASSERT_TRUE(kPolygons.GetAt(2));
        EXPECT_EQ(kPolygons.GetAt(2)->GetVertexCount(), 2);
        // The camera had no textures, so the loaded list is empty even in versions that store it.
        EXPECT_EQ(spLoaded->GetScreenTextures().GetSize(), 0u);
        EXPECT_EQ(Write(spLoaded, uiVersion), kBytes);
    }
}

TEST_F(SgCameraStreamTest, OnlyNewerFilesCarryTheScreenTextureList) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    const std::string kCurrent = SgRecordBytes(*spCamera);
    const std::string kOld = SgRecordBytes(*spCamera, SgMakeVersion(4, 1, 0, 3));
    // A new camera's record ends with polygon count 0 and, in current files, texture count 0. The
    // old record stops after the polygon count.
    const std::string kCurrentTail = DefaultCameraTail() + SgBytesU32(0) + SgBytesU32(0);
    const std::string kOldTail = DefaultCameraTail() + SgBytesU32(0);
    ASSERT_GE(kCurrent.size(), kCurrentTail.size());
    EXPECT_EQ(kCurrent.substr(kCurrent.size() - kCurrentTail.size()), kCurrentTail);
    EXPECT_EQ(kOld.substr(kOld.size() - kOldTail.size()), kOldTail);
    // The extra 4 bytes are the texture count alone.
    EXPECT_EQ(kCurrent.size(), kOld.size() + 4);

    // Screen-texture links of -1 keep their slots empty.
    const std::string kWithTextures =
        kCurrent.substr(0, kCurrent.size() - 4) + SgBytesU32(2) + SgBytesU32(~0u) + SgBytesU32(~0u);
    const SgPointer<SgCamera> spLoaded =
        SgDynamicCast<SgCamera>(Load(HandFile(SgStream::NEWEST_VERSION, {kWithTextures})));
    ASSERT_TRUE(spLoaded) << SgStream::LastErrorText();
    EXPECT_EQ(spLoaded->GetScreenTextures().GetSize(), 2u);
    // GetSize counts both slots while GetEffectiveSize counts only filled ones, so the sizes are 2
    // and 0.
    EXPECT_EQ(spLoaded->GetScreenTextures().GetEffectiveSize(), 0u);

    // An old file ends the record after the polygon list: the next object is read from there.
    const std::string kOldFile =
        HandFile(SgMakeVersion(4, 1, 0, 3),
                 {kOld.substr(0, kOld.size() - 4) + SgBytesU32(1) + SgBytesU32(1),
                  SgRecordBytes(*SgPointer<SgScreenPolygon>(new SgScreenPolygon(0, nullptr, nullptr, nullptr)),
                                SgMakeVersion(4, 1, 0, 3))});
    const SgPointer<SgCamera> spOld = SgDynamicCast<SgCamera>(Load(kOldFile));
    ASSERT_TRUE(spOld) << SgStream::LastErrorText();
    ASSERT_EQ(spOld->GetScreenPolygons().GetSize(), 1u);
    EXPECT_TRUE(spOld->GetScreenPolygons().GetAt(0));
    EXPECT_EQ(spOld->GetScreenTextures().GetSize(), 0u);
}

TEST_F(SgCameraStreamTest, LinksToTheWrongClassDamageTheFile) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    const std::string kRecord = SgRecordBytes(*spCamera);
    // The last 12 bytes of a new camera's record are the scene link, polygon count and texture
    // count, as the test above shows. kHead is everything before them.
    const std::string kHead = kRecord.substr(0, kRecord.size() - 12);
    const std::string kNode = SgRecordBytes(*SgPointer<SgNode>(new SgNode));
    const std::string kProperty = SgRecordBytes(*SgPointer<SgWireframeProperty>(new SgWireframeProperty));
    const auto LoadWithLinks = [&](const std::string& kLinks) {
        SgStream kStream;
        // Records are numbered in file order: 0 is the camera, 1 a node and 2 a wireframe
        // property.
        return SgLoadSceneBytes(kStream, HandFile(SgStream::NEWEST_VERSION, {kHead + kLinks, kNode, kProperty}));
    };
    // With scene link 1 and empty lists, a node as scene root loads, so the failures below come
    // from the links alone.
    EXPECT_TRUE(LoadWithLinks(SgBytesU32(1) + SgBytesU32(0) + SgBytesU32(0))) << SgStream::LastErrorText();
    // In each case one link names a record whose class its slot does not accept: the property as
    // scene root, or the node as a polygon or a texture. The other slots are -1 or empty.
    const struct {
        const char* pcCase;
        std::string kLinks;
    } akCases[] = {
        {"scene root naming a property", SgBytesU32(2) + SgBytesU32(0) + SgBytesU32(0)},
        {"screen polygon naming a node", SgBytesU32(~0u) + SgBytesU32(1) + SgBytesU32(1) + SgBytesU32(0)},
        {"screen texture naming a node", SgBytesU32(~0u) + SgBytesU32(0) + SgBytesU32(1) + SgBytesU32(1)},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        EXPECT_FALSE(LoadWithLinks(kCase.kLinks));
        // The code is read from the stream's last error after the failed load.
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
    }
}

TEST_F(SgCameraStreamTest, TruncatedCameraFilesFail) {
    const SgPointer<SgCamera> spCamera = NewCamera();
    spCamera->SetScene(NewScene());
    const SgPoint3 kCorner;
    spCamera->AttachScreenPolygon(new SgScreenPolygon(1, &kCorner, nullptr, nullptr));
    const std::string kBytes = Write(spCamera);
    // Every prefix from just after the header line to one byte short of the file is loaded, so
    // each field of the camera, its scene, its property and its polygon is cut off somewhere.
    for (size_t uiLength = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size();
         uiLength < kBytes.size(); ++uiLength) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiLength))) << uiLength;
        // Each cut must report ERROR_TRUNCATED specifically, not just any failure.
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED) << uiLength;
    }
    // Every camera made for the failed loads is gone again.
    EXPECT_EQ(SgCamera::GetCameraCount(), 1u);
}

TEST_F(SgCameraStreamTest, DamagedCameraFilesLoadAsCamerasThatWork) {
    const SgPointer<SgCamera> spCamera = NewCamera();
    spCamera->SetScene(NewScene());
    const SgPoint3 kCorner;
    spCamera->AttachScreenPolygon(new SgScreenPolygon(1, &kCorner, nullptr, nullptr));
    const std::string kBytes = Write(spCamera);
    const SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    spRenderer->SetAccumulator(SgPointer<SgAlphaAccumulator>(new SgAlphaAccumulator));
    // Each byte after the header line is altered twice: once with all bits flipped and once with a
    // single bit flipped.
    for (size_t uiAt = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size(); uiAt < kBytes.size();
         ++uiAt) {
        for (const unsigned char ucMask : {0xFFu, 0x40u}) {
            std::string kDamaged = kBytes;
            kDamaged[uiAt] = static_cast<char>(kDamaged[uiAt] ^ ucMask);
            const SgPointer<SgCamera> spLoaded = SgDynamicCast<SgCamera>(Load(kDamaged));
            // Failed loads are skipped. The test makes no assertion and passes when every camera
            // that does load gets through update, render, projection and near-far fitting.
            if (!spLoaded) continue;
            spLoaded->Update(1.0f);
            spLoaded->SetRenderer(spRenderer);
            spLoaded->Render();
            SgPoint3 kMin;
            SgPoint3 kMax;
            spLoaded->ProjectBound(SgBound(SgPoint3(3.0f, 1.0f, 0.0f), 2.0f), kMin, kMax);
            spLoaded->FitNearFarToBound(SgBound(SgPoint3(3.0f, 1.0f, 0.0f), 2.0f));
            // The renderer is detached and its log cleared before the next load, so nothing
            // collects across iterations.
            spLoaded->SetRenderer(nullptr);
            spRenderer->ClearLog();
        }
    }
}

TEST_F(SgCameraStreamTest, AccumulatorsAreStoredByClassNameAlone) {
    for (unsigned int uiVersion : VERSIONS) {
        SCOPED_TRACE(SgSceneFileWriter::DefaultHeaderLine(uiVersion));
        // Built with true and with sorting switched off, but the record holds neither setting: it
        // is the class name string alone.
        const SgPointer<SgAlphaAccumulator> spAlpha = new SgAlphaAccumulator(true);
        spAlpha->SetSorting(false);
        const std::string kBytes = Write(spAlpha, uiVersion);
        EXPECT_EQ(SgRecordBytes(*spAlpha, uiVersion), SgBytesString("SgAlphaAccumulator"));
        const SgPointer<SgAlphaAccumulator> spLoaded = SgDynamicCast<SgAlphaAccumulator>(Load(kBytes));
        ASSERT_TRUE(spLoaded) << SgStream::LastErrorText();
        // A loaded accumulator has the defaults.
        EXPECT_TRUE(spLoaded->GetSorting());
        EXPECT_FALSE(spLoaded->GetSorter(0).GetPointSort());
        // The loaded accumulator has sorting on and point sorting off yet compares equal, so these
        // settings do not affect IsEqual.
        EXPECT_TRUE(spLoaded->IsEqual(spAlpha));
        EXPECT_EQ(Write(spLoaded, uiVersion), kBytes);

        const SgPointer<SgClusterAccumulator> spCluster = new SgClusterAccumulator(true);
        const SgPointer<SgObject> spLoadedCluster = Load(Write(spCluster, uiVersion));
        ASSERT_TRUE(spLoadedCluster) << SgStream::LastErrorText();
        EXPECT_TRUE(spLoadedCluster->IsExactKindOf(&SgClusterAccumulator::ms_RTTI));
        EXPECT_TRUE(spLoadedCluster->IsEqual(spCluster));
        // Equality needs the exact class: this cluster accumulator and the alpha accumulator are
        // unequal from either side.
        EXPECT_FALSE(spLoadedCluster->IsEqual(spAlpha));
        EXPECT_FALSE(spAlpha->IsEqual(spLoadedCluster));
    }
}

TEST_F(SgCameraStreamTest, AccumulatorClonesKeepTheSortingSwitchButNotPointSorting) {
    const SgPointer<SgAlphaAccumulator> spAlpha = new SgAlphaAccumulator(true);
    spAlpha->SetSorting(false);
    // Constructed with true, so sorter 7 starts with point sorting on.
    ASSERT_TRUE(spAlpha->GetSorter(7).GetPointSort());
    const SgPointer<SgAlphaAccumulator> spClone = SgDynamicCast<SgAlphaAccumulator>(spAlpha->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_NE(spClone.Get(), spAlpha.Get());
    EXPECT_FALSE(spClone->GetSorting());
    // Every one of the clone's LISTS sorters has point sorting off, while its sorting switch
    // stayed false.
    for (unsigned int i = 0; i < SgClusterAccumulator::LISTS; ++i)
        EXPECT_FALSE(spClone->GetSorter(i).GetPointSort()) << i;
    // The clone still compares equal, in line with point sorting taking no part in IsEqual.
    EXPECT_TRUE(spClone->IsEqual(spAlpha));

    const SgPointer<SgClusterAccumulator> spCluster = new SgClusterAccumulator(true);
    const SgPointer<SgObject> spClusterClone = spCluster->Clone();
    ASSERT_TRUE(spClusterClone);
    EXPECT_TRUE(spClusterClone->IsExactKindOf(&SgClusterAccumulator::ms_RTTI));
    // A cluster clone keeps its exact class and likewise starts without point sorting.
    EXPECT_FALSE(SgDynamicCast<SgClusterAccumulator>(spClusterClone)->GetSorter(0).GetPointSort());
}

}  // namespace SgCameraStreamTestFile
