// The bolt on a small scene of its own: its settings and the nodes it finds, the points' jitter
// and its timing, the strips it builds for both strip modes, the afterimage skins, and what it
// draws on Mesa.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgCollisionSwitch.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/effects/CEffectBolt.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tests/game/shadows/OffscreenGL.h"

namespace {

// Tests the bolt effect on a small node tree that the fixture builds: a root holding an end node,
// a second start node and the bolt node that each test adds through Make, whose ini text
// EffectMaker turns into a CEffectBolt. Each frame goes through UpdateForCamera with a camera 40
// units up, in steps of kStep seconds, so frame n falls at n times 0.02 s. The shared random
// generator is reset in SetUp and TearDown, and before loops that compare shapes, so every renewal
// draws the same numbers on every run. Loops over cases detach the bolt node at the end of each
// case, so the next Make attaches a fresh one under the same root. ComputeVertices is also called
// directly as a static function, and one test draws through an offscreen GL context and reads
// pixels back.
constexpr float kStep = 0.02f;

// Copies a skin's strip vertices into a vector so shapes can be compared with == across frames;
// the skin must already have strips, because m_spStrips is dereferenced without a check.
std::vector<SgPoint3> VerticesOf(const CEffectBolt::Skin& kSkin) {
    const SgTriStripsData* pkData = kSkin.m_spStrips->GetTriStripsData();
    return std::vector<SgPoint3>(pkData->GetVertices(), pkData->GetVertices() + pkData->GetVertexCount());
}

// A bolt node at the origin under a root that also holds its end 10 units along x ("End") and a
// second start point ("Start"); a camera 40 units up looks down at the origin.
class BoltTest : public ::testing::Test {
protected:
    // The generator is reset first so renewals start from its start seed. End and start are found
    // by their EffectName, so "..\End" and "..\Start" reach them from a sibling. The end at
    // (10,0,0) gives a 10-unit bolt along +x.
    void SetUp() override {
        CVeskRandom::ResetSharedForTests();
        m_spRoot = MakeNode("root");
        m_spEnd = MakeNode("end", "[Effect]\r\nEffectName=End\r\n");
        m_spEnd->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
        m_spStart = MakeNode("start", "[Effect]\r\nEffectName=Start\r\n");
        m_spStart->SetTranslate(SgPoint3(0.0f, 5.0f, 0.0f));
        m_spRoot->AttachChild(m_spEnd);
        m_spRoot->AttachChild(m_spStart);
        m_spCamera = new SgCamera;
        m_spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 40.0f));
        m_spCamera->Update(0.0f, true);
        m_spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f));
    }
    // Reset again so one test's draws do not leave generator state behind for the next test.
    void TearDown() override { CVeskRandom::ResetSharedForTests(); }

    // A bolt from a node named "bolt" with "[Effect] InitiallyEnabled=1", TargetName "..\End" and
    // the text given after.
    CEffectBolt* Make(const std::string& kIni, const char* pcTarget = "..\\End", const char* pcSource = "") {
        // Lines end in CRLF. An empty pcSource still writes "SourceName=" with nothing after it,
        // and the first test shows that this makes the bolt node its own source. The root is
        // updated before the maker runs, so the nodes have world transforms when the bolt looks
        // them up. Each call attaches another "bolt" node, so loops detach the previous one first.
        const std::string kText = std::string("[Effect]\r\nInitiallyEnabled=1\r\nTargetName=") + pcTarget +
                                  "\r\nSourceName=" + pcSource + "\r\n" + kIni;
        m_spNode = MakeNode("bolt", kText.c_str());
        m_spRoot->AttachChild(m_spNode);
        m_spRoot->Update(0.0f, true);
        return m_kMaker.Make(m_spNode);
    }
    // The frame-th frame of kStep seconds (from 1).
    void Frame(CEffectBolt* pkBolt, int iFrame) {
        // Passes the absolute time and the step, e.g. frame 3 is time 0.06 s. Calling it again
        // with the same frame number repeats that time, which the timing test relies on.
        pkBolt->UpdateForCamera(m_spCamera, kStep * static_cast<float>(iFrame), kStep);
    }

    // Holds the type and the ini that the bolts are read from; tests read m_kMaker.Ini() back to
    // see the keys a bolt added.
    EffectMaker<CEffectBoltType, CEffectBolt> m_kMaker;
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgNode> m_spEnd;
    SgPointer<SgNode> m_spStart;
    SgPointer<SgNode> m_spNode;
    SgPointer<SgCamera> m_spCamera;
};

