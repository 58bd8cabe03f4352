/*
 * Tests for CVehicleMorph on small hand-made scene graphs. Model builds a source tree whose strips
 * are marked morphable, and a displayed twin whose parts may carry a look and whose root holds a
 * region-declaring node; Setup pairs the two into morph targets. Each test then writes region
 * damage or dirty flags directly and drives UpdateNext. The checks cover the region weighting, the
 * morphed vertex positions and colours, which parts pair up, and how the global morph delay spaces
 * updates across cars. Every test builds its own morph, so none depends on another's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CVehicleMorph.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace CVehicleMorphTestFile {

namespace {

// A strip of vertices along x (at the given xs), every vertex white; one triangle per three.
SgPointer<SgTriShape> Strip(const char* pcName, const std::vector<float>& kXs, const char* pcIni = nullptr) {
    // The vertex count is narrowed to unsigned short, so only strips of fewer than 65536 points
    // keep their true count.
    const auto n = static_cast<unsigned short>(kXs.size());
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * n));
    auto* pkColor = static_cast<SgColorA*>(VeskMem::AllocObject(sizeof(SgColorA) * n));
    // Room for exactly one triangle's three indices, matching the triangle count of 1 passed to
    // the shape below.
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < n; ++i) {
        pkVertex[i] = SgPoint3(kXs[i], 0, 0);
        pkColor[i] = SgColorA(1, 1, 1, 1);
    }
    // Indices past the last vertex fall back to 0, so a one-vertex strip gets the triangle {0, 0,
    // 0} and a two-vertex strip gets {0, 1, 0}.
    for (unsigned short i = 0; i < 3; ++i) pusList[i] = static_cast<unsigned short>(i < n ? i : 0);
    SgPointer<SgTriShape> spShape = new SgTriShape(n, pkVertex, nullptr, pkColor, nullptr, 1, pusList);
    spShape->SetName(pcName);
    // Only the source model passes an ini here, and it is attached as string extra data on the
    // shape itself, not on its parent node.
    if (pcIni) spShape->AddExtraData(new SgStringExtraData(pcIni));
    return spShape;
}

// Makes a named empty node, attaching the ini text as string extra data only when one is given.
SgPointer<SgNode> Node(const char* pcName, const char* pcIni = nullptr) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (pcIni) spNode->AddExtraData(new SgStringExtraData(pcIni));
    return spNode;
}

// Ini text that Model attaches to every strip of the source model to mark it morphable.
constexpr const char* kMorphable = "[General]\r\nMorphable=1\r\n";
// One region around the origin of squared radius 100 (index 1 declared before index 0 in the file
// order of the children: the sort puts it back).
constexpr const char* kRegions =
    "[general]\r\nismorphregiondeclarer=1\r\n[morphregions]\r\nregioncount=1\r\n"
    "[morphregion_0]\r\nsqrradius=100\r\ntranslate=0,0,0\r\n";

// A model of parts named as given, each a node holding one strip; the displayed model declares
// the regions.
SgPointer<SgNode> Model(const std::vector<std::pair<const char*, std::vector<float>>>& kParts, bool bDisplayed,
                        const char* pcLook = nullptr) {
    // The two roots differ in name while the parts keep the same names in both models; the pairing
    // test expects a target named after the part, not the root.
    SgPointer<SgNode> spRoot = Node(bDisplayed ? "Shown" : "Source");
    for (const auto& [pcName, kXs] : kParts) {
        SgPointer<SgNode> spPart = Node(pcName, bDisplayed ? pcLook : nullptr);
        // Every strip is named Mesh; the morphable marker sits on the source strip, and the look
        // sits on the displayed part node above it.
        spPart->AttachChild(Strip("Mesh", kXs, bDisplayed ? nullptr : kMorphable));
        spRoot->AttachChild(spPart);
    }
    // Only the displayed model gets the region declarer; the first test reads back its single
    // region with squared radius 100.
    if (bDisplayed) spRoot->AttachChild(Node("Regions", kRegions));
    return spRoot;
}

class VehicleMorphTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        // The damage model, normal recalculation and the global delay are switched off, so each
        // UpdateNext call can act at once and the tests see the morph alone.
        GetVehicleGlobalOptions().m_bUseDamageModel = false;
        GetVehicleGlobalOptions().m_bRecalcNormalsAfterDamage = false;
        GetVehicleGlobalOptions().m_fGlobalMorphDelay = 0.0f;
    }
};

TEST_F(VehicleMorphTest, APlainMorphMovesAVertexByItsWeightedRegionDamageTowardTheShrunkModel) {
    CVeskRCPtr<CVehicleMorph> spMorph = new CVehicleMorph;
    SgPointer<SgNode> spShown = Model({{"Door", {5, 0, 20}}}, true);
    spMorph->Setup(Model({{"Door", {5, 0, 20}}}, false), nullptr, spShown);
    ASSERT_EQ(spMorph->GetTargets().size(), 1u);
    ASSERT_EQ(spMorph->GetRegions().size(), 1u);
    EXPECT_FLOAT_EQ(spMorph->GetRegions()[0].m_fRadiusSquared, 100.0f);
    // Damage is written straight into the region; the checks below follow min(1, 2 × (1 − d²/100))
    // times that damage inside the radius and zero outside it.
    spMorph->GetRegions()[0].m_fDamage = 0.5f;
    // 2 x (1 - 25/100) = 1.5, clamped to 1: half the damage.
    EXPECT_FLOAT_EQ(spMorph->RegionDamageAt(SgPoint3(5, 0, 0)), 0.5f);
    // Outside the sphere: nothing.
    EXPECT_FLOAT_EQ(spMorph->RegionDamageAt(SgPoint3(20, 0, 0)), 0.0f);
    // Near the edge: 2 x (1 - 81/100) = 0.38 of it.
    EXPECT_NEAR(spMorph->RegionDamageAt(SgPoint3(9, 0, 0)), 0.19f, 1e-6f);

    // Only dirty targets are morphed; with -1 as the time, UpdateNext ignores the delay, returns
    // true for the morph and clears the flag.
    spMorph->GetTargets()[0].m_bDirty = true;
    EXPECT_TRUE(spMorph->UpdateNext(-1.0f));
    EXPECT_FALSE(spMorph->GetTargets()[0].m_bDirty);
    // The strip is {5, 0, 20}: index 0 lies inside the region with weight 0.5, index 2 lies
    // outside it.
    const SgPoint3* pkShown = spMorph->GetTargets()[0].m_spDisplayed->GetVertices();
    // 5 moves halfway to 4.5; the vertex outside the region stays.
    EXPECT_NEAR(pkShown[0].x, 4.75f, 1e-6f);
    EXPECT_NEAR(pkShown[2].x, 20.0f, 1e-6f);
    // Colours are only morphed with a colour index; none was given.
    EXPECT_FALSE(spMorph->GetTargets()[0].m_bColourMorph);
}

TEST_F(VehicleMorphTest, AColourIndexBeyondTheColourSetTintsWithTheFirstColour) {
    struct Case {
        const char* m_pcLook;
        bool m_bColours;
        bool m_bColourMorph;
        int m_iIndex;
    };
    // An index above the four colours falls back to slot 0, and ColorIndex=2 maps to slot 1; 0, a
    // non-number or a missing colour set all leave colour morphing off with index -1.
    for (const Case& kCase : {Case{"[CarLook]\r\nColorIndex=7\r\n", true, true, 0},
                              Case{"[CarLook]\r\nColorIndex=2\r\n", true, true, 1},
                              Case{"[CarLook]\r\nColorIndex=0\r\n", true, false, -1},
                              Case{"[CarLook]\r\nColorIndex=paint\r\n", true, false, -1},
                              Case{"[CarLook]\r\nColorIndex=2\r\n", false, false, -1}}) {
        SCOPED_TRACE(kCase.m_pcLook);
        CVeskRCPtr<CVehicleMorph> spMorph = new CVehicleMorph;
        if (kCase.m_bColours)
            spMorph->SetColourSet({SgColor(0.5f, 0.25f, 1.0f), SgColor(1, 0, 0), SgColor(0, 1, 0), SgColor(0, 0, 1)});
        spMorph->Setup(Model({{"Door", {5}}}, false), nullptr, Model({{"Door", {5}}}, true, kCase.m_pcLook));
        ASSERT_EQ(spMorph->GetTargets().size(), 1u);
        CVehicleMorph::CMorphTarget& kTarget = spMorph->GetTargets()[0];
        EXPECT_EQ(kTarget.m_bColourMorph, kCase.m_bColourMorph);
        EXPECT_EQ(kTarget.m_iColourIndex, kCase.m_iIndex);
        // Only the fallback case is morphed; the others stop after the setup checks.
        if (kCase.m_iIndex != 0) continue;
        spMorph->GetRegions()[0].m_fDamage = 0.5f;
        kTarget.m_bDirty = true;
        spMorph->UpdateNext(-1.0f);
        // w = 0.5: white halfway to grey 0.6, then tinted by colour 0.
        const SgColorA& c = kTarget.m_spDisplayed->GetColors()[0];
        // 0.8 times colour 0 (0.5, 0.25, 1) gives 0.4, 0.2 and 0.8, and alpha is expected to end
        // at 0.5.
        EXPECT_NEAR(c.r, 0.8f * 0.5f, 1e-6f);
        EXPECT_NEAR(c.g, 0.8f * 0.25f, 1e-6f);
        EXPECT_NEAR(c.b, 0.8f, 1e-6f);
        EXPECT_NEAR(c.a, 0.5f, 1e-6f);
    }
}

TEST_F(VehicleMorphTest, OnlyTwinsWithTheSameVertexCountBecomeTargets) {
    CVeskRCPtr<CVehicleMorph> spMorph = new CVehicleMorph;
    // Door pairs. Bonnet has 2 source vertices against 3 displayed ones, and Roof has no displayed
    // twin, so neither of them becomes a target.
    spMorph->Setup(Model({{"Door", {1, 2}}, {"Bonnet", {1, 2}}, {"Roof", {1}}}, false), nullptr,
                   Model({{"Door", {1, 2}}, {"Bonnet", {1, 2, 3}}}, true));
    ASSERT_EQ(spMorph->GetTargets().size(), 1u);
    EXPECT_STREQ(spMorph->GetTargets()[0].m_kName.GetText(), "Door");
}

TEST_F(VehicleMorphTest, TheGlobalDelaySpacesTwoCarsMorphsAndLeavesTheOthersDirty) {
    // Consecutive morphs must be more than 0.05 apart; with frames 0.02 apart, they land at least
    // three frames apart (for example 10.00, 10.06, 10.12 and 10.18), and all four fit in the 16
    // frames up to 10.30.
    GetVehicleGlobalOptions().m_fGlobalMorphDelay = 0.05f;
    std::vector<CVeskRCPtr<CVehicleMorph>> kCars;
    for (int i = 0; i < 2; ++i) {
        CVeskRCPtr<CVehicleMorph> spMorph = new CVehicleMorph;
        spMorph->Setup(Model({{"Door", {5}}, {"Wing", {5}}}, false), nullptr,
                       Model({{"Door", {5}}, {"Wing", {5}}}, true));
        spMorph->GetRegions()[0].m_fDamage = 0.5f;
        // Both targets of both cars start dirty, with half damage in their only region.
        for (auto& kTarget : spMorph->GetTargets()) kTarget.m_bDirty = true;
        kCars.push_back(spMorph);
    }
    std::vector<std::pair<int, float>> kMorphs;
    for (int iFrame = 0; iFrame < 16; ++iFrame) {
        const float t = 10.0f + 0.02f * static_cast<float>(iFrame);
        for (int c = 0; c < 2; ++c)
            if (kCars[c]->UpdateNext(t)) kMorphs.emplace_back(c, t);
        if (iFrame == 0) {
            // The first car morphed one target; the second waits with both still dirty.
            ASSERT_EQ(kMorphs.size(), 1u);
            EXPECT_EQ(kMorphs[0].first, 0);
            EXPECT_TRUE(kCars[1]->GetTargets()[0].m_bDirty);
            EXPECT_TRUE(kCars[1]->GetTargets()[1].m_bDirty);
        }
    }
    ASSERT_EQ(kMorphs.size(), 4u);
    // The gaps are measured across the merged sequence of both cars' morphs, so the spacing holds
    // between cars as well as within one.
    for (size_t i = 1; i < kMorphs.size(); ++i) EXPECT_GT(kMorphs[i].second - kMorphs[i - 1].second, 0.05f);
    for (const auto& spCar : kCars)
        for (const auto& kTarget : spCar->GetTargets()) EXPECT_FALSE(kTarget.m_bDirty);
    // Without the delay (-1) a morph happens at once.
    kCars[0]->GetTargets()[0].m_bDirty = true;
    kCars[0]->GetTargets()[1].m_bDirty = true;
    EXPECT_TRUE(kCars[0]->UpdateNext(-1.0f));
}

// A default morph has no targets or regions: both calls return false, the index stays 0 and any
// point reads zero damage.
TEST_F(VehicleMorphTest, AMorphWithoutTargetsDoesNothing) {
    CVeskRCPtr<CVehicleMorph> spMorph = new CVehicleMorph;
    EXPECT_FALSE(spMorph->UpdateNext(1.0f));
    EXPECT_FALSE(spMorph->UpdateNext(-1.0f));
    EXPECT_EQ(spMorph->GetNextIndex(), 0);
    EXPECT_FLOAT_EQ(spMorph->RegionDamageAt(SgPoint3(0, 0, 0)), 0.0f);
}

TEST_F(VehicleMorphTest, StrippingSceneLightsLeavesThemLightingNothing) {
    SgPointer<SgNode> spRoot = Node("Damage");
    SgPointer<SgNode> spInner = Node("Inner");
    SgPointer<SgDirectionalLight> spTop = new SgDirectionalLight;
    SgPointer<SgDirectionalLight> spDeep = new SgDirectionalLight;
    spRoot->AttachChild(spTop);
    spRoot->AttachChild(spInner);
    spInner->AttachChild(spDeep);
    spTop->AttachAffectedNode(spInner);
    spDeep->AttachAffectedNode(spRoot);
    // The count covers the top-level light and the one nested under Inner, and each affected list
    // is emptied whichever node it pointed at, the root included.
    EXPECT_EQ(CVehicleMorph::StripSceneLights(spRoot), 2);
    EXPECT_TRUE(spTop->GetAffectedNodeList().IsEmpty());
    EXPECT_TRUE(spDeep->GetAffectedNodeList().IsEmpty());
}

}  // namespace

}  // namespace CVehicleMorphTestFile
