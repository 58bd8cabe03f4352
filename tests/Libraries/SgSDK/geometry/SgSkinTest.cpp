// Skinning: deformation by the bones, the bound from the bones, cloning, records and their damage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/geometry/SgSkinPartition.h"
#include "tests/Libraries/SgSDK/geometry/GeometryTestKinds.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgSkinTestFile {

namespace {

// Turns x into y: (x, y, z) goes to (-y, x, z).
constexpr SgMatrix3 QUARTER_TURN{0, -1, 0, 1, 0, 0, 0, 0, 1};

// Compares each axis separately against the tolerance; the default of 1e-5 suits the exact
// hand-worked positions, and callers pass a looser one where the result goes through an
// approximate step.
void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Returns a bare new node with its name and local transform set; the fixture stores each one in an
// SgPointer straight away.
SgNode* NewNode(const char* pcName, const SgTransform& kLocal) {
    SgNode* pkNode = new SgNode;
    pkNode->SetName(pcName);
    pkNode->SetLocalTransform(kLocal);
    return pkNode;
}

// Two bones over four vertices, worked by hand:
//   skin transform S: scale 2; root parent's world W_root: translation (0, 0, 1);
//   so the skin space is x -> 2x - (0, 0, 2).
//   bone 0: world translation (1, 0, 0), identity offset:      x -> 2x + (2, 0, -2)
//   bone 1: world rotation QUARTER_TURN, offset (0, 0, 3):      x -> 2 Q x + (0, 0, 4)
// Vertex 0 (1, 2, 3) weighs 0.5 on each bone, vertex 1 (1, 2, 3) 0.3 on each, vertex 2 (0, 1, 0)
// 1 on bone 1, vertex 3 on none. Bone 0 also names vertex 9, which the mesh does not have.
class SgSkinTest : public ::testing::Test {
protected:
    // Each node has no parent, so after Update its world transform is the local one given here,
    // which the hand-worked table above relies on.
    void SetUp() override {
        RegisterGeometryTestKinds();
        m_spRoot = NewNode("root", SgTransform(SgMatrix3::IDENTITY, SgPoint3(0, 0, 1), 1.0f));
        m_spBone0 = NewNode("bone0", SgTransform(SgMatrix3::IDENTITY, SgPoint3(1, 0, 0), 1.0f));
        m_spBone1 = NewNode("bone1", SgTransform(QUARTER_TURN, SgPoint3(), 1.0f));
        // The nodes are updated before the instance is built, so the bones' world transforms are
        // already set when the tests deform or bound.
        m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spBone0->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spBone1->Update(SgAVObject::NO_CONTROLLER_TIME);

        // Skin transform with scale 2 and two bones; each bone then gets its offset, bound and
        // weights.
        m_spData = new SgSkinData(SgTransform(SgMatrix3::IDENTITY, SgPoint3(), 2.0f), 2);
        // Bone 1's offset: Q applied to (0, 0, 3) leaves it unchanged, and 2 * 3 - 2 gives the +4
        // in z of the table above.
        m_spData->GetBones()[1].m_kTranslate = SgPoint3(0, 0, 3);
        m_spData->GetBones()[0].m_kBound = SgBound(SgPoint3(0, 0, 0), 1.0f);
        // Rotated by bone 1's quarter turn, this sphere sits at (0, 1, 0) in the world, which is
        // where the bound test places it.
        m_spData->GetBones()[1].m_kBound = SgBound(SgPoint3(1, 0, 0), 0.5f);
        // Vertex 9 lies beyond the four-vertex mesh and must be skipped, never written.
        const SgSkinWeight akBone0[] = {{0, 0.5f}, {1, 0.3f}, {9, 1.0f}};
        const SgSkinWeight akBone1[] = {{0, 0.5f}, {1, 0.3f}, {2, 1.0f}};
        // A failed ASSERT here only ends SetUp, so m_spSkin stays null and the test body would not
        // find an instance.
        ASSERT_TRUE(m_spData->SetBoneWeights(0, akBone0, 3));
        ASSERT_TRUE(m_spData->SetBoneWeights(1, akBone1, 3));
        SgAVObject* apkBones[] = {m_spBone0, m_spBone1};
        // The bones are passed as a plain array in bone order; index 0 of the array is bone 0 of
        // the data.
        m_spSkin = new SgSkinInstance(m_spData, m_spRoot, apkBones);
    }
    // The instance is dropped first, so it is gone before the geometry and scene state are reset
    // for the next test.
    void TearDown() override {
        m_spSkin = nullptr;
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
    }