TEST_F(BoltTest, FindsItsSourceAndTargetAndWithoutEitherDrawsNothing) {
    struct Case {
        const char* pcSource;
        const char* pcTarget;
        const char* pcSourceNode;  // "bolt", "start" or null
        bool bTarget;
        const char* pcLogged;  // a name the log line holds, or null for an empty log
    };
    // An empty source means the bolt node itself. A source that is not found leaves no source and
    // logs its name along with the bolt node's name. A target that is not found keeps the bolt as
    // source but has no target and is logged too. Only a case with both ends gets strips.
    for (const Case& kCase : {Case{"", "..\\End", "bolt", true, nullptr}, Case{"..\\Start", "..\\End", "start", true, nullptr},
                              Case{"..\\Nowhere", "..\\End", nullptr, true, "Nowhere"},
                              Case{"", "..\\Gone", "bolt", false, "Gone"}}) {
        SCOPED_TRACE(std::string(kCase.pcSource) + " -> " + kCase.pcTarget);
        CEffectBolt* pkBolt = nullptr;
        // ErrorLogOf returns what was logged while the lambda ran, so the log is tied to this Make
        // call alone.
        const std::string kLog = ErrorLogOf([&] {
            pkBolt = Make("[BOLT]\r\nNrSkins=1\r\n", kCase.pcTarget, kCase.pcSource);
        });
        ASSERT_NE(pkBolt, nullptr);
        if (kCase.pcLogged) {
            EXPECT_NE(kLog.find(kCase.pcLogged), std::string::npos) << kLog;
            EXPECT_NE(kLog.find("bolt"), std::string::npos) << kLog;
        } else {
            EXPECT_EQ(kLog, "");
        }
        SgAVObject* pkSource = pkBolt->GetSource();
        EXPECT_EQ(std::string(pkSource ? pkSource->GetName() : ""), kCase.pcSourceNode ? kCase.pcSourceNode : "");
        EXPECT_EQ(pkBolt->GetTarget() != nullptr, kCase.bTarget);
        if (pkSource) {
            // A found source is the bolt's single extra node, whether it is the bolt node or
            // another node.
            ASSERT_EQ(pkBolt->GetExtraNodeCount(), 1);
            EXPECT_EQ(pkBolt->GetExtraNode(0), pkSource);
        }
        Frame(pkBolt, 1);
        ASSERT_EQ(pkBolt->GetSkinCount(), 1);
        const bool bDrawn = kCase.pcSourceNode && kCase.bTarget;
        // The check runs after one frame, because strips are built during UpdateForCamera, not
        // when the bolt is made.
        EXPECT_EQ(pkBolt->GetSkin(0).m_spStrips != nullptr, bDrawn);
        if (bDrawn) {
            EXPECT_EQ(pkBolt->GetSkin(0).m_spStrips->GetParent(), pkSource);
            // The end point lies in the source's space.
            ExpectNear(pkBolt->GetPositions().back(), m_spEnd->GetWorldTranslate() - pkSource->GetWorldTranslate());
        }
        m_spRoot->DetachChild(m_spNode);
    }
}

