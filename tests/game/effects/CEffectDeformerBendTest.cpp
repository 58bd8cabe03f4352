// The bend deformer on meshes of its own: which geometry it takes, its settings, and where the
// bend puts the vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CEffectDeformerBend.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/PhysicsFixtures.h"

namespace {

// A strip of triangles: the extent axis's coordinate 0 or fLength, the bend coordinate in five
// steps from 0 to fLength, the third coordinate 0. Index a of SgPoint3 is x, y or z.
SgTriShapeData* Strip(int iExtentAxis, int iBendAxis, float fLength) {
    std::vector<SgPoint3> kVertices;
    for (int i = 0; i <= 4; ++i)
        for (float fAcross : {0.0f, fLength}) {
            float afCoords[3] = {0.0f, 0.0f, 0.0f};
            afCoords[iExtentAxis] = fAcross;
            afCoords[iBendAxis] = fLength * static_cast<float>(i) / 4.0f;
            kVertices.emplace_back(afCoords[0], afCoords[1], afCoords[2]);
        }
    std::vector<unsigned short> kIndices;
    for (unsigned short i = 0; i < 4; ++i) {
        const unsigned short a = static_cast<unsigned short>(2 * i);
        kIndices.insert(kIndices.end(), {a, static_cast<unsigned short>(a + 1), static_cast<unsigned short>(a + 2),
                                         static_cast<unsigned short>(a + 1), static_cast<unsigned short>(a + 3),
                                         static_cast<unsigned short>(a + 2)});
    }
    return MakeMeshData(kVertices, kIndices);
}

float Coord(const SgPoint3& kPoint, int iAxis) { return iAxis == 0 ? kPoint.x : (iAxis == 1 ? kPoint.y : kPoint.z); }

// The bend made by its type from the node's text, as the level makes it.
class BendTest : public ::testing::Test {
protected:
    CEffectDeformerBend* Make(SgNode* pkNode) {
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = pkNode;
        m_spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        kDescription.m_pkIni = m_spIni.Get();
        m_spEffect.reset(m_kType.CreateObject(kDescription));
        return dynamic_cast<CEffectDeformerBend*>(m_spEffect.get());
    }
    void Update() { m_spEffect->Update(CVeskGameFrameInfo{}); }

    CEffectDeformerBendType m_kType;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    std::unique_ptr<CVeskGameObject> m_spEffect;
};

TEST_F(BendTest, ReadsItsSettingsAndAddsThemWhenMissing) {
    struct Case {
        const char* pcIni;
        int iAxis;
        float fDegrees;
    };
    for (const Case& kCase : {Case{"[General]\r\nType=EffectDeformerBend\r\n", CEffectDeformerBend::AXIS_X, 0.0f},
                              Case{"[DEFORMER]\r\nAngle=90\r\nAxis=y\r\n", CEffectDeformerBend::AXIS_Y, 90.0f},
                              Case{"[DEFORMER]\r\nAngle=-45\r\nAxis=Z\r\n", CEffectDeformerBend::AXIS_Z, -45.0f},
                              // Another axis keeps the axis it had: X.
                              Case{"[DEFORMER]\r\nAngle=30\r\nAxis=W\r\n", CEffectDeformerBend::AXIS_X, 30.0f}}) {
        SCOPED_TRACE(kCase.pcIni);
        CEffectDeformerBend* pkBend = Make(MakeShapeNode("bend", kCase.pcIni, Strip(0, 2, 4.0f)));
        ASSERT_NE(pkBend, nullptr);
        EXPECT_EQ(pkBend->GetAxis(), kCase.iAxis);
        EXPECT_FLOAT_EQ(pkBend->GetAngle(), kCase.fDegrees * 0.017453292f);
        CVeskIniSection* pkSection = m_spIni->FindSection("DEFORMER");
        ASSERT_NE(pkSection, nullptr);
        EXPECT_NE(pkSection->FindEntry("Angle"), nullptr);
        EXPECT_NE(pkSection->FindEntry("Axis"), nullptr);
    }
}

TEST_F(BendTest, TakesOnlyDirectChildGeometryWithVerticesAndBendsItOnce) {
    // A direct strip, an empty shape and a strip one node further down.
    SgPointer<SgNode> spDeeper = MakeShapeNode("deeper", nullptr, Strip(0, 2, 4.0f));
    SgPointer<SgNode> spNode = MakeShapeNode("bend", "[DEFORMER]\r\nAngle=90\r\nAxis=X\r\n", Strip(0, 2, 4.0f), {spDeeper.Get()});
    spNode->AttachChild(new SgTriShape(new SgTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, nullptr)));
    CEffectDeformerBend* pkBend = Make(spNode);
    ASSERT_NE(pkBend, nullptr);
    ASSERT_EQ(pkBend->GetGeometryCount(), 1);
    EXPECT_EQ(pkBend->GetBoundMin(), SgPoint3(0, 0, 0));
    EXPECT_EQ(pkBend->GetBoundMax(), SgPoint3(4, 0, 4));
    SgGeometry* pkDeeper = SgDynamicCast<SgGeometry>(spDeeper->GetAt(0));
    ASSERT_NE(pkDeeper, nullptr);
    const std::vector<SgPoint3> kDeeperBefore(pkDeeper->GetVertices(), pkDeeper->GetVertices() + 10);