    // Vertex 3 at (5, 5, 5) has no weight from either bone, so its output must come out as zero,
    // not as this input.
    const SgPoint3 m_akVertices[4] = {{1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {5, 5, 5}};
    const SgPoint3 m_akNormals[4] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Declared before the instance, which holds plain pointers to them.
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgNode> m_spBone0;
    SgPointer<SgNode> m_spBone1;
    SgPointer<SgSkinData> m_spData;
    SgPointer<SgSkinInstance> m_spSkin;
};

}  // namespace

// Worked example for vertex 0: bone 0 gives 2 * (1, 2, 3) + (2, 0, -2) = (4, 4, 4), and bone 1
// gives 2 * (-2, 1, 3) + (0, 0, 4) = (-4, 2, 10).
TEST_F(SgSkinTest, TwoBoneDeformationMatchesHandComputedPositionsAndNormals) {
    // The outputs are filled with 7s first, so a zero in them shows that a vertex was written, not
    // skipped.
    std::vector<SgPoint3> kVertices(4, SgPoint3(7, 7, 7));
    std::vector<SgPoint3> kNormals(4, SgPoint3(7, 7, 7));
    // A stride equal to the point size asks for tightly packed output.
    ASSERT_TRUE(m_spSkin->Deform(m_akVertices, m_akNormals, 4, kVertices.data(), kNormals.data(), sizeof(SgPoint3)));
    // Bone 0 gives (4, 4, 4) and bone 1 (-4, 2, 10) for (1, 2, 3).
    ExpectNear(kVertices[0], SgPoint3(0, 3, 7));
    // Weights are not normalised: 0.3 of the sum.
    ExpectNear(kVertices[1], SgPoint3(0, 1.8f, 4.2f));
    // Only bone 1 moves vertex 2: Q maps (0, 1, 0) to (-1, 0, 0), doubled gives (-2, 0, 0), plus
    // (0, 0, 4).
    ExpectNear(kVertices[2], SgPoint3(-2, 0, 4));
    // With no weights the vertex is reset to zero over the 7s already there.
    EXPECT_EQ(kVertices[3], SgPoint3::ZERO);

    // Each bone turns the normal (1, 0, 0) and doubles it: bone 0 gives (2, 0, 0) and bone 1 gives
    // (0, 2, 0); half of each makes (1, 1, 0), whose unit form is this diagonal.
    const float fHalfRoot = std::sqrt(0.5f);
    // The fast normalisation keeps seven mantissa bits.
    ExpectNear(kNormals[0], SgPoint3(fHalfRoot, fHalfRoot, 0), 1e-2f);
    // Vertex 1's weights sum to 0.6, but normalising removes the scale, so its normal is the same
    // as vertex 0's.
    ExpectNear(kNormals[1], SgPoint3(fHalfRoot, fHalfRoot, 0), 1e-2f);
    // Bone 1 alone: Q turns (1, 0, 0) into (0, 1, 0).
    ExpectNear(kNormals[2], SgPoint3(0, 1, 0), 1e-2f);
    EXPECT_EQ(kNormals[3], SgPoint3::ZERO);
}

// With an identity skin transform and one still node as root and both bones, each vertex whose
// weights sum to 1 comes back unchanged.
TEST_F(SgSkinTest, IdentityTransformsReproduceWeightedVertices) {
    SgPointer<SgSkinData> spData = new SgSkinData(SgTransform(), 2);
    const SgSkinWeight akBone0[] = {{0, 1.0f}, {1, 0.25f}};
    const SgSkinWeight akBone1[] = {{1, 0.75f}};
    spData->SetBoneWeights(0, akBone0, 2);
    spData->SetBoneWeights(1, akBone1, 1);
    SgPointer<SgNode> spStill = new SgNode;
    spStill->Update(SgAVObject::NO_CONTROLLER_TIME);
    // The same node may stand for both bones.
    SgAVObject* apkBones[] = {spStill, spStill};
    SgPointer<SgSkinInstance> spSkin = new SgSkinInstance(spData, spStill, apkBones);
    std::vector<SgPoint3> kOut(3);
    // Null normals in and out are accepted together; only positions are produced.
    ASSERT_TRUE(spSkin->Deform(m_akVertices, nullptr, 3, kOut.data(), nullptr, sizeof(SgPoint3)));
    EXPECT_EQ(kOut[0], m_akVertices[0]);
    // Vertex 1 takes 0.25 and 0.75 of the same point, so the sum is the point itself.
    EXPECT_EQ(kOut[1], m_akVertices[1]);
    // Vertex 2 has no weights, so it comes out as zero.
    EXPECT_EQ(kOut[2], SgPoint3::ZERO);
}

// Each output point takes the first bytes of a 32-byte slot; the rest of every slot keeps the 0xAB
// fill.
TEST_F(SgSkinTest, StridedOutputLeavesTheBytesBetweenUntouched) {
    constexpr unsigned int STRIDE = 32;
    std::vector<unsigned char> kBuffer(4 * STRIDE, 0xAB);
    auto* pkOut = reinterpret_cast<SgPoint3*>(kBuffer.data());
    ASSERT_TRUE(m_spSkin->Deform(m_akVertices, m_akNormals, 4, pkOut, nullptr, STRIDE));
    for (unsigned int i = 0; i < 4; ++i) {
        // Every byte after the point in each slot is checked, for all four slots.
        for (unsigned int j = sizeof(SgPoint3); j < STRIDE; ++j) ASSERT_EQ(kBuffer[i * STRIDE + j], 0xAB) << i << "," << j;
    }
    SgPoint3 kSecond;
    // Slot 1 starts one stride in; memcpy avoids reading a point through a cast pointer into the
    // byte buffer.
    std::memcpy(&kSecond, kBuffer.data() + STRIDE, sizeof kSecond);
    ExpectNear(kSecond, SgPoint3(0, 1.8f, 4.2f));
    SgPoint3 kLast;
    std::memcpy(&kLast, kBuffer.data() + 3 * STRIDE, sizeof kLast);
    EXPECT_EQ(kLast, SgPoint3::ZERO);

    // Strides that would overlap or misalign the output are refused before anything is written.
    std::vector<unsigned char> kUntouched(4 * 16, 0xCD);
    // These three values are the strides the code is expected to refuse.
    for (unsigned int uiStride : {0u, 8u, 14u}) {
        EXPECT_FALSE(m_spSkin->Deform(m_akVertices, nullptr, 4, reinterpret_cast<SgPoint3*>(kUntouched.data()), nullptr,
                                      uiStride));
    }
    // Comparing the whole buffer with its fill shows that none of the refused calls wrote any
    // byte.
    EXPECT_EQ(kUntouched, std::vector<unsigned char>(4 * 16, 0xCD));
}

TEST_F(SgSkinTest, WeightsNamingMissingVerticesNeverWriteOutsideTheOutput) {
    // Output for two vertices only: the weights of vertex 2 (and the stray vertex 9) are skipped;
    // the sanitizer build catches any write past the vector.
    std::vector<SgPoint3> kOut(2);
    std::vector<SgPoint3> kNormals(2);
    // A count of 2 limits output to vertices 0 and 1, even though bone 1 names vertex 2 and bone 0
    // names vertex 9.
    ASSERT_TRUE(m_spSkin->Deform(m_akVertices, m_akNormals, 2, kOut.data(), kNormals.data(), sizeof(SgPoint3)));
    // The skipped weights leave the vertices in range unchanged: vertex 0 matches the full
    // four-vertex result.
    ExpectNear(kOut[0], SgPoint3(0, 3, 7));
}

TEST_F(SgSkinTest, SkinnedGeometryTakesItsBoundFromTheBones) {
    // The mesh points are never filled; the bound comes from the bone spheres, not from the
    // vertices.
    SgPointer<GeomTestShape> spShape = new GeomTestShape(new GeomTestData(4, NewGeomArray<SgPoint3>(4)));
    spShape->SetSkinInstance(m_spSkin);
    spShape->Update(SgAVObject::NO_CONTROLLER_TIME);
    // Bone spheres in the world: (1, 0, 0) r 1 and (0, 1, 0) r 0.5; merged, then taken into skin
    // space (x -> 2x - (0, 0, 2), radius doubled).
    const float fDist = std::sqrt(2.0f);
    // The spheres are √2 apart. The merged centre lies at 1 - t along the line from (1, 0, 0),
    // where t = (R - 1) / √2, which gives x = fFactor ≈ 0.677 and y = 1 - fFactor.
    const float fFactor = (fDist + 0.5f) / (2.0f * fDist);
    const SgPoint3 kMerged(fFactor, 1.0f - fFactor, 0.0f);
    // Merged radius (d + 1 + 0.5) / 2 ≈ 1.457; skin space doubles it to about 2.914 and puts the
    // centre near (1.354, 0.646, -2).
    const float fMergedRadius = (fDist + 1.5f) * 0.5f;
    const SgBound& kModel = spShape->GetModelData()->GetBound();
    ExpectNear(kModel.m_kCenter, SgPoint3(2 * kMerged.x, 2 * kMerged.y, -2), 1e-4f);
    EXPECT_NEAR(kModel.m_fRadius, 2 * fMergedRadius, 1e-4f);
    // The shape has no parent and no transform of its own, and the test expects its world bound to
    // be centred on the model bound.
    ExpectNear(spShape->GetWorldBound().m_kCenter, kModel.m_kCenter, 1e-4f);
}

// SetSelectiveUpdateFlags reports through its first and third reference arguments and also sets
// the object's flag bits.
TEST_F(SgSkinTest, SkinnedGeometryIsUpdatedSelectivelyAndNotRigid) {
    SgPointer<GeomTestShape> spShape = new GeomTestShape(new GeomTestData(1, NewGeomArray<SgPoint3>(1)));
    for (bool bSkinned : {false, true}) {
        SCOPED_TRACE(bSkinned);
        // The unskinned pass comes first, and passing null clears any instance before the skinned
        // pass.
        spShape->SetSkinInstance(bSkinned ? m_spSkin.Get() : nullptr);
        bool bSelective = false;
        // The starting values are the opposite of what a skinned shape reports, so a skinned pass
        // can only pass if the call changed them.
        bool bRigid = true;
        spShape->SetSelectiveUpdateFlags(bSelective, false, bRigid);
        EXPECT_EQ(bSelective, bSkinned);
        EXPECT_EQ(bRigid, !bSkinned);
        EXPECT_EQ(spShape->GetFlagBit(SgAVObject::SELECTIVE_UPDATE_BIT), bSkinned);
        EXPECT_EQ(spShape->GetFlagBit(SgAVObject::SELECTIVE_TRANSFORMS_BIT), bSkinned);
    }
}

// Cloning the shape alone shares the instance, since its bones are not in the copied tree; cloning
// the whole tree builds a new instance that points at the copied nodes.
TEST_F(SgSkinTest, CloningSharesTheInstanceUnlessBonesAreCopied) {
    // Tree: root with the two bones and the skinned shape.
    m_spRoot->AttachChild(m_spBone0);
    m_spRoot->AttachChild(m_spBone1);
    GeomTestShape* pkShape = new GeomTestShape(new GeomTestData(4, NewGeomArray<SgPoint3>(4)));
    pkShape->SetSkinInstance(m_spSkin);
    m_spRoot->AttachChild(pkShape);

    SgPointer<GeomTestShape> spAlone = SgDynamicCast<GeomTestShape>(pkShape->Clone());
    ASSERT_NE(spAlone, nullptr);
    EXPECT_EQ(spAlone->GetSkinInstance(), m_spSkin.Get());

    // The children are attached in this order: bone 0, bone 1, then the shape, so the clone holds
    // them at 0, 1 and 2.
    SgPointer<SgNode> spTree = SgDynamicCast<SgNode>(m_spRoot->Clone());
    auto* pkCloneShape = SgDynamicCast<GeomTestShape>(spTree->GetAt(2));
    ASSERT_NE(pkCloneShape, nullptr);
    SgSkinInstance* pkSkin = pkCloneShape->GetSkinInstance();
    ASSERT_NE(pkSkin, nullptr);
    EXPECT_NE(pkSkin, m_spSkin.Get());
    // Only the instance is copied; the skin data is still the same object.
    EXPECT_EQ(pkSkin->GetSkinData(), m_spData.Get());
    EXPECT_EQ(pkSkin->GetRootParent(), spTree.Get());
    EXPECT_EQ(pkSkin->GetBone(0), spTree->GetAt(0));
    EXPECT_EQ(pkSkin->GetBone(1), spTree->GetAt(1));
    // The clone, with its own instance, still compares equal to the original shape.
    EXPECT_TRUE(pkShape->IsEqual(pkCloneShape));
}

TEST_F(SgSkinTest, ViewerLinesNameTheRootAndCountTheBones) {
    SgTArray<char*> kLines(4, 4);
    m_spSkin->GetViewerStrings(kLines);
    std::vector<std::string> kTexts;
    for (unsigned int i = 0; i < kLines.GetSize(); ++i) kTexts.emplace_back(kLines.GetAt(i));
    // The texts are copied into std::string above, so the array's strings can be freed before the
    // checks.
    SgDeleteViewerStrings(kLines);
    ASSERT_GE(kTexts.size(), 3u);
    // Only the last three lines are checked; lines before them come from base classes and may
    // vary.
    EXPECT_EQ(kTexts[kTexts.size() - 3], "--- SgSkinInstance ---");
    EXPECT_EQ(kTexts[kTexts.size() - 2], "Root Parent = root");
    EXPECT_EQ(kTexts.back(), "Bone Count = 2");

    // A root parent without a name is shown as NULL.
    m_spRoot->SetName(nullptr);
    m_spSkin->GetViewerStrings(kLines);
    EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 2), "Root Parent = NULL");
    SgDeleteViewerStrings(kLines);
}