TEST_F(BoltTest, ReadsItsSettingsAddsMissingKeysAndTheTypeDescribesThem) {
    struct Case {
        const char* pcSpace;
        const char* pcVector;
        int iSpace;
        SgPoint3 kVector;
    };
    const float r = std::sqrt(0.5f);
    // Vectors are normalised, e.g. "0, 3, 4" has length 5 and becomes (0, 0.6, 0.8). "1,2" has too
    // few parts and "1,0,0,5" too many, and both fall back to (0,0,1). A zero vector stays zero.
    // The unknown word "xx" gives camera space.
    for (const Case& kCase : {Case{"BS", "1,1,0", CEffectBolt::SPACE_BOLT, SgPoint3(r, r, 0.0f)},
                              Case{"OS", "0, 3, 4", CEffectBolt::SPACE_OBJECT, SgPoint3(0.0f, 0.6f, 0.8f)},
                              Case{"WS", "1,2", CEffectBolt::SPACE_WORLD, SgPoint3(0.0f, 0.0f, 1.0f)},
                              Case{"CS", "0,0,0", CEffectBolt::SPACE_CAMERA, SgPoint3(0.0f, 0.0f, 0.0f)},
                              Case{"xx", "1,0,0,5", CEffectBolt::SPACE_CAMERA, SgPoint3(0.0f, 0.0f, 1.0f)}}) {
        SCOPED_TRACE(std::string(kCase.pcSpace) + " " + kCase.pcVector);
        CEffectBolt* pkBolt = Make(std::string("[BOLT]\r\nAmplitudeVectorSpace=") + kCase.pcSpace +
                                   "\r\nAmplitudeVector=" + kCase.pcVector + "\r\nNrSkins=3\r\nFrequency=30\r\n");
        ASSERT_NE(pkBolt, nullptr);
        EXPECT_EQ(pkBolt->GetAmplitudeSpace(), kCase.iSpace);
        ExpectNear(pkBolt->GetAmplitudeVector(), kCase.kVector);
        // NrPoints is not in the text, so this is its default of 10.
        EXPECT_EQ(pkBolt->GetNrPoints(), 10);
        ASSERT_EQ(pkBolt->GetSkinCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // Skin i runs at Frequency / (i + 1): 30, 15 and 10 here.
            EXPECT_FLOAT_EQ(pkBolt->GetSkin(i).m_fFrequency, 30.0f / static_cast<float>(i + 1)) << i;
            EXPECT_EQ(pkBolt->GetSkin(i).m_kMaterialName, VeskString::Format("BoltMaterial%d", i));
        }
        const CVeskIniSection* pkBoltSection = m_kMaker.Ini()->FindSection("BOLT");
        ASSERT_NE(pkBoltSection, nullptr);
        // Keys missing from the text are written into the BOLT section with their defaults.
        for (const char* pcKey : {"AdjustJointLength", "Amplitude1", "Amplitude2", "Width", "NrPoints", "SingleStrip",
                                  "SmoothMovement"})
            EXPECT_NE(pkBoltSection->FindEntry(pcKey), nullptr) << pcKey;
        // A skin section is written only for skins that exist: NrSkins=3 gives BoltSkin0 to
        // BoltSkin2 and no BoltSkin3.
        EXPECT_NE(m_kMaker.Ini()->FindSection("BoltSkin2"), nullptr);
        EXPECT_EQ(m_kMaker.Ini()->FindSection("BoltSkin3"), nullptr);
        m_spRoot->DetachChild(m_spNode);
    }

    // DescribeSettings writes the defaults: three skins at frequency 20, shown to two decimals, so
    // the skins get 20/1, 20/2 and 20/3 = 6.67.
    CVeskIniFile kKeys("keys.ini");
    m_kMaker.Type().DescribeSettings(&kKeys);
    EXPECT_EQ(kKeys.FindSection("BOLT")->GetString("NrSkins", ""), "3");
    EXPECT_EQ(kKeys.FindSection("BOLT")->GetString("Frequency", ""), "20.00");
    EXPECT_EQ(kKeys.FindSection("BOLT")->GetString("AdjustJointLength", ""), "1");
    for (const auto& [pcSection, pcFrequency] :
         {std::pair{"BoltSkin0", "20.00"}, std::pair{"BoltSkin1", "10.00"}, std::pair{"BoltSkin2", "6.67"}}) {
        const CVeskIniSection* pkSkin = kKeys.FindSection(pcSection);
        ASSERT_NE(pkSkin, nullptr) << pcSection;
        EXPECT_EQ(pkSkin->GetString("Frequency", ""), pcFrequency);
    }
    EXPECT_EQ(kKeys.FindSection("BoltSkin1")->GetString("CloneMaterialFrom", ""), "BoltMaterial1");
}

TEST_F(BoltTest, AnUnknownSpaceWordJittersInCameraSpace) {
    // The camera looks down at the bolt, rotated so that its x axis is not the world's.
    m_spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 40.0f));
    m_spCamera->Update(0.0f, true);
    // An up vector of (1,1,0) turns the camera about its view line, so its x axis lies diagonally
    // in world space.
    m_spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 1.0f, 0.0f));
    std::vector<std::vector<SgPoint3>> kShapes;
    for (const char* pcSpace : {"CS", "xx", "WS"}) {
        // Reset on each pass so all three bolts draw the same numbers, and any difference between
        // them comes from the space word alone.
        CVeskRandom::ResetSharedForTests();
        CEffectBolt* pkBolt = Make(std::string("[BOLT]\r\nNrPoints=6\r\nNrSkins=1\r\nAmplitudeVector=1,0,0\r\nAmplitudeVectorSpace=") + pcSpace + "\r\n");
        // Three frames reach 0.06 s, past the first renewal at the default frequency of 20.
        for (int i = 1; i <= 3; ++i) Frame(pkBolt, i);
        kShapes.push_back(pkBolt->GetPositions());
        if (std::string(pcSpace) == "xx") {
            // Every inner point is off the bolt's line along the camera's x axis only.
            const SgPoint3 kAxis = m_spCamera->GetWorldRotate() * SgPoint3(1.0f, 0.0f, 0.0f);
            for (int j = 1; j < 5; ++j) {
                const CEffectBolt::PointOffset& kOffset = pkBolt->GetCurrentOffsets()[j];
                // With 6 points the 10-unit line has 5 segments, so point j sits at m_fAlong / 5
                // of it plus m_fSide along the camera's x axis; an along of 2.5 gives x 5.
                ExpectNear(pkBolt->GetPositions()[j] - SgPoint3(10.0f * kOffset.m_fAlong / 5.0f, 0.0f, 0.0f), kAxis * kOffset.m_fSide);
            }
        }
        m_spRoot->DetachChild(m_spNode);
    }
    // "xx" must match "CS" point for point, while "WS" must move point 2 by more than 1e-3.
    for (size_t j = 0; j < kShapes[0].size(); ++j) ExpectNear(kShapes[1][j], kShapes[0][j]);
    EXPECT_GT((kShapes[2][2] - kShapes[0][2]).Length(), 1e-3f);
}

