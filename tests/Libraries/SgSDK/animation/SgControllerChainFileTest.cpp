// Controller chains in scene files: a controller belongs to exactly one chain, and its target is an
// object of the loaded tree. Files that break either are refused whole, whatever the controller
// animates; files of the same shape that keep both load and animate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgAlphaController.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/Libraries/SgSDK/animation/SgRenderStateControllerSupport.h"
#include "tests/support/TempDir.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgControllerChainFileTestFile {

namespace {

// Where the animated object sits: a child of the root, held by the tree, or an object that the
// file holds nowhere (see WriteFile).
enum class Place { CHILD, UNHELD };

// The file of the root (then the other top-level object, if any) and, for an object held by nothing,
// that object as the last top-level entry, turned into -1: the writer writes the object, nothing in
// the file holds it.
std::string WriteFile(SgNode* pkRoot, SgObject* pkUnheld, SgObject* pkAlsoTop = nullptr) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkRoot);
    if (pkAlsoTop) kWriter.AddTopLevelObject(pkAlsoTop);
    if (pkUnheld) kWriter.AddTopLevelObject(pkUnheld);
    std::string kBytes = kWriter.Write();
    if (pkUnheld) kBytes.replace(kBytes.size() - 4, 4, SgBytesU32(SgStream::NULL_LINK_ID));
    return kBytes;
}

// A root whose alpha property's chain holds an alpha controller, and a node moved by a keyframe
// controller from (0, 0, 0) at time 0 to (0, 4, 0) at time 2.
struct PropertyScene {
    explicit PropertyScene(Place ePlace) {
        m_spRoot = new SgNode;
        m_spRoot->SetName("Root");
        m_spAlpha = new SgAlphaProperty;
        m_spRoot->AttachProperty(m_spAlpha);
        m_spFade = new SgAlphaController;
        m_spFade->SetFloatData(MakeFloatData({{0.0f, 1.0f}, {2.0f, 0.0f}}));
        m_spFade->SetTarget(m_spAlpha);
        m_spMoved = new SgNode;
        m_spMoved->SetName("Moved");
        if (ePlace == Place::CHILD) m_spRoot->AttachChild(m_spMoved);
        m_spMove = new SgKeyframeController;
        auto* pkData = new SgKeyframeData;
        SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(2);
        pkKeys[0].m_fTime = 0.0f;
        pkKeys[0].m_kPoint = SgPoint3(0, 0, 0);
        pkKeys[1].m_fTime = 2.0f;
        pkKeys[1].m_kPoint = SgPoint3(0, 4, 0);
        pkData->ReplacePosKeys(pkKeys, 2, SG_KEY_LINEAR);
        m_spMove->SetKeyframeData(pkData);
        m_spMove->ComputeKeyRange();
        m_spMove->SetTarget(m_spMoved);
    }
    // The keyframe controller becomes the next link of the property's chain as well.
    void LinkIntoPropertyChain() { m_spFade->SetNext(m_spMove); }

    SgPointer<SgNode> m_spRoot;
    SgPointer<SgAlphaProperty> m_spAlpha;
    SgPointer<SgAlphaController> m_spFade;
    SgPointer<SgNode> m_spMoved;
    SgPointer<SgKeyframeController> m_spMove;
};

// A root moved by a keyframe controller of its own, and a square whose second texture set a UV
// controller scrolls by half a unit in u over two seconds.
struct ObjectScene {
    explicit ObjectScene(Place ePlace) : m_kRig({{{0.0f, 0.0f}, {2.0f, 0.5f}}, {}, {}, {}}) {
        m_spRoot = new SgNode;
        m_spRoot->SetName("Root");
        m_spTurn = new SgKeyframeController;
        m_spTurn->SetTarget(m_spRoot);
        m_kRig.m_spShape->SetName("Square");
        if (ePlace == Place::CHILD) m_spRoot->AttachChild(m_kRig.m_spShape);
    }
    // The UV controller becomes the next link of the root's chain as well.
    void LinkIntoObjectChain() { m_spTurn->SetNext(m_kRig.m_spController); }

    SgPointer<SgNode> m_spRoot;
    SgPointer<SgKeyframeController> m_spTurn;
    UVRig m_kRig;
};

class SgControllerChainFile : public ::testing::Test {
protected:
    void SetUp() override { VeskLogResetForTests(); }
    void TearDown() override { VeskLogResetForTests(); }

    // Loads the damaged file: refused as damaged, nothing of it left while the stream lives, and
    // one log line naming the file and the controller's record.
    void ExpectRefused(const std::string& kBytes, const char* pcRecord, const char* pcWhat) {
        const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
        {
            SgStream kStream;
            EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes, "chains.vrf")) << pcWhat;
            EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED) << pcWhat;
            EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u) << pcWhat;
            EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive) << pcWhat;
        }
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        EXPECT_NE(kLog.find("Scene file 'chains.vrf', record " + std::string(pcRecord) + ", object "),
                  std::string::npos)
            << pcWhat << "\n"
            << kLog;
        EXPECT_NE(kLog.find("the file is damaged"), std::string::npos) << pcWhat << "\n" << kLog;
        VeskLogResetForTests();
    }

    TempDir m_kDir{true};
};