// RemapVertices maps each old vertex index through the table; -1 drops the vertex, and any vertex
// at or past the table's length is dropped as well.
TEST(SgSkinDataTest, RemapKeepsTheWeightsOfSurvivingVerticesInOrder) {
    SgPointer<SgSkinData> spData = new SgSkinData(SgTransform(), 2);
    const SgSkinWeight akBone0[] = {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}, {7, 0.4f}};
    const SgSkinWeight akBone1[] = {{1, 0.5f}};
    spData->SetBoneWeights(0, akBone0, 4);
    spData->SetBoneWeights(1, akBone1, 1);
    // Vertex 1 is removed, 2 becomes 0, 0 becomes 1; vertex 7 lies beyond the table.
    const int aiOldToNew[] = {1, -1, 0};
    spData->RemapVertices(aiOldToNew, 3);
    const SgSkinBoneData& kBone0 = spData->GetBones()[0];
    ASSERT_EQ(kBone0.m_usVerts, 2);
    EXPECT_EQ(kBone0.m_pkWeights[0].m_usVert, 1);
    EXPECT_EQ(kBone0.m_pkWeights[0].m_fWeight, 0.1f);
    EXPECT_EQ(kBone0.m_pkWeights[1].m_usVert, 0);
    EXPECT_EQ(kBone0.m_pkWeights[1].m_fWeight, 0.3f);
    // Bone 1's only vertex was removed, so it is left with no weights and a null array, not an
    // empty one.
    EXPECT_EQ(spData->GetBones()[1].m_usVerts, 0);
    EXPECT_EQ(spData->GetBones()[1].m_pkWeights, nullptr);
}