TEST_F(BoltTest, TwoPointsGiveOneStraightSegmentInEitherStripMode) {
    // Looking down -z at a bolt along +x, the strip's side is +y; one segment has no joint.
    const std::vector<SgPoint3> kExpected = {SgPoint3(0, 1, 0), SgPoint3(0, -1, 0), SgPoint3(10, 1, 0), SgPoint3(10, -1, 0)};
    // All four combinations must give the same strip, because a single segment has no joint for
    // either setting to change.
    for (const char* pcMode : {"SingleStrip=0\r\nAdjustJointLength=0", "SingleStrip=0\r\nAdjustJointLength=1",
                               "SingleStrip=1\r\nAdjustJointLength=0", "SingleStrip=1\r\nAdjustJointLength=1"}) {
        SCOPED_TRACE(pcMode);
        CEffectBolt* pkBolt = Make(std::string("[BOLT]\r\nNrPoints=2\r\nNrSkins=1\r\n") + pcMode + "\r\n");
        // Four frames run past the first renewal, so the check also covers a renewed two-point
        // bolt.
        for (int i = 1; i <= 4; ++i) Frame(pkBolt, i);
        ASSERT_EQ(pkBolt->GetPositions().size(), 2u);
        const SgTriStripsData* pkData = pkBolt->GetSkin(0).m_spStrips->GetTriStripsData();
        ASSERT_EQ(pkData->GetVertexCount(), 4);
        EXPECT_EQ(pkData->GetTriangleCount(), 2);
        ASSERT_EQ(pkData->GetStripCount(), 1);
        EXPECT_EQ(pkData->GetStripLengths()[0], 4);
        for (unsigned short i = 0; i < 4; ++i) {
            ExpectNear(pkData->GetVertices()[i], kExpected[i]);
            EXPECT_EQ(pkData->GetStripLists()[i], i);
            // The colour is a fixed pink (1, 0.5, 0.5, 1). The texture u alternates 0 and 1 across
            // the strip's two sides, and v stays 0.
            EXPECT_EQ(pkData->GetColors()[i], SgColorA(1.0f, 0.5f, 0.5f, 1.0f));
            EXPECT_EQ(pkData->GetTextures()[i], SgPoint2(i % 2 == 0 ? 0.0f : 1.0f, 0.0f));
        }
        m_spRoot->DetachChild(m_spNode);
    }
}

TEST(BoltVertices, JointsAreAveragedInOneStripAndLengthenedInSeparateStrips) {
    // A right angle: along +x, then along +y; the view looks down -z; half width 2.
    const std::vector<SgPoint3> kPoints = {SgPoint3(0, 0, 0), SgPoint3(10, 0, 0), SgPoint3(10, 10, 0)};
    const SgPoint3 kView(0.0f, 0.0f, -1.0f);
    struct Case {
        bool bSingle;
        bool bAdjust;
        std::vector<SgPoint3> kVertices;
    };
    // One strip has 2 vertices per point (6 here), separate strips 4 per segment (8 here). At the
    // corner of one strip the sides are averaged: +y for the first segment and -x for the second
    // average to (-0.5, 0.5), and times half width 2 that gives (-1, 1). So the corner pair is
    // (9,1) and (11,-1).
    const std::vector<Case> kCases = {
        {true, false, {SgPoint3(0, 2, 0), SgPoint3(0, -2, 0), SgPoint3(9, 1, 0), SgPoint3(11, -1, 0), SgPoint3(8, 10, 0), SgPoint3(12, 10, 0)}},
        {false, false, {SgPoint3(0, 2, 0), SgPoint3(0, -2, 0), SgPoint3(10, 2, 0), SgPoint3(10, -2, 0),
                        SgPoint3(8, 0, 0), SgPoint3(12, 0, 0), SgPoint3(8, 10, 0), SgPoint3(12, 10, 0)}},
        // At a right angle the second segment's end moves 0.7 further along it.
        {false, true, {SgPoint3(0, 2, 0), SgPoint3(0, -2, 0), SgPoint3(10, 2, 0), SgPoint3(10, -2, 0),
                       SgPoint3(8, 0, 0), SgPoint3(12, 0, 0), SgPoint3(8, 10.7f, 0), SgPoint3(12, 10.7f, 0)}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.bSingle) + std::to_string(kCase.bAdjust));
        std::vector<SgPoint3> kOut(kCase.kVertices.size());
        // Arguments: points, view direction, half width, single-strip flag, adjust flag and an
        // output buffer that the caller must size for the mode.
        CEffectBolt::ComputeVertices(kPoints, kView, 2.0f, kCase.bSingle, kCase.bAdjust, kOut.data());
        for (size_t i = 0; i < kOut.size(); ++i) ExpectNear(kOut[i], kCase.kVertices[i]);
    }
    // A straight run has no joint to lengthen; a segment pointing at the viewer has no width.
    std::vector<SgPoint3> kOut(8);
    CEffectBolt::ComputeVertices({SgPoint3(0, 0, 0), SgPoint3(0, 0, -5), SgPoint3(0, 0, -10)}, kView, 2.0f, false, true, kOut.data());
    // Only the last segment's end pair is checked: both sit on the last point, with no side offset
    // and no added length.
    ExpectNear(kOut[6], SgPoint3(0, 0, -10 - 0.0f));
    ExpectNear(kOut[7], SgPoint3(0, 0, -10));
}