SgPointer<SgNode> LoadRoot(SgStream& kStream, const std::string& kBytes) {
    if (!SgLoadSceneBytes(kStream, kBytes, "chains.vrf")) return nullptr;
    return SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
}

}  // namespace

TEST_F(SgControllerChainFile, AKeyframeControllerInAPropertysChainIsRefused) {
    {
        // The fuzzing shape: the controller is the property chain's next link and the first of an
        // object that nothing holds, its target; once loaded, that object would go and the tree's
        // update would write into it.
        PropertyScene kScene(Place::UNHELD);
        kScene.LinkIntoPropertyChain();
        ExpectRefused(WriteFile(kScene.m_spRoot, kScene.m_spMoved), "SgKeyframeController",
                      "in the property's chain, its target held by nothing");
    }
    {
        // Both chains held by the tree: still one controller in two chains.
        PropertyScene kScene(Place::CHILD);
        kScene.LinkIntoPropertyChain();
        ExpectRefused(WriteFile(kScene.m_spRoot, nullptr), "SgKeyframeController",
                      "in the property's chain and its target's");
    }
    {
        // In its target's chain only, but the target is held by nothing and the controller by the
        // top-level list.
        PropertyScene kScene(Place::UNHELD);
        ExpectRefused(WriteFile(kScene.m_spRoot, kScene.m_spMoved, kScene.m_spMove), "SgKeyframeController",
                      "a top-level controller whose target nothing holds");
    }
}

TEST_F(SgControllerChainFile, AKeyframeControllerOfTheSameShapeInOneChainLoadsAndMoves) {
    PropertyScene kScene(Place::CHILD);
    SgStream kStream;
    const SgPointer<SgNode> spRoot = LoadRoot(kStream, WriteFile(kScene.m_spRoot, nullptr));
    ASSERT_NE(spRoot, nullptr) << SgStream::LastErrorText();
    SgAVObject* pkMoved = spRoot->GetObjectByName("Moved");
    ASSERT_NE(pkMoved, nullptr);
    ASSERT_NE(pkMoved->GetControllers(), nullptr);
    EXPECT_EQ(pkMoved->GetControllers()->GetTarget(), pkMoved);
    const SgProperty* pkAlpha = spRoot->GetProperty(SgProperty::ALPHA);
    ASSERT_NE(pkAlpha, nullptr);
    ASSERT_NE(pkAlpha->GetControllers(), nullptr);
    EXPECT_EQ(pkAlpha->GetControllers()->GetNext(), nullptr);

    spRoot->Update(0.0f);
    spRoot->Update(1.0f);
    EXPECT_NEAR(pkMoved->GetTranslate().y, 2.0f, 1e-5f);
    spRoot->Update(2.0f);
    EXPECT_NEAR(pkMoved->GetWorldTranslate().y, 4.0f, 1e-5f);
}

TEST_F(SgControllerChainFile, AUVControllerInAnObjectsChainIsRefused) {
    {
        ObjectScene kScene(Place::UNHELD);
        kScene.LinkIntoObjectChain();
        ExpectRefused(WriteFile(kScene.m_spRoot, kScene.m_kRig.m_spShape), "SgUVController",
                      "in the root's chain, its target held by nothing");
    }
    {
        ObjectScene kScene(Place::CHILD);
        kScene.LinkIntoObjectChain();
        ExpectRefused(WriteFile(kScene.m_spRoot, nullptr), "SgUVController", "in the root's chain and its target's");
    }
}

TEST_F(SgControllerChainFile, AUVControllerOfTheSameShapeInOneChainLoadsAndScrolls) {
    ObjectScene kScene(Place::CHILD);
    SgStream kStream;
    const SgPointer<SgNode> spRoot = LoadRoot(kStream, WriteFile(kScene.m_spRoot, nullptr));
    ASSERT_NE(spRoot, nullptr) << SgStream::LastErrorText();
    auto* pkSquare = SgDynamicCast<SgTriShape>(spRoot->GetObjectByName("Square"));
    ASSERT_NE(pkSquare, nullptr);
    auto* pkUV = SgDynamicCast<SgUVController>(pkSquare->GetControllers());
    ASSERT_NE(pkUV, nullptr);
    EXPECT_EQ(pkUV->GetTarget(), pkSquare);
    ASSERT_NE(spRoot->GetControllers(), nullptr);
    EXPECT_EQ(spRoot->GetControllers()->GetNext(), nullptr);

    // What the written controller does to its own square at time 2 the loaded one does to its.
    kScene.m_kRig.m_spController->Update(2.0f);
    kScene.m_kRig.m_spController->ApplyDeferredUpdate();
    const std::vector<SgPoint2> kExpected = kScene.m_kRig.Coords(1);
    ASSERT_NE(kExpected, UVRig::Square());
    spRoot->Update(2.0f);
    pkUV->ApplyDeferredUpdate();
    const SgGeometryData* pkData = pkSquare->GetModelData();
    ASSERT_NE(pkData, nullptr);
    const SgPoint2* pkCoords = pkData->GetTextureSet(1);
    ASSERT_NE(pkCoords, nullptr);
    ExpectCoords(std::vector<SgPoint2>(pkCoords, pkCoords + pkData->GetVertexCount()), kExpected, "loaded square");
}

}  // namespace SgControllerChainFileTestFile