namespace {

// A partition of two pieces: one of triangles with a bone palette, one of strips without.
SgSkinPartition* NewPartition() {
    // The pieces are built in raw memory from VeskMem::AllocObject by placement new, and then
    // handed to SetPartitions.
    auto* pkPieces = static_cast<SgSkinPartition::Partition*>(VeskMem::AllocObject(sizeof(SgSkinPartition::Partition) * 2));
    new (&pkPieces[0]) SgSkinPartition::Partition();
    new (&pkPieces[1]) SgSkinPartition::Partition();
    // Copies a list of values into a new geometry array of the same length.
    auto U16s = [](std::initializer_list<unsigned short> kValues) {
        auto* pusArray = NewGeomArray<unsigned short>(static_cast<unsigned int>(kValues.size()));
        unsigned int i = 0;
        for (unsigned short us : kValues) pusArray[i++] = us;
        return pusArray;
    };
    SgSkinPartition::Partition& kTriangles = pkPieces[0];
    kTriangles.m_usVertices = 3;
    kTriangles.m_usTriangles = 1;
    kTriangles.m_usBones = 2;
    kTriangles.m_usBonesPerVertex = 2;
    // The piece's bone list maps local bone 0 to skin bone 1 and local bone 1 to skin bone 0.
    kTriangles.m_pusBones = U16s({1, 0});
    kTriangles.m_pusVertexMap = U16s({0, 2, 1});
    // Three vertices with two bones each give six weights: 0, 0.125, up to 0.625.
    kTriangles.m_pfWeights = NewGeomArray<float>(6);
    for (unsigned int i = 0; i < 6; ++i) kTriangles.m_pfWeights[i] = 0.125f * static_cast<float>(i);
    // The palette has the same six entries; it alternates between local bones 0 and 1, both below
    // the piece's bone count of 2.
    kTriangles.m_pucBonePalette = NewGeomArray<unsigned char>(6);
    for (unsigned int i = 0; i < 6; ++i) kTriangles.m_pucBonePalette[i] = static_cast<unsigned char>(i % 2);
    kTriangles.m_pusTriList = U16s({0, 1, 2});
    SgSkinPartition::Partition& kStrips = pkPieces[1];
    kStrips.m_usVertices = 4;
    kStrips.m_usTriangles = 2;
    kStrips.m_usBones = 1;
    kStrips.m_usStrips = 1;
    kStrips.m_usBonesPerVertex = 1;
    kStrips.m_pusBones = U16s({1});
    kStrips.m_pusVertexMap = U16s({0, 1, 2, 3});
    kStrips.m_pfWeights = NewGeomArray<float>(4);
    // One strip of four indices makes the two triangles counted above.
    kStrips.m_pusStripLengths = U16s({4});
    kStrips.m_pusTriList = U16s({0, 1, 2, 3});
    SgSkinPartition* pkPartition = new SgSkinPartition;
    pkPartition->SetPartitions(2, pkPieces);
    return pkPartition;
}

// Joins the bytes of the same float written uiCount times.
std::string Floats(unsigned int uiCount, float fValue) {
    std::string kBytes;
    for (unsigned int i = 0; i < uiCount; ++i) kBytes += SgBytesF32(fValue);
    return kBytes;
}

// A skin-data record of the current version: identity skin transform, the bones given as
// (weight count, weights present) with one weight (vertex 0, 1.0) each when present.
std::string SkinDataRecord(unsigned int uiBones, unsigned short usWeights, bool bWeights,
                           unsigned int uiPartition = SgStream::NULL_LINK_ID) {
    // A 3 by 3 identity matrix written row by row; with three zeros and a one after it, it forms
    // the identity transform.
    const std::string kIdentity = SgBytesF32(1) + Floats(3, 0) + SgBytesF32(1) + Floats(3, 0) + SgBytesF32(1);
    // The header order is the skin transform, bone count, partition link, and then the has-weights
    // byte.
    std::string kBytes = SgBytesString("SgSkinData") + kIdentity + Floats(3, 0) + SgBytesF32(1) + SgBytesU32(uiBones) +
                         SgBytesU32(uiPartition) + std::string(1, bWeights ? '\1' : '\0');
    // At most four bones are written, whatever count the header claims, so a count such as 1000000
    // describes more than the bytes hold.
    for (unsigned int i = 0; i < uiBones && i < 4; ++i) {
        // Each bone gets the identity transform, three zeros and a one, and then its weight count.
        kBytes += kIdentity + Floats(3, 0) + SgBytesF32(1) + Floats(3, 0) + SgBytesF32(1) + SgBytesU16(usWeights);
        if (!bWeights) continue;
        // At most four weights are written per bone, each naming vertex 0 with weight 1.
        for (unsigned int j = 0; j < usWeights && j < 4; ++j) kBytes += SgBytesU16(0) + SgBytesF32(1);
    }
    return kBytes;
}

// Links are positions in the record list passed to GeomSceneBytes, as in the damage cases below:
// data, root parent, bone count, then one link per bone.
std::string InstanceRecord(unsigned int uiData, unsigned int uiRoot, std::vector<unsigned int> kBones) {
    std::string kBytes = SgBytesString("SgSkinInstance") + SgBytesU32(uiData) + SgBytesU32(uiRoot) +
                         SgBytesU32(static_cast<uint32_t>(kBones.size()));
    for (unsigned int uiBone : kBones) kBytes += SgBytesU32(uiBone);
    return kBytes;
}

// One piece of V vertices, T triangles, N bones (listed as 0..N-1 plus the extra bone index
// given), one bone per vertex, with a palette of the values given.
std::string PieceRecord(unsigned short usVertices, std::vector<unsigned short> kTriangles, unsigned short usBone,
                        std::vector<unsigned char> kPalette) {
    // The header gives vertices, triangles (a third of the entries), one bone, zero strips and one
    // bone per vertex, and the single bone index given; so the piece has exactly one bone.
    std::string kBytes = SgBytesU16(usVertices) + SgBytesU16(static_cast<uint16_t>(kTriangles.size() / 3)) +
                         SgBytesU16(1) + SgBytesU16(0) + SgBytesU16(1) + SgBytesU16(usBone);
    // The vertex map is the identity map 0 to V - 1, followed by one weight of 1 for each vertex.
    for (unsigned short i = 0; i < usVertices; ++i) kBytes += SgBytesU16(i);
    kBytes += Floats(usVertices, 1.0f);
    for (unsigned short us : kTriangles) kBytes += SgBytesU16(us);
    // A flag byte says whether a palette follows, then one byte for each palette entry.
    kBytes += std::string(1, kPalette.empty() ? '\0' : '\1');
    for (unsigned char uc : kPalette) kBytes += std::string(1, static_cast<char>(uc));
    return kBytes;
}

std::string PartitionRecord(const std::string& kPiece) {
    // A piece count of one, then that piece.
    return SgBytesString("SgSkinPartition") + SgBytesU32(1) + kPiece;
}

// The bytes of a record for a fresh, empty node.
std::string NodeRecord() {
    SgPointer<SgNode> spNode = new SgNode;
    return SgRecordBytes(*spNode);
}

}  // namespace