TEST_F(BoltTest, Frequency20RenewsTheTargetsOnEveryThirdFrameOfTwoHundredths) {
    CEffectBolt* pkBolt = Make("[BOLT]\r\nNrPoints=5\r\nNrSkins=1\r\nFrequency=20\r\n");
    std::vector<int> kRenewed;
    for (int i = 1; i <= 10; ++i) {
        // A renewal shows up as a change in the shared generator's state, so any frame that draws
        // a random number counts.
        const uint32_t uiBefore = CVeskRandom::Shared().GetState();
        Frame(pkBolt, i);
        if (CVeskRandom::Shared().GetState() != uiBefore) kRenewed.push_back(i);
    }
    // At 20 per second the period is 0.05 s. Frames 3, 6 and 9 (0.06, 0.12, 0.18 s) are each the
    // first frame at least 0.05 s after the previous renewal, counting from time 0.
    EXPECT_EQ(kRenewed, (std::vector<int>{3, 6, 9}));
    // The same frame time again (another draw of one frame) changes nothing.
    const std::vector<SgPoint3> kShape = pkBolt->GetPositions();
    const uint32_t uiState = CVeskRandom::Shared().GetState();
    // Three calls at frame 10's time again: the generator's state and the shape must stay the
    // same.
    for (int i = 0; i < 3; ++i) Frame(pkBolt, 10);
    EXPECT_EQ(CVeskRandom::Shared().GetState(), uiState);
    for (size_t j = 0; j < kShape.size(); ++j) ExpectNear(pkBolt->GetPositions()[j], kShape[j]);
}

TEST_F(BoltTest, ASeededRenewalDrawsAlongThenSideStepInPointOrder) {
    // One renewal of two inner points with amplitudes 1 and 0.5, from the generator's start seed.
    CEffectBolt* pkBolt = Make("[BOLT]\r\nNrPoints=4\r\nNrSkins=1\r\nAmplitude1=1\r\nAmplitude2=0.5\r\nAmplitudeVectorSpace=OS\r\nAmplitudeVector=0,1,0\r\n");
    for (int i = 1; i <= 3; ++i) Frame(pkBolt, i);
    struct Row {
        float fAlong;
        float fSide;
        bool bForward;
    };
    // Along is measured in segments, so the end points sit at 0 and 3. The inner rows are the
    // values that the reset seed gives.
    const Row kRows[] = {{0.0f, 0.0f, true}, {0.5041f, -0.12668f, false}, {2.15f, 0.11448f, true}, {3.0f, 0.0f, false}};
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const CEffectBolt::PointOffset& kTarget = pkBolt->GetTargetOffsets()[j];
        EXPECT_NEAR(kTarget.m_fAlong, kRows[j].fAlong, 1e-4f);
        EXPECT_NEAR(kTarget.m_fSide, kRows[j].fSide, 1e-4f);
        EXPECT_EQ(kTarget.m_bForward, kRows[j].bForward);
    }
    // The inner points stand at side x (0, 1, 0) + along / 3 of the way.
    ExpectNear(pkBolt->GetPositions()[1], SgPoint3(10.0f * 0.5041f / 3.0f, -0.12668f, 0.0f));
    ExpectNear(pkBolt->GetPositions()[2], SgPoint3(10.0f * 2.15f / 3.0f, 0.11448f, 0.0f));
}

