/*
 * Exercises geometry data and shapes: full-width data identities, bounds and packed texture sets,
 * purging dying data from renderers, world-space caches, and transforms applied to shared data. A
 * second fixture runs the shared draw steps through a recording renderer to check which property
 * state and cull plane mask each draw chooses. Path names are checked for how they are cut to fit
 * a buffer and for the cap on how many objects they name. The fixtures reset the global geometry
 * and scene state after each test, so the identity counter and registrations do not leak between
 * tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "tests/Libraries/SgSDK/geometry/GeometryTestKinds.h"

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace {

// Fills every slot with a default value. The arrays are handed to data objects that take them
// over, which is why they come from VeskMem rather than new[].
template <class T>
T* NewArray(unsigned int uiCount) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
    for (unsigned int i = 0; i < uiCount; ++i) pkArray[i] = T();
    return pkArray;
}

// Smallest concrete data kind. CalculateNormals does nothing, so normals made by EnsureNormals
// keep their default value. Null is passed for the base constructor's fourth array.
class TestData : public SgGeometryData {
public:
    TestData(unsigned short usCount, SgPoint3* pkVertex, SgPoint3* pkNormal = nullptr, SgPoint2* pkTexture = nullptr)
        : SgGeometryData(usCount, pkVertex, pkNormal, nullptr, pkTexture) {}
    void CalculateNormals() override {}
};

// Plain concrete shape over any data, used where only the base shape behaviour is under test.
class TestShape : public SgGeometry {
public:
    explicit TestShape(SgGeometryData* pkData) : SgGeometry(pkData) {}
};

// Points (i, 0, 0) for i from 0 to n-1. For example, Line(3) spans x 0..2 with bound centre (1, 0,
// 0) and radius 1, and Line(4) has centre 1.5 and radius 1.5.
SgPoint3* Line(unsigned short usCount) {
    SgPoint3* pkPoints = NewArray<SgPoint3>(usCount);
    for (unsigned int i = 0; i < usCount; ++i) pkPoints[i] = SgPoint3(static_cast<float>(i), 0.0f, 0.0f);
    return pkPoints;
}

class SgGeometryTest : public ::testing::Test {
protected:
    // Resets the shared identity counter that the first test moves.
    void TearDown() override { SgGeometryState::ResetForTests(); }
};

}  // namespace

TEST_F(SgGeometryTest, DataIdentitiesNeverRepeatPastSixteenBits) {
    // The counter is past where a 16-bit one would have wrapped: identities stay distinct.
    SgGeometryState::Get().m_ullNextDataID = 65535;
    // With the counter at 65535, the first data takes 65535 and the second 65536.
    SgPointer<TestData> spFirst = new TestData(0, nullptr);
    SgPointer<TestData> spSecond = new TestData(0, nullptr);
    EXPECT_EQ(spFirst->GetID(), 65535u);
    EXPECT_EQ(spSecond->GetID(), 65536u);
    // 65536 & 0xFFFF is 0, so this holds only if the identity keeps bits above 16.
    EXPECT_NE(spSecond->GetID() & 0xFFFFu, spSecond->GetID());
}

TEST_F(SgGeometryTest, ConstructionBoundAndTextureSets) {
    SgPointer<TestData> spData = new TestData(3, Line(3));
    EXPECT_EQ(spData->GetBound().m_kCenter, SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spData->GetBound().m_fRadius, 1.0f);
    EXPECT_EQ(spData->GetTextureSets(), 0);
    EXPECT_EQ(spData->GetTextureSet(0), nullptr);
    EXPECT_EQ(spData->GetChangedFlags(), 0);

    SgPoint2 akFirst[3] = {{0, 0}, {1, 0}, {1, 1}};
    SgPoint2 akSecond[3] = {{5, 5}, {6, 6}, {7, 7}};
    ASSERT_TRUE(spData->AppendTextureSet(akFirst));
    EXPECT_EQ(spData->GetTextureSets(), 1);
    ASSERT_TRUE(spData->AppendTextureSet(akSecond));
    EXPECT_EQ(spData->GetTextureSets(), 2);
    // Sets are packed back to back, one vertex count apart: set 1 begins 3 points after set 0.
    EXPECT_EQ(spData->GetTextureSet(1), spData->GetTextureSet(0) + 3);
    EXPECT_EQ(spData->GetTextureSet(0)[2], akFirst[2]);
    EXPECT_EQ(spData->GetTextureSet(1)[0], akSecond[0]);
    // An index at or past the set count gives null rather than running off the end.
    EXPECT_EQ(spData->GetTextureSet(2), nullptr);

    spData->EnsureNormals(true);
    ASSERT_NE(spData->GetNormals(), nullptr);
    EXPECT_EQ(spData->GetNormals()[2], SgPoint3());

    // Replacing frees the old arrays (the sanitizer build sees a leak otherwise).
    spData->ReplaceData(4, Line(4), nullptr, nullptr, nullptr);
    EXPECT_EQ(spData->GetVertexCount(), 4);
    EXPECT_EQ(spData->GetTextureSets(), 0);
    // Line(4) gives centre 1.5 and radius 1.5. The null texture argument leaves no sets.
    EXPECT_EQ(spData->GetBound().m_fRadius, 1.5f);
}

TEST_F(SgGeometryTest, DyingDataIsPurgedFromEveryRenderer) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    // The data is labelled while only a raw pointer holds it. The inner scope's pointer then takes
    // and drops the only reference, which destroys it.
    TestData* pkData = new TestData(1, Line(1));
    spRenderer->Label(pkData, "data");
    { SgPointer<TestData> spData = pkData; }
    EXPECT_EQ(spRenderer->Log(), (std::vector<std::string>{"PurgeGeometryData(data)"}));
}

TEST_F(SgGeometryTest, WorldCachesFollowTransformAndData) {
    // The model bound of Line(2) is centre (0.5, 0, 0), radius 0.5. Scale 2 plus translate (0, 5,
    // 0) makes it centre (1, 5, 0), radius 1.
    SgPointer<TestShape> spShape = new TestShape(new TestData(2, Line(2)));
    spShape->SetTranslate(SgPoint3(0.0f, 5.0f, 0.0f));
    spShape->SetScale(2.0f);
    spShape->Update(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_EQ(spShape->GetWorldBound().m_kCenter, SgPoint3(1.0f, 5.0f, 0.0f));
    EXPECT_EQ(spShape->GetWorldBound().m_fRadius, 1.0f);

    // The world vertex cache exists only after CreateWorldVertices. UpdateWorldVertices then maps
    // (1, 0, 0) to 2·(1, 0, 0) + (0, 5, 0).
    EXPECT_EQ(spShape->GetWorldVertices(), nullptr);
    spShape->CreateWorldVertices();
    spShape->UpdateWorldVertices();
    EXPECT_EQ(spShape->GetWorldVertices()[1], SgPoint3(2.0f, 5.0f, 0.0f));

    // New data with more vertices grows the cache and refreshes it.
    spShape->SetModelData(new TestData(4, Line(4)));
    // Vertex 3 is (3, 0, 0), which becomes 2·3 = 6 in x, lifted to y = 5.
    EXPECT_EQ(spShape->GetWorldVertices()[3], SgPoint3(6.0f, 5.0f, 0.0f));
    // A null argument leaves the current data in place, so the count stays 4.
    spShape->SetModelData(nullptr);
    EXPECT_EQ(spShape->GetModelData()->GetVertexCount(), 4);

    spShape->DestroyWorldVertices();
    EXPECT_EQ(spShape->GetWorldVertices(), nullptr);
}

TEST_F(SgGeometryTest, ApplyTransformChangesTheSharedData) {
    SgPointer<TestData> spData = new TestData(2, Line(2), NewArray<SgPoint3>(2));
    spData->GetNormals()[0] = SgPoint3(0.0f, 1.0f, 0.0f);
    SgPointer<TestShape> spFirst = new TestShape(spData);
    SgPointer<TestShape> spSecond = new TestShape(spData);

    SgMatrix3 kScale;
    kScale.MakeDiagonal(2.0f, 4.0f, 1.0f);
    // Vertex (1, 0, 0) scales to (2, 0, 0) and shifts to (3, 0, 0). The normal's y is divided by
    // the y scale, so 1 becomes 0.25. The second shape shares the data, so it sees the change.
    spFirst->ApplyTransform(kScale, SgPoint3(1.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(spSecond->GetVertices()[1], SgPoint3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(spSecond->GetNormals()[0], SgPoint3(0.0f, 0.25f, 0.0f));
    // The vertices are now x 1 and 3, so the recomputed centre is (2, 0, 0). No changed flag is
    // raised.
    EXPECT_EQ(spData->GetBound().m_kCenter, SgPoint3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(spData->GetChangedFlags(), 0);
}

namespace {

// A shape at (10, 0, 0) seen by a camera at the origin looking along +x, drawn through the
// shared draw steps into a recording renderer.
class SgGeometryDrawTest : public ::testing::Test {
protected:
    // Labels turn the renderer's log lines into "own", "faded" and "data". Properties must be
    // updated before the own state can be labelled, and the faded state is looked up from that own
    // state.
    void SetUp() override {
        RegisterGeometryTestKinds();
        m_spRenderer->SetLogDrawStates(true);
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        m_spCamera->SetRenderer(m_spRenderer);
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spShape->SetTranslate(SgPoint3(10, 0, 0));
        m_spShape->AttachProperty(m_spFade);
        m_spShape->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spShape->UpdateProperties();
        m_spRenderer->Label(m_spShape->GetModelData(), "data");
        m_spRenderer->Label(m_spShape->GetPropertyState(), "own");
        m_spRenderer->Label(m_spFade->GetFadedState(m_spShape->GetPropertyState()), "faded");
    }
    void TearDown() override {
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
    }
    // The renderer's log of one draw with the camera's plane state word given.
    std::vector<std::string> Draw(unsigned int uiPlaneState) {
        const unsigned int auiState[4] = {uiPlaneState, 0, 0, 0};
        m_spCamera->SetPlaneState(auiState);
        m_spRenderer->ClearLog();
        m_spShape->OnVisible(m_spCamera);
        return m_spRenderer->Log();
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    SgPointer<SgCamera> m_spCamera = new SgCamera;
    SgPointer<SgFadeProperty> m_spFade = new SgFadeProperty;
    SgPointer<GeomTestShape> m_spShape = new GeomTestShape(new GeomTestData(2, Line(2)));
};

}  // namespace

TEST_F(SgGeometryDrawTest, FadeValueChoosesBetweenOwnAndFadedState) {
    struct Case {
        unsigned char ucValue;
        bool bFadeActive;
        const char* pcState;
    };
    // Both extremes, 0 and 255, draw with the own state. Values 1 to 254 draw faded only while the
    // fade property is active.
    const Case akCases[] = {
        {255, true, "own"}, {0, true, "own"}, {1, true, "faded"}, {128, true, "faded"}, {254, true, "faded"},
        {128, false, "own"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucValue));
        m_spFade->SetFadeActive(kCase.bFadeActive);
        m_spShape->SetFadeValue(kCase.ucValue);
        const std::vector<std::string> kLog = Draw(0x3F);
        ASSERT_FALSE(kLog.empty());
        // The last logged call is the draw, and it names the chosen state.
        EXPECT_NE(kLog.back().find(std::string(" with ") + kCase.pcState + ", null"), std::string::npos) << kLog.back();
        // Each object brings its own value into the shared fade property; it keeps its own state.
        EXPECT_EQ(m_spFade->GetFadeValue(), kCase.ucValue);
        EXPECT_EQ(m_spShape->GetPropertyState()->GetFade(), m_spFade.Get());
    }
}

TEST_F(SgGeometryDrawTest, PlaneMaskFromTheCameraOrTheBound) {
    struct Case {
        const char* pcName;
        bool bOwnPlanes;
        unsigned int uiPlaneState;
        const char* pcMask;
    };
    // Without own planes the mask is 0x3F with the known-inside bits cleared. For example, 0x3F
    // minus 0x03 gives 0x3C, and 0x3F minus 0x02 gives 0x3D.
    const Case akCases[] = {
        {"complement of the state", false, 0x03, "0x3C"},
        {"nothing known inside", false, 0x00, "0x3F"},
        // Near and far already known inside: the bound decides, and it is wholly inside.
        {"own planes, bound inside", true, 0x03, "0x00"},
        // Near or far still open: the camera's mask stands.
        {"own planes, near open", true, 0x02, "0x3D"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_spShape->SetExtraFlagBit(kCase.bOwnPlanes, SgAVObject::OWN_CLIP_PLANES_BIT);
        const std::vector<std::string> kLog = Draw(kCase.uiPlaneState);
        ASSERT_GE(kLog.size(), 2u);
        // The plane mask call is the one just before the draw.
        EXPECT_EQ(kLog[kLog.size() - 2], std::string("SetCullPlaneMask(0, 0, 0, ") + kCase.pcMask + ")");
    }
}

// The unnamed middle node appears as "(null)". Cuts fall only after a separator: a length of 15
// cannot hold the 15 characters plus a terminator, so the path stops at "top.(null)." (11
// characters). A length of 11 or less drops to "top.", and a length under 5 gives an empty string.
TEST(SgPathNameTest, NamesFromTheFarthestAncestorAndCutsThatFit) {
    SgPointer<SgNode> spTop = new SgNode;
    spTop->SetName("top");
    SgNode* pkMiddle = new SgNode;
    spTop->AttachChild(pkMiddle);
    SgNode* pkLeaf = new SgNode;
    pkLeaf->SetName("leaf");
    pkMiddle->AttachChild(pkLeaf);

    struct Case {
        int iLength;
        const char* pcText;
    };
    // The whole path is 15 characters.
    const Case akCases[] = {
        {64, "top.(null).leaf"}, {16, "top.(null).leaf"}, {15, "top.(null)."}, {12, "top.(null)."},
        {11, "top."},           {5, "top."},             {4, ""},            {1, ""},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.iLength);
        // The buffer has 8 extra 'x' bytes past the stated length, so writes beyond it would show
        // up.
        std::vector<char> kBuffer(static_cast<size_t>(kCase.iLength) + 8, 'x');
        EXPECT_EQ(pkLeaf->GetPathName(kBuffer.data(), kCase.iLength), kBuffer.data());
        EXPECT_STREQ(kBuffer.data(), kCase.pcText);
        // Nothing after the terminator is touched.
        for (size_t i = std::strlen(kBuffer.data()) + 1; i < kBuffer.size(); ++i) ASSERT_EQ(kBuffer[i], 'x') << i;
    }

    char acUntouched[4] = {'a', 'b', 'c', '\0'};
    // A zero length leaves the buffer as it was and still returns it. A null buffer returns null.
    EXPECT_EQ(pkLeaf->GetPathName(acUntouched, 0), acUntouched);
    EXPECT_STREQ(acUntouched, "abc");
    EXPECT_EQ(pkLeaf->GetPathName(nullptr, 10), nullptr);
}

// Sixty nodes in a chain, all named "n". The expected 50 names take 99 characters, far under 512,
// so the cut comes from the name count and not from the buffer size.
TEST(SgPathNameTest, AtMostFiftyObjectsAreNamed) {
    SgPointer<SgNode> spTop = new SgNode;
    spTop->SetName("n");
    SgNode* pkBottom = spTop;
    for (int i = 0; i < 59; ++i) {
        SgNode* pkChild = new SgNode;
        pkChild->SetName("n");
        pkBottom->AttachChild(pkChild);
        pkBottom = pkChild;
    }
    char acBuffer[512];
    pkBottom->GetPathName(acBuffer, sizeof acBuffer);
    std::string kExpected = "n";
    for (int i = 1; i < 50; ++i) kExpected += ".n";
    EXPECT_EQ(std::string(acBuffer), kExpected);
}