TEST_F(SgSkinTest, SkinnedSceneRoundTripsAtEveryVersion) {
    m_spData->SetPartition(NewPartition());
    // The first bone moves nothing: the record still carries the second bone's weights.
    m_spData->SetBoneWeights(0, nullptr, 0);
    m_spRoot->AttachChild(m_spBone0);
    m_spRoot->AttachChild(m_spBone1);
    GeomTestShape* pkShape = new GeomTestShape(NewFullTestData(4));
    pkShape->SetName("skinned");
    pkShape->SetSkinInstance(m_spSkin);
    m_spRoot->AttachChild(pkShape);

    // The versions run from newest to oldest and include those where the skin-data record changes
    // shape, as the next test measures.
    const unsigned int auiVersions[] = {SgStream::NEWEST_VERSION,  SgMakeVersion(4, 1, 0, 13), SgMakeVersion(4, 1, 0, 12),
                                        SgMakeVersion(4, 1, 0, 9), SgMakeVersion(4, 0, 0, 1),  SgMakeVersion(4, 0, 0, 0),
                                        SgStream::OLDEST_VERSION};
    for (unsigned int uiVersion : auiVersions) {
        SCOPED_TRACE(uiVersion);
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(m_spRoot);
        const std::string kBytes = kWriter.Write();
        SgStream kStream;
        // LastErrorText is printed only when the load fails.
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
        auto* pkRoot = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_TRUE(pkRoot->IsEqual(m_spRoot));
        auto* pkLoaded = SgDynamicCast<GeomTestShape>(pkRoot->GetAt(2));
        ASSERT_NE(pkLoaded, nullptr);
        SgSkinInstance* pkSkin = pkLoaded->GetSkinInstance();
        ASSERT_NE(pkSkin, nullptr);
        EXPECT_EQ(pkSkin->GetRootParent(), pkRoot);
        EXPECT_EQ(pkSkin->GetBone(0), pkRoot->GetAt(0));
        EXPECT_EQ(pkSkin->GetBone(1), pkRoot->GetAt(1));
        SgSkinData* pkData = pkSkin->GetSkinData();
        // Loaded-against-original equality is expected at every version; original-against-loaded
        // is checked below only where the partition came back.
        EXPECT_TRUE(pkData->IsEqual(m_spData));
        EXPECT_EQ(pkData->GetBones()[1].m_usVerts, 3);
        const bool bPartitionLink = uiVersion >= SgMakeVersion(4, 0, 0, 1);
        EXPECT_EQ(pkData->GetPartition() != nullptr, bPartitionLink);
        if (bPartitionLink) {
            EXPECT_TRUE(m_spData->IsEqual(pkData));
            SgSceneFileWriter kAgain(uiVersion);
            kAgain.AddTopLevelObject(pkRoot);
            // Writing the loaded tree again at the same version must give the same bytes.
            EXPECT_EQ(kAgain.Write(), kBytes);
        }
    }
}