TEST_F(BoltTest, WithoutSmoothMovementTheBoltJumpsAndWithItMovesTheFrequencysShareOfTheWay) {
    // Each frame moves the current offsets toward the targets by f of the remaining gap. With f =
    // 0.4, a side of 0 heading for 0.1 becomes 0.04 and then 0.064; with f = 1 it reaches the
    // target in one frame.
    for (bool bSmooth : {false, true}) {
        SCOPED_TRACE(bSmooth);
        CVeskRandom::ResetSharedForTests();
        CEffectBolt* pkBolt = Make(std::string("[BOLT]\r\nNrPoints=5\r\nNrSkins=1\r\nSmoothMovement=") + (bSmooth ? "1" : "0") + "\r\n");
        // One frame first, so each later frame has offsets from before to compare against.
        Frame(pkBolt, 1);
        for (int i = 2; i <= 9; ++i) {
            const std::vector<CEffectBolt::PointOffset> kBefore = pkBolt->GetCurrentOffsets();
            Frame(pkBolt, i);
            // Only inner points 1 to 3 of the 5 are checked.
            for (int j = 1; j < 4; ++j) {
                const CEffectBolt::PointOffset& kTarget = pkBolt->GetTargetOffsets()[j];
                const CEffectBolt::PointOffset& kNow = pkBolt->GetCurrentOffsets()[j];
                // f = 0.02 x 20.
                const float f = bSmooth ? 0.4f : 1.0f;
                EXPECT_NEAR(kNow.m_fSide, kBefore[j].m_fSide + f * (kTarget.m_fSide - kBefore[j].m_fSide), 1e-5f) << i;
                EXPECT_NEAR(kNow.m_fAlong, kBefore[j].m_fAlong + f * (kTarget.m_fAlong - kBefore[j].m_fAlong), 1e-5f) << i;
            }
        }
        m_spRoot->DetachChild(m_spNode);
    }
}

TEST_F(BoltTest, EachSkinShowsThePreviousSkinsShapeOfAFewFramesBefore) {
    // The skins run at 20, 10 and 6.67 per second, so skin 1 updates about every 0.1 s and skin 2
    // about every 0.15 s.
    CEffectBolt* pkBolt = Make("[BOLT]\r\nNrPoints=6\r\nNrSkins=3\r\nFrequency=20\r\n");
    std::vector<std::vector<SgPoint3>> kSkin0History;
    std::vector<std::vector<SgPoint3>> kSkin1History;
    Frame(pkBolt, 1);
    ASSERT_EQ(pkBolt->GetSkinCount(), 3);
    // After the first frame only skin 0 has a shape; the afterimage skins stay culled until they
    // copy one.
    EXPECT_FALSE(pkBolt->GetSkin(0).m_spStrips->GetAppCulled());
    EXPECT_TRUE(pkBolt->GetSkin(1).m_spStrips->GetAppCulled());
    EXPECT_TRUE(pkBolt->GetSkin(2).m_spStrips->GetAppCulled());
    kSkin0History.push_back(VerticesOf(pkBolt->GetSkin(0)));
    kSkin1History.push_back(VerticesOf(pkBolt->GetSkin(1)));
    int iSkin1Copies = 0;
    int iSkin2Copies = 0;
    for (int i = 2; i <= 40; ++i) {
        const std::vector<SgPoint3> kSkin1Before = VerticesOf(pkBolt->GetSkin(1));
        const std::vector<SgPoint3> kSkin2Before = VerticesOf(pkBolt->GetSkin(2));
        Frame(pkBolt, i);
        // A skin that changed took the previous skin's shape of a frame up to a period ago
        // (0.1 s is five frames, 0.15 s seven and a half), never the one of this frame.
        const auto CopiedFrom = [](const std::vector<SgPoint3>& kNow, const std::vector<std::vector<SgPoint3>>& kHistory,
                                   int iFrames) {
            // Searches the newest iFrames entries of the history, newest first.
            for (int k = 0; k < iFrames && k < static_cast<int>(kHistory.size()); ++k)
                if (kHistory[kHistory.size() - 1 - k] == kNow) return true;
            return false;
        };
        const std::vector<SgPoint3> kSkin1 = VerticesOf(pkBolt->GetSkin(1));
        const std::vector<SgPoint3> kSkin2 = VerticesOf(pkBolt->GetSkin(2));
        if (kSkin1 != kSkin1Before) {
            ++iSkin1Copies;
            EXPECT_TRUE(CopiedFrom(kSkin1, kSkin0History, 5)) << i;
            EXPECT_FALSE(pkBolt->GetSkin(1).m_spStrips->GetAppCulled());
        }
        if (kSkin2 != kSkin2Before) {
            ++iSkin2Copies;
            // Eight frames cover skin 2's period of seven and a half.
            EXPECT_TRUE(CopiedFrom(kSkin2, kSkin1History, 8)) << i;
        }
        kSkin0History.push_back(VerticesOf(pkBolt->GetSkin(0)));
        // Histories are pushed only after the checks, so a copy must match an earlier frame, not
        // the one just drawn.
        kSkin1History.push_back(kSkin1);
    }
    // 0.78 s of frames: about 7 copies at 10 per second and 5 at 6.67.
    EXPECT_GE(iSkin1Copies, 6);
    EXPECT_GE(iSkin2Copies, 4);
    EXPECT_GT(iSkin1Copies, iSkin2Copies);
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(pkBolt->GetSkin(n).m_bVisible) << n;
}