    EXPECT_TRUE(pkBend->NeedsDeform());
    Update();
    EXPECT_FALSE(pkBend->NeedsDeform());
    SgGeometry* pkStrip = pkBend->GetGeometry(0);
    EXPECT_TRUE(pkStrip->GetModelData()->GetChangedFlags() & SgGeometryData::CHANGED_VERTICES);
    const std::vector<SgPoint3> kBent(pkStrip->GetVertices(), pkStrip->GetVertices() + 10);
    EXPECT_NE(kBent.back(), SgPoint3(4, 0, 4));
    EXPECT_EQ(std::vector<SgPoint3>(pkDeeper->GetVertices(), pkDeeper->GetVertices() + 10), kDeeperBefore);

    // A second update leaves the vertices alone, even when something else moved them.
    pkStrip->GetModelData()->ClearChangedFlags();
    pkStrip->GetVertices()[0] = SgPoint3(9, 9, 9);
    Update();
    EXPECT_EQ(pkStrip->GetVertices()[0], SgPoint3(9, 9, 9));
    EXPECT_EQ(pkStrip->GetModelData()->GetChangedFlags(), 0);
}

TEST_F(BendTest, AnAngleOfZeroCopiesTheVertices) {
    CEffectDeformerBend* pkBend = Make(MakeShapeNode("bend", "[DEFORMER]\r\nAngle=0.000001\r\nAxis=Z\r\n", Strip(2, 1, 4.0f)));
    ASSERT_NE(pkBend, nullptr);
    Update();
    EXPECT_EQ(pkBend->GetRadius(), 0.0f);
    EXPECT_FALSE(pkBend->NeedsDeform());
    const SgPoint3* pkUndeformed = pkBend->GetUndeformed(0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pkBend->GetGeometry(0)->GetVertices()[i], pkUndeformed[i]) << i;
}

// A quarter bend of a square strip of side 4: its radius is 4 / (pi / 2); each vertex lies on the
// arc about (radius, 0) in the plane of the cross and bend coordinates, and the far end at the
// quarter (radius, radius). The extent axis's coordinate stays for X; for Y and Z the bend's cross
// coordinate is x.
struct QuarterCase {
    const char* pcAxis;
    int iExtentAxis;
    int iBendAxis;
    int iCrossAxis;
    int iKeptAxis;
};

class QuarterBendTest : public BendTest, public ::testing::WithParamInterface<QuarterCase> {};

TEST_P(QuarterBendTest, PutsTheStripOnAQuarterArc) {
    const QuarterCase& kCase = GetParam();
    const std::string kIni = std::string("[DEFORMER]\r\nAngle=90\r\nAxis=") + kCase.pcAxis + "\r\n";
    CEffectDeformerBend* pkBend = Make(MakeShapeNode("bend", kIni.c_str(), Strip(kCase.iExtentAxis, kCase.iBendAxis, 4.0f)));
    ASSERT_NE(pkBend, nullptr);
    Update();
    const float r = 4.0f / (3.14159265f / 2.0f);
    EXPECT_NEAR(pkBend->GetRadius(), r, 1e-4f);
    const SgPoint3* pkOut = pkBend->GetGeometry(0)->GetVertices();
    const SgPoint3* pkIn = pkBend->GetUndeformed(0);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Coord(pkOut[i], kCase.iKeptAxis), Coord(pkIn[i], kCase.iKeptAxis));
        // Only the vertices with no cross offset lie on the arc itself; the others on a circle
        // that much smaller.
        const float fCrossIn = Coord(pkIn[i], kCase.iCrossAxis);
        const float fDistance = std::hypot(Coord(pkOut[i], kCase.iCrossAxis) - r, Coord(pkOut[i], kCase.iBendAxis));
        EXPECT_NEAR(fDistance, r - fCrossIn, 1e-3f);
    }
    // The end of the bend coordinate (vertices 8 and 9 hold 4) at the quarter.
    const SgPoint3& kEnd = pkOut[8];
    const float fCrossEnd = Coord(pkIn[8], kCase.iCrossAxis);
    EXPECT_NEAR(Coord(kEnd, kCase.iCrossAxis), r, 1e-3f);
    EXPECT_NEAR(Coord(kEnd, kCase.iBendAxis), r - fCrossEnd, 1e-3f);
}

// X bends z about x with y across; Y bends z with x across; Z bends y with x across.
INSTANTIATE_TEST_SUITE_P(Axes, QuarterBendTest,
                         ::testing::Values(QuarterCase{"X", 0, 2, 1, 0}, QuarterCase{"Y", 1, 2, 0, 1},
                                           QuarterCase{"Z", 2, 1, 0, 2}),
                         [](const ::testing::TestParamInfo<QuarterCase>& kInfo) { return std::string(kInfo.param.pcAxis); });

}  // namespace