TEST_F(SgSkinTest, SkinDataRecordFormsByVersion) {
    // Measures the record's size when written at a given version.
    const auto Size = [this](unsigned int uiVersion) { return SgRecordBytes(*m_spData, uiVersion).size(); };
    // The has-weights byte, the trailing byte of 4.1.0.9 alone, and the partition link.
    EXPECT_EQ(Size(SgMakeVersion(4, 1, 0, 13)), Size(SgMakeVersion(4, 1, 0, 12)) + 1);
    EXPECT_EQ(Size(SgMakeVersion(4, 1, 0, 9)), Size(SgMakeVersion(4, 1, 0, 10)) + 1);
    EXPECT_EQ(Size(SgMakeVersion(4, 0, 0, 1)), Size(SgMakeVersion(4, 0, 0, 0)) + 4);

    // A record without weights keeps the counts and no arrays, and is written again as it came.
    const std::string kRecord = SkinDataRecord(2, 3, false);
    SgStream kStream;
    // GeomSceneBytes takes the version, the records and the positions of the top-level records.
    ASSERT_TRUE(SgLoadSceneBytes(kStream, GeomSceneBytes(SgStream::NEWEST_VERSION, {kRecord}, {0})));
    auto* pkData = SgDynamicCast<SgSkinData>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetBones()[1].m_usVerts, 3);
    EXPECT_EQ(pkData->GetBones()[1].m_pkWeights, nullptr);
    EXPECT_EQ(SgRecordBytes(*pkData), kRecord);
}