TEST_F(BoltTest, DisablingHidesEverySkinAndEnablingShowsTheFirstAgain) {
    CEffectBolt* pkBolt = Make("[BOLT]\r\nNrSkins=2\r\n");
    for (int i = 1; i <= 10; ++i) Frame(pkBolt, i);
    EXPECT_FALSE(pkBolt->GetSkin(1).m_spStrips->GetAppCulled());
    // Events take effect at the next frame, so each event is followed by a Frame call before
    // checking.
    pkBolt->HandleEvent(0, "off");
    Frame(pkBolt, 11);
    for (int n = 0; n < 2; ++n) EXPECT_TRUE(pkBolt->GetSkin(n).m_spStrips->GetAppCulled()) << n;
    pkBolt->HandleEvent(0, "on");
    Frame(pkBolt, 12);
    EXPECT_FALSE(pkBolt->GetSkin(0).m_spStrips->GetAppCulled());
    // Without a camera there is nothing to face: hidden too.
    pkBolt->UpdateForCamera(nullptr, 1.0f, kStep);
    EXPECT_TRUE(pkBolt->GetSkin(0).m_spStrips->GetAppCulled());
}

TEST_F(BoltTest, SkinsDrawTheirMaterialOrTheirOwnColoursWithoutWritingDepth) {
    // A material node whose child carries a blend property.
    SgPointer<SgNode> spLook = MakeNode("look");
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spLook->AttachProperty(spAlpha);
    // The Glow node is found from the bolt through a relative name, like the ends.
    SgPointer<SgNode> spMaterial = MakeNode("material", "[Effect]\r\nEffectName=Glow\r\n", {spLook});
    m_spRoot->AttachChild(spMaterial);
    // Skin 1's CloneMaterialFrom names a node that does not exist, so that skin falls back to its
    // own colours.
    CEffectBolt* pkBolt = Make("[BOLT]\r\nNrSkins=2\r\n[BoltSkin0]\r\nCloneMaterialFrom=..\\Glow\r\n[BoltSkin1]\r\nCloneMaterialFrom=..\\Nothing\r\n");
    Frame(pkBolt, 1);
    const SgTriStrips* pkWithMaterial = pkBolt->GetSkin(0).m_spStrips;
    const SgTriStrips* pkOwnColours = pkBolt->GetSkin(1).m_spStrips;
    EXPECT_EQ(pkBolt->GetSkin(0).m_spMaterial.Get(), spMaterial.Get());
    // The strips carry the very same alpha property object as the material's child; the pointers
    // are compared.
    EXPECT_EQ(pkWithMaterial->GetProperty(SgProperty::ALPHA), spAlpha.Get());
    EXPECT_EQ(pkWithMaterial->GetProperty(SgProperty::VERTEX_COLOR), nullptr);
    // Without a material the skin gets a vertex-colour property that takes emissive colour from
    // the vertices.
    const auto* pkColours = static_cast<const SgVertexColorProperty*>(pkOwnColours->GetProperty(SgProperty::VERTEX_COLOR));
    ASSERT_NE(pkColours, nullptr);
    EXPECT_EQ(pkColours->GetSourceMode(), SgVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkColours->GetLightingMode(), SgVertexColorProperty::LIGHTING_E);
    for (const SgTriStrips* pkStrips : {pkWithMaterial, pkOwnColours}) {
        // Both kinds of skin test depth with less-or-equal but never write it, so they do not hide
        // what is drawn after them.
        const auto* pkZ = static_cast<const SgZBufferProperty*>(pkStrips->GetProperty(SgProperty::ZBUFFER));
        ASSERT_NE(pkZ, nullptr);
        EXPECT_TRUE(pkZ->GetZBufferTest());
        EXPECT_FALSE(pkZ->GetZBufferWrite());
        EXPECT_EQ(pkZ->GetTestFunction(), SgZBufferProperty::TEST_LESSEQUAL);
        EXPECT_TRUE(pkStrips->GetExtraFlagBit(SgAVObject::OWN_CLIP_PLANES_BIT));
    }
    // The bound holds the bolt with room to spare: half its length plus at least 50.
    const SgBound& kBound = pkWithMaterial->GetTriStripsData()->GetBound();
    ExpectNear(kBound.m_kCenter, SgPoint3(5.0f, 0.0f, 0.0f));
    // The centre (5,0,0) is the middle of the 10-unit bolt; the radius is its half length 5 plus
    // 50.
    EXPECT_FLOAT_EQ(kBound.m_fRadius, 55.0f);
}

