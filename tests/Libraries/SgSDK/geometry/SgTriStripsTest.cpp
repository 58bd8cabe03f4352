// Single strips and indexed strips: triangle order and winding, the strip walk and its memory,
// active counts.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

namespace SgTriStripsTestFile {

namespace {

using Indices = std::vector<unsigned short>;

// ResetStripWalk is a static call, so the walk memory it clears is shared by all strips data;
// resetting before and after each test keeps one test's walk out of the next.
class SgTriStripsTest : public ::testing::Test {
protected:
    void SetUp() override { SgTriStripsData::ResetStripWalk(); }
    void TearDown() override {
        SgTriStripsData::ResetStripWalk();
        SgGeometryState::ResetForTests();
    }
};

// Vertex i lies at (i / 2, i % 2, 0), alternating between two rows; vertex 5, for example, is at
// (2, 1, 0).
SgPoint3* Points(unsigned int uiCount) {
    std::vector<SgPoint3> kPoints(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
        kPoints[i] = SgPoint3(static_cast<float>(i / 2), static_cast<float>(i % 2), 0);
    return OwnedArray(kPoints);
}

// Strips of lengths 3, 2 and 4 over vertices 0..8: 1 + 0 + 2 triangles.
SgTriStripsData* ThreeStrips() {
    // The strips are 0 1 2, then 3 4, then 5 6 7 8; a strip of length n holds n − 2 triangles, so
    // length 2 holds none.
    return new SgTriStripsData(9, Points(9), nullptr, nullptr, nullptr, 3, 3, OwnedIndices({3, 2, 4}),
                               OwnedIndices({0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace

TEST_F(SgTriStripsTest, SingleStripOrderAndWinding) {
    SgPointer<SgTriStrip> spStrip = new SgTriStrip(Points(5), nullptr, nullptr, nullptr, 3);
    const SgTriStripData& kData = *spStrip->GetTriStripData();
    EXPECT_EQ(kData.GetVertexCount(), 5);
    EXPECT_EQ(kData.GetActiveTriangleCount(), 3);
    EXPECT_EQ(Triangle(kData, 0), (Indices{0, 1, 2}));
    // In a single strip, odd triangles exchange their last two corners: triangle 1, from strip
    // positions 1, 2, 3, is 1, 3, 2.
    EXPECT_EQ(Triangle(kData, 1), (Indices{1, 3, 2}));
    EXPECT_EQ(Triangle(kData, 2), (Indices{2, 3, 4}));
    EXPECT_EQ(Triangle(kData, 3), (Indices{0, 0, 0}));

    // The object's triangle vertices stay in strip order, also for odd triangles.
    SgPoint3 *pkA = nullptr, *pkB = nullptr, *pkC = nullptr;
    spStrip->GetModelTriangleVertices(1, pkA, pkB, pkC);
    EXPECT_EQ(pkA, &kData.GetVertices()[1]);
    EXPECT_EQ(pkB, &kData.GetVertices()[2]);
    EXPECT_EQ(pkC, &kData.GetVertices()[3]);
    // Triangle 3 is past the count, so no pointers are given.
    spStrip->GetModelTriangleVertices(3, pkA, pkB, pkC);
    EXPECT_EQ(pkA, nullptr);
    // World vertices do not exist yet, so the world query gives nothing until CreateWorldVertices
    // is called.
    spStrip->GetTriangleVertices(0, pkA, pkB, pkC);
    EXPECT_EQ(pkA, nullptr);
    spStrip->CreateWorldVertices();
    spStrip->GetTriangleVertices(2, pkA, pkB, pkC);
    // Corner C of triangle 2 is vertex 4 of the world array.
    EXPECT_EQ(pkC, &spStrip->GetWorldVertices()[4]);

    // A strip hands out no index data: the outputs stay as they were.
    unsigned short usPrimitives = 77;
    const unsigned short* pusLengths = nullptr;
    const unsigned short* pusIndices = nullptr;
    unsigned short usIndices = 88;
    // 77 and 88 are sentinels: if they are unchanged, nothing was written.
    kData.GetIndexData(usPrimitives, pusLengths, pusIndices, usIndices);
    EXPECT_EQ(usPrimitives, 77);
    EXPECT_EQ(usIndices, 88);
    EXPECT_EQ(kData.GetIndexCount(), 0u);
}

TEST_F(SgTriStripsTest, SingleStripActiveCounts) {
    // Four triangles over six points, matching 6 − 2.
    SgPointer<SgTriStripData> spData = new SgTriStripData(4, Points(6), nullptr, nullptr, nullptr);
    struct Case {
        unsigned short usSet;
        unsigned short usTriangles;
        unsigned short usVertices;
    };
    // Fewer than three vertices make no triangle and report zero vertices, so 2 gives 0 and 0;
    // otherwise t = v − 2, clamped to 4 triangles and 6 vertices, as 60 shows.
    const Case akCases[] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 3}, {4, 2, 4}, {5, 3, 5}, {6, 4, 6}, {60, 4, 6}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.usSet);
        spData->SetActiveVertexCount(kCase.usSet);
        EXPECT_EQ(spData->GetActiveTriangleCount(), kCase.usTriangles);
        EXPECT_EQ(spData->GetActiveVertexCount(), kCase.usVertices);
    }
    spData->SetActiveTriangleCount(9);
    EXPECT_EQ(spData->GetActiveTriangleCount(), 4);
    // Setting triangles gives t + 2 vertices, so 1 gives 3.
    spData->SetActiveTriangleCount(1);
    EXPECT_EQ(spData->GetActiveVertexCount(), 3);
}

TEST_F(SgTriStripsTest, WalkThroughStripsOfDifferentLengths) {
    SgPointer<SgTriStripsData> spData = ThreeStrips();
    // The strip of length 2 holds no triangle; odd positions exchange their first two corners.
    const Indices akExpected[] = {{0, 1, 2}, {5, 6, 7}, {7, 6, 8}};
    for (unsigned short t = 0; t < 3; ++t) EXPECT_EQ(Triangle(*spData, t), akExpected[t]) << t;
    // Walking backwards, and then in a jumping order, must give the same triangles as walking
    // forward.
    for (unsigned short t = 3; t-- > 0;) EXPECT_EQ(Triangle(*spData, t), akExpected[t]) << t;
    for (unsigned short t : {2, 0, 2, 1, 1}) EXPECT_EQ(Triangle(*spData, t), akExpected[t]) << t;
    EXPECT_EQ(Triangle(*spData, 3), (Indices{0, 0, 0}));

    unsigned short usPrimitives = 0;
    const unsigned short* pusLengths = nullptr;
    const unsigned short* pusIndices = nullptr;
    unsigned short usIndices = 0;
    spData->GetIndexData(usPrimitives, pusLengths, pusIndices, usIndices);
    // The primitives are the three strips, with 9 = 3 + 2 + 4 indices.
    EXPECT_EQ(usPrimitives, 3);
    EXPECT_EQ(pusLengths, spData->GetStripLengths());
    EXPECT_EQ(pusIndices, spData->GetStripLists());
    EXPECT_EQ(usIndices, 9);
    EXPECT_EQ(spData->GetIndexCount(), 9u);
}

TEST_F(SgTriStripsTest, WalkResumesOnlyForTheSameDataAndTheNextTriangle) {
    // Two data objects with identical lengths but different entries: a walk resumed on the wrong
    // one would show the other's indices.
    SgPointer<SgTriStripsData> spFirst = ThreeStrips();
    SgPointer<SgTriStripsData> spSecond =
        new SgTriStripsData(9, Points(9), nullptr, nullptr, nullptr, 3, 3, OwnedIndices({3, 2, 4}),
                            OwnedIndices({8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Triangle(*spFirst, 1), (Indices{5, 6, 7}));
    // The second object's strips are 8 7 6, then 5 4, then 3 2 1 0; its triangle 2 is 2, 1, 0 with
    // the first two exchanged.
    EXPECT_EQ(Triangle(*spSecond, 2), (Indices{1, 2, 0}));
    // Triangle 2 of the first object follows its triangle 1, but the walk last visited the second
    // object, so it must not resume.
    EXPECT_EQ(Triangle(*spFirst, 2), (Indices{7, 6, 8}));
    EXPECT_EQ(Triangle(*spSecond, 0), (Indices{8, 7, 6}));
    EXPECT_EQ(Triangle(*spSecond, 1), (Indices{3, 2, 1}));
}

TEST_F(SgTriStripsTest, DegenerateJoinsAreWalkedAsTriangles) {
    // Two strips joined into one by repeating vertices 3 and 4: the joins are zero-area triangles
    // in the walk, and every real triangle on either side keeps the strip's orientation (all
    // face -z here).
    SgPointer<SgTriStrips> spStrips = new SgTriStrips(8, Points(8), nullptr, nullptr, nullptr, 8, 1, OwnedIndices({10}),
                                                      OwnedIndices({0, 1, 2, 3, 3, 4, 4, 5, 6, 7}));
    const SgTriStripsData& kData = *spStrips->GetTriStripsData();
    // Triangle t reads strip positions t to t + 2 and exchanges the first two when t is odd; t = 7
    // reads 5, 6, 7 and gives 6, 5, 7.
    const Indices akExpected[] = {{0, 1, 2}, {2, 1, 3}, {2, 3, 3}, {3, 3, 4},
                                  {3, 4, 4}, {4, 4, 5}, {4, 5, 6}, {6, 5, 7}};
    for (unsigned short t = 0; t < 8; ++t) EXPECT_EQ(Triangle(kData, t), akExpected[t]) << t;

    const SgPoint3* pkVertex = kData.GetVertices();
    for (unsigned short t : {0, 1, 6, 7}) {
        const Indices kTriangle = Triangle(kData, t);
        // For triangle 0, (B − A) × (C − B) = (0, 1, 0) × (1, −1, 0), which has z = −1.
        const SgPoint3 kFace =
            (pkVertex[kTriangle[1]] - pkVertex[kTriangle[0]]).Cross(pkVertex[kTriangle[2]] - pkVertex[kTriangle[1]]);
        EXPECT_LT(kFace.z, 0.0f) << t;
    }
}

TEST_F(SgTriStripsTest, ReplacingStripsKeepsTheTriangleCount) {
    SgPointer<SgTriStripsData> spData = ThreeStrips();
    // Walking to triangle 2 first leaves walk memory on this object before its strips are
    // replaced.
    EXPECT_EQ(Triangle(*spData, 2), (Indices{7, 6, 8}));
    // One strip of length 5 replaces the three strips, giving 5 − 2 = 3 triangles, so the count
    // still matches.
    spData->ReplaceStripData(1, OwnedIndices({5}), OwnedIndices({4, 3, 2, 1, 0}));
    EXPECT_EQ(spData->GetTriangleCount(), 3);
    EXPECT_EQ(spData->GetStripCount(), 1);
    EXPECT_EQ(spData->GetStripListLength(), 5u);
    EXPECT_EQ(Triangle(*spData, 0), (Indices{4, 3, 2}));
    // The walk does not resume from the old strips.
    EXPECT_EQ(Triangle(*spData, 1), (Indices{2, 3, 1}));
    EXPECT_EQ(Triangle(*spData, 2), (Indices{2, 1, 0}));
}

TEST_F(SgTriStripsTest, TrianglesBeyondTheStripsGiveZeros) {
    // The triangle count promises more than the lengths hold.
    SgPointer<SgTriStripsData> spData = new SgTriStripsData(4, Points(4), nullptr, nullptr, nullptr, 5, 1,
                                                            OwnedIndices({4}), OwnedIndices({0, 1, 2, 3}));
    // One strip of length 4 holds two triangles, so triangles 2 to 4 of the promised five give
    // zeros.
    EXPECT_EQ(Triangle(*spData, 1), (Indices{2, 1, 3}));
    EXPECT_EQ(Triangle(*spData, 2), (Indices{0, 0, 0}));
    EXPECT_EQ(Triangle(*spData, 4), (Indices{0, 0, 0}));
    // Going back to triangle 0 after the zeros still finds it.
    EXPECT_EQ(Triangle(*spData, 0), (Indices{0, 1, 2}));
}

TEST_F(SgTriStripsTest, TriangleVerticesThroughTheObjects) {
    SgPointer<SgTriStrips> spStrips = new SgTriStrips(ThreeStrips());
    SgPoint3 *pkA = nullptr, *pkB = nullptr, *pkC = nullptr;
    // Unlike the single strip object, which kept strip order, these come back exchanged as 7, 6,
    // 8, the same as the walk gives.
    spStrips->GetModelTriangleVertices(2, pkA, pkB, pkC);
    const SgPoint3* pkVertex = spStrips->GetVertices();
    EXPECT_EQ(pkA, &pkVertex[7]);
    EXPECT_EQ(pkB, &pkVertex[6]);
    EXPECT_EQ(pkC, &pkVertex[8]);
    spStrips->GetTriangleVertices(2, pkA, pkB, pkC);
    EXPECT_EQ(pkA, nullptr);
    // Once world vertices exist, the same query points into them.
    spStrips->CreateWorldVertices();
    spStrips->GetTriangleVertices(0, pkA, pkB, pkC);
    EXPECT_EQ(pkA, &spStrips->GetWorldVertices()[0]);
}

TEST_F(SgTriStripsTest, ViewerLinesFollowTheClassChain) {
    SgPointer<SgTriStripsData> spData = ThreeStrips();
    SgTArray<char*> kStrings;
    spData->GetViewerStrings(kStrings);
    std::vector<std::string> kTail;
    // The strings are copied out before SgDeleteViewerStrings frees them.
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kTail.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    ASSERT_GE(kTail.size(), 6u);
    // Only the last six lines are checked: the base class section, then this class's own section.
    kTail.erase(kTail.begin(), kTail.end() - 6);
    EXPECT_EQ(kTail[0], "--- SgTriBasedGeomData ---");
    EXPECT_EQ(kTail[1], "m_usTriangles = 3");
    EXPECT_EQ(kTail[2], "--- SgTriStripsData ---");
    EXPECT_EQ(kTail[3], "m_usStrips = 3");
    // Pointer lines differ from run to run, so only their prefix is compared.
    EXPECT_EQ(kTail[4].rfind("m_pusStripLengths = ", 0), 0u);
    EXPECT_EQ(kTail[5].rfind("m_pusStripLists = ", 0), 0u);
}

}  // namespace SgTriStripsTestFile