// The instance holds the data and the data holds the partition, so dropping both should destroy
// the partition; the renderer must then log exactly one purge.
TEST_F(SgSkinTest, DyingPartitionIsPurgedFromEveryRenderer) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgSkinPartition* pkPartition = NewPartition();
    // The label lets the log name the partition instead of its address.
    spRenderer->Label(pkPartition, "partition");
    m_spData->SetPartition(pkPartition);
    m_spSkin = nullptr;
    m_spData = nullptr;
    EXPECT_EQ(spRenderer->Log(), (std::vector<std::string>{"PurgeSkinPartition(partition)"}));
}

TEST_F(SgSkinTest, DamagedSkinRecordsAreRefused) {
    const unsigned int NONE = SgStream::NULL_LINK_ID;
    struct Case {
        const char* pcName;
        std::vector<std::string> kRecords;
        int iError;
    };
    // Link values are positions in each case's record list and NONE is a null link. These cases
    // cover: a bone list shorter than the data's bones, a null bone, a bone linked to the skin
    // data, a data link naming a node, a piece bone past the skin's bones, triangle index 3 in a
    // three-vertex piece, palette value 1 in a one-bone piece, oversized counts with no bytes
    // behind them, and a node reached only through the instance.
    const Case akCases[] = {
        {"bone count beyond the file", {SkinDataRecord(1000000, 0, true)}, SgStream::ERROR_TRUNCATED},
        {"weight count beyond the file", {SkinDataRecord(1, 60000, true)}, SgStream::ERROR_TRUNCATED},
        {"fewer bone objects than bones",
         {InstanceRecord(1, 2, {2}), SkinDataRecord(2, 1, true), NodeRecord()},
         SgStream::ERROR_DAMAGED},
        {"missing bone object", {InstanceRecord(1, 2, {2, NONE}), SkinDataRecord(2, 1, true), NodeRecord()},
         SgStream::ERROR_DAMAGED},
        {"bone that is not a scene object",
         {InstanceRecord(1, 2, {2, 1}), SkinDataRecord(2, 1, true), NodeRecord()},
         SgStream::ERROR_DAMAGED},
        {"skin data link to a scene object", {InstanceRecord(1, NONE, {}), NodeRecord()}, SgStream::ERROR_DAMAGED},
        {"partition naming a bone the skin lacks",
         {SkinDataRecord(1, 1, true, 1), PartitionRecord(PieceRecord(3, {0, 1, 2}, 1, {}))},
         SgStream::ERROR_DAMAGED},
        {"triangle entry beyond the piece",
         {SkinDataRecord(2, 1, true, 1), PartitionRecord(PieceRecord(3, {0, 1, 3}, 1, {}))},
         SgStream::ERROR_DAMAGED},
        {"palette entry beyond the piece's bones",
         {SkinDataRecord(2, 1, true, 1), PartitionRecord(PieceRecord(2, {}, 0, {0, 1}))},
         SgStream::ERROR_DAMAGED},
        {"strip entries beyond the file",
         {PartitionRecord(SgBytesU16(3) + SgBytesU16(1) + SgBytesU16(0) + SgBytesU16(1) + SgBytesU16(0) +
                          Floats(0, 0) + SgBytesU16(0) + SgBytesU16(0) + SgBytesU16(0) + SgBytesU16(60000))},
         SgStream::ERROR_TRUNCATED},
        {"partition count beyond the file", {SgBytesString("SgSkinPartition") + SgBytesU32(400000000)},
         SgStream::ERROR_TRUNCATED},
        // The node is held by nothing but the instance's plain pointers, which the end of the load
        // would leave dangling.
        {"root parent and bones nothing holds",
         {InstanceRecord(1, 2, {2, 2}), SkinDataRecord(2, 1, true, 3), NodeRecord(),
          PartitionRecord(PieceRecord(3, {0, 1, 2}, 1, {0, 0, 0}))},
         SgStream::ERROR_DAMAGED},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgStream kStream;
        // Only record 0 is top-level, so in the last case nothing but the instance refers to the
        // node.
        EXPECT_FALSE(SgLoadSceneBytes(kStream, GeomSceneBytes(SgStream::NEWEST_VERSION, kCase.kRecords, {0})));
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iError);
    }
    // The same records with sound values load.
    SgStream kStream;
    // Making record 2 top-level as well keeps the node alive, so the layout of the last damage
    // case loads.
    EXPECT_TRUE(SgLoadSceneBytes(kStream, GeomSceneBytes(SgStream::NEWEST_VERSION,
                                                         {InstanceRecord(1, 2, {2, 2}), SkinDataRecord(2, 1, true, 3),
                                                          NodeRecord(), PartitionRecord(PieceRecord(3, {0, 1, 2}, 1, {0, 0, 0}))},
                                                         {0, 2})))
        << SgStream::LastErrorText();
}