TEST_F(BoltTest, PointCountsWithoutABoltOrBeyondSixteenBitsAreLoggedAndMended) {
    struct Case {
        int iPoints;
        int iKept;
        bool bDrawn;
    };
    // One point, zero and negative counts are kept as they are but give no strips. 20000 is
    // clamped to kMaxPoints and drawn. Every case is logged with the bolt's name and the number
    // given.
    for (const Case& kCase : {Case{1, 1, false}, Case{0, 0, false}, Case{-3, -3, false}, Case{20000, CEffectBolt::kMaxPoints, true}}) {
        SCOPED_TRACE(kCase.iPoints);
        CEffectBolt* pkBolt = nullptr;
        const std::string kLog = ErrorLogOf([&] { pkBolt = Make(VeskString::Format("[BOLT]\r\nNrSkins=1\r\nNrPoints=%d\r\n", kCase.iPoints).GetText()); });
        ASSERT_NE(pkBolt, nullptr);
        EXPECT_NE(kLog.find("bolt"), std::string::npos) << kLog;
        EXPECT_NE(kLog.find(std::to_string(kCase.iPoints)), std::string::npos) << kLog;
        EXPECT_EQ(pkBolt->GetNrPoints(), kCase.iKept);
        Frame(pkBolt, 1);
        EXPECT_EQ(pkBolt->GetSkin(0).m_spStrips != nullptr, kCase.bDrawn);
        if (kCase.bDrawn) {
            // Four vertices for each of the kMaxPoints - 1 segments, the same count as separate
            // strips in the vertex test.
            EXPECT_EQ(pkBolt->GetSkin(0).m_spStrips->GetTriStripsData()->GetVertexCount(), 4 * CEffectBolt::kMaxPoints - 4);
        }
        m_spRoot->DetachChild(m_spNode);
    }
}

// On Mesa: a straight bolt across the view of a camera looking down colours the pixels along it
// with its own pink, and nothing beside it.
TEST(BoltPixels, AStraightBoltColoursThePixelsAlongItsSegment) {
    // Start returns null when no context could be made, and the renderer's last error text then
    // explains why.
    OffscreenGL kGL;
    ASSERT_NE(kGL.Start(), nullptr) << SgDX7Renderer::GetLastErrorText();
    {
        SgPointer<SgNode> spScene = MakeNode("scene");
        SgPointer<SgNode> spEnd = MakeNode("end", "[Effect]\r\nEffectName=End\r\n");
        spEnd->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
        // The source holds a small cube: culling reaches only nodes with something to draw.
        SgPointer<SgNode> spBolt = MakeShapeNode("bolt", "[Effect]\r\nInitiallyEnabled=1\r\nTargetName=..\\End\r\n"
                                                     "[BOLT]\r\nNrSkins=1\r\nWidth=1.5\r\nAmplitude1=0\r\nAmplitude2=0\r\n",
                                                  MakeCubeData(0.2f));
        // The bolt starts at x -10 and its end is at +10, a 20-unit line through the middle of the
        // view. Both amplitudes are 0, so the line stays straight.
        spBolt->SetTranslate(SgPoint3(-10.0f, 0.0f, 0.0f));
        spScene->AttachChild(spBolt);
        spScene->AttachChild(spEnd);
        spScene->Update(0.0f, true);
        // The maker runs after the scene update, so source and end already have world positions.
        EffectMaker<CEffectBoltType, CEffectBolt> kMaker;
        ASSERT_NE(kMaker.Make(spBolt), nullptr);
        // The first draw builds the strips while the source is culled; the second shows them.
        ASSERT_TRUE(kGL.RenderFromAbove(spScene, 40.0f, 100.0f));
        ASSERT_TRUE(kGL.RenderFromAbove(spScene, 40.0f, 100.0f));
        // 40 units up the view is 40 wide: the bolt runs from x 16 to 48 on the middle rows.
        int iPink = 0;
        // 64 pixels across 40 units is 1.6 pixels per unit, so the bolt covers pixels 16 to 48 on
        // row 32. Pixels 18 to 46 keep away from the ends, and 27 of those 29 must be pink.
        for (int x = 18; x <= 46; ++x)
            if (PixelNear(kGL.Pixel(x, 32), 0xFF8080)) ++iPink;
        EXPECT_GE(iPink, 27);
        EXPECT_TRUE(PixelNear(kGL.Pixel(32, 20), 0x0000FF)) << std::hex << kGL.Pixel(32, 20);
        EXPECT_TRUE(PixelNear(kGL.Pixel(8, 32), 0x0000FF)) << std::hex << kGL.Pixel(8, 32);
    }
    // The block ends first, so the scene's pointers are released before the context is stopped.
    kGL.Stop();
}

}  // namespace