TEST_F(SgSkinTest, AnInstanceWrittenAloneIsRefusedRatherThanLeftDangling) {
    // Our own writer makes this file: the bones and the root parent follow the instance, but
    // nothing in the file holds them.
    SgSceneFileWriter kWriter;
    // The default writer writes the instance with only itself as a top-level object.
    kWriter.AddTopLevelObject(m_spSkin);
    SgStream kStream;
    EXPECT_FALSE(SgLoadSceneBytes(kStream, kWriter.Write()));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
    // A refused load leaves no top-level objects in the stream.
    EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);

    // With the root among the top-level objects everything the instance names is held.
    m_spRoot->AttachChild(m_spBone0);
    m_spRoot->AttachChild(m_spBone1);
    SgSceneFileWriter kBoth;
    kBoth.AddTopLevelObject(m_spSkin);
    kBoth.AddTopLevelObject(m_spRoot);
    SgStream kLoaded;
    ASSERT_TRUE(SgLoadSceneBytes(kLoaded, kBoth.Write())) << SgStream::LastErrorText();
    auto* pkSkin = SgDynamicCast<SgSkinInstance>(kLoaded.GetTopLevelObjectAt(0));
    ASSERT_NE(pkSkin, nullptr);
    // The loaded instance's root parent is the second top-level object, not a separate copy.
    EXPECT_EQ(pkSkin->GetRootParent(), kLoaded.GetTopLevelObjectAt(1));
}

}  // namespace SgSkinTestFile
