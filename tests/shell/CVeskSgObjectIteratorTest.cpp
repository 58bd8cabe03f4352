/*
 * Tests the scene-tree helpers. ChangeEffects and property removal walk a node tree, and vertex
 * painting uses a colour index read from node INI text. The file also covers retexturing
 * environment maps with CEnvMapModifier, merging triangle shapes, and collecting shared geometry
 * in CVeskSortedGeometryArray. Scenes are built with MakeNode and MakeTriangles. Local helpers
 * make switched-on environment maps, search a tree for an object by pointer, and check a shape's
 * first vertex colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "shell/CEnvMapModifier.h"
#include "shell/CVeskSgObjectIterator.h"
#include "shell/CVeskSgVertexPaintState.h"
#include "shell/MergeShapes.h"
#include "tests/shell/SceneTestSupport.h"

namespace {

// Starts switched on, so the tests can see ChangeEffects turn it off.
SgPointer<SgTextureEffect> MakeEnvironmentMap(const char* pcName) {
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    spEffect->SetName(pcName);
    spEffect->SetTextureType(SgTextureEffect::ENVIRONMENT_MAP);
    spEffect->SetSwitch(true);
    return spEffect;
}

// Depth-first search of pkNode's children and every node below them for pkObject, compared by
// pointer.
bool Contains(SgNode* pkNode, SgAVObject* pkObject) {
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (pkChild == pkObject) return true;
        if (SgNode* pkChildNode = SgDynamicCast<SgNode>(pkChild); pkChildNode && Contains(pkChildNode, pkObject)) return true;
    }
    return false;
}

// Checks only the first vertex colour, to within 1e-5.
void ExpectColor(const SgTriShape* pkShape, float r, float g, float b) {
    const SgColorA& kColor = pkShape->GetColors()[0];
    EXPECT_NEAR(kColor.r, r, 1e-5f);
    EXPECT_NEAR(kColor.g, g, 1e-5f);
    EXPECT_NEAR(kColor.b, b, 1e-5f);
}

}  // namespace

TEST(CVeskSgEffectChanger, ModesSwitchRemoveOrLeaveEffects) {
    SgPointer<SgTextureEffect> spChrome = MakeEnvironmentMap("Chrome");
    SgPointer<SgTextureEffect> spGlass = MakeEnvironmentMap("Glass");
    SgPointer<SgPointLight> spLight = new SgPointLight;
    SgPointer<SgNode> spModel = MakeNode("Car", nullptr, {MakeNode("Body", nullptr, {spChrome, spLight}), spGlass});

    // Return values count only effects whose state changed, so the second call with mode 0 returns
    // 0. Modes 7 and 5 leave every effect as it was.
    EXPECT_EQ(ChangeEffects(spModel, 7, 0), 0);
    EXPECT_EQ(ChangeEffects(spModel, 5, 0), 0);
    EXPECT_TRUE(spChrome->GetSwitch());
    EXPECT_TRUE(Contains(spModel, spGlass));

    EXPECT_EQ(ChangeEffects(spModel, 0, 0), 2);
    EXPECT_EQ(ChangeEffects(spModel, 0, 0), 0);
    EXPECT_EQ(ChangeEffects(spModel, 1, 0), 2);
    spLight->SetSwitch(true);
    EXPECT_EQ(ChangeEffects(spModel, 3, 0), 1);
    EXPECT_FALSE(spLight->GetSwitch());
    EXPECT_EQ(ChangeEffects(spModel, 4, 0), 1);

    // Mode 2 detaches both environment maps and leaves Chrome switched off. The light stays in the
    // tree.
    EXPECT_EQ(ChangeEffects(spModel, 2, 0), 2);
    EXPECT_FALSE(Contains(spModel, spChrome));
    EXPECT_FALSE(Contains(spModel, spGlass));
    EXPECT_FALSE(spChrome->GetSwitch());
    EXPECT_TRUE(Contains(spModel, spLight));
}

TEST(CVeskSgEffectChanger, PropertiesAreRemovedThroughTheTree) {
    SgPointer<SgNode> spChild = MakeNode("Child");
    SgPointer<SgNode> spModel = MakeNode("Model", nullptr, {spChild});
    SgPointer<SgProperty> spWire = new SgWireframeProperty;
    spModel->AttachProperty(spWire);
    spChild->AttachProperty(new SgWireframeProperty);
    // Removes properties of the given type from the node and from all nodes below it, and returns
    // how many were removed. A second pass finds none.
    EXPECT_EQ(CVeskSgObjectIteratorRemoveProperty::RemoveFromTree(spModel, spWire->Type(), 0), 2);
    EXPECT_EQ(spModel->GetPropertyList().GetSize(), 0u);
    EXPECT_EQ(CVeskSgObjectIteratorRemoveProperty::RemoveFromTree(spModel, spWire->Type(), 0), 0);
}

TEST(CVeskSgVertexPaint, IndexedNodesArePaintedAndRepaintedWithoutDarkening) {
    SgPointer<SgTriShape> spPainted = MakeTriangles("Paint", 1);
    SgPointer<SgTriShape> spZero = MakeTriangles("Zero", 1);
    SgPointer<SgTriShape> spPlain = MakeTriangles("Plain", 1);
    SgPointer<SgNode> spModel =
        MakeNode("Car", nullptr,
                 {MakeNode("Body", "[CarLook]\nColorIndex=3\n", {spPainted}),
                  MakeNode("Trim", "[CarLook]\nColorIndex=0\n", {spZero}), MakeNode("Tyre", nullptr, {spPlain})});

    CVeskSgVertexPaintState kState;
    const CVeskSgColorList kRed = {{1.0f, 0.5f, 0.25f}, {0.0f, 1.0f, 0.0f}};
    // Index 3 counts from 1 and lies past two colours: colour 0 is used.
    EXPECT_EQ(kState.Apply(spModel, kRed), 1);
    // The painted shape gets its colour scaled by 0.6, so 1, 0.5, 0.25 become 0.6, 0.3, 0.15. The
    // shape with index 0 and the shape with no index keep grey 0.6.
    ExpectColor(spPainted, 0.6f, 0.3f, 0.15f);
    ExpectColor(spZero, 0.6f, 0.6f, 0.6f);
    ExpectColor(spPlain, 0.6f, 0.6f, 0.6f);
    // Painting marks the colours as changed on the shape's data.
    EXPECT_NE(spPainted->GetModelData()->GetChangedFlags() & SgGeometryData::CHANGED_COLORS, 0);

    // Repainting with the state's stored colours gives the same values, not 0.6 x 0.6 again.
    // Painting scales from the base each time rather than from the current colours.
    EXPECT_EQ(kState.Apply(spModel, kState.GetColors()), 1);
    ExpectColor(spPainted, 0.6f, 0.3f, 0.15f);

    const CVeskSgColorList kBlue = {{0.5f, 1.0f, 2.0f}};
    kState.Apply(spModel, kBlue);
    // Blue 0.5, 1, 2 becomes 0.3, 0.6, 1.2; the value above 1 is not clamped.
    ExpectColor(spPainted, 0.3f, 0.6f, 1.2f);
    kState.Apply(spModel, kRed);
    ExpectColor(spPainted, 0.6f, 0.3f, 0.15f);
}

TEST(CEnvMapModifier, MatchingEffectsAreRetexturedAndOthersLeftAlone) {
    SgPointer<SgTextureEffect> spEffect = MakeEnvironmentMap("Env");
    SgPointer<SgSourceTexture> spOld = SgSourceTexture::CreateFromFile("Maps\\Chrome_Env.bmp", {5, 0, 3});
    SgPointer<SgSourceTexture> spNew = SgSourceTexture::CreateFromFile("maps/sky.bmp", {5, 0, 3});
    ASSERT_TRUE(spOld && spNew);
    spEffect->SetEffectTexture(spOld);
    SgPointer<SgNode> spModel = MakeNode("Car", nullptr, {spEffect});
    SgPointer<SgNode> spReference = MakeNode("Reference");

    // The effect is named Env, so the only thing "chrome*" can match is the texture file name
    // Chrome_Env.bmp, across case and folder. "glass*" matches nothing and leaves the effect and
    // its parent unchanged.
    CVeskRCPtr<CEnvMapModifier> spOther = new CEnvMapModifier("glass*", spNew, 1.0f, true, false);
    EXPECT_FALSE(spOther->Apply(spEffect, spReference));
    EXPECT_EQ(spEffect->GetEffectTexture(), spOld.Get());
    EXPECT_EQ(spEffect->GetParent(), spModel.Get());

    CVeskRCPtr<CEnvMapModifier> spChrome = new CEnvMapModifier("chrome*", spNew, 3.0f, true, false);
    EXPECT_TRUE(spChrome->Apply(spEffect, spReference));
    EXPECT_EQ(spEffect->GetEffectTexture(), spNew.Get());
    EXPECT_EQ(spEffect->GetRendererValue(0), 256u);
    // A successful apply also detaches the effect from its parent.
    EXPECT_EQ(spEffect->GetParent(), nullptr);
    // The reference's x axis becomes the negated second column.
    EXPECT_FLOAT_EQ(spEffect->GetRotate().GetEntry(0, 1), -1.0f);
}

TEST(CEnvMapModifier, OrientationAroundTheUpAxisUsesAnotherUp) {
    // When the axis is the up axis z, the frame is built from another up vector. Column 1 is then
    // -z, and column 0 is still a unit vector.
    const SgMatrix3 kUp = CEnvMapModifier::OrientationFor(SgPoint3(0.0f, 0.0f, 1.0f));
    SgPoint3 kColumn;
    kUp.GetCol(1, kColumn);
    EXPECT_EQ(kColumn, SgPoint3(0.0f, 0.0f, -1.0f));
    kUp.GetCol(0, kColumn);
    EXPECT_NEAR(kColumn.Length(), 1.0f, 1e-6f);
}

TEST(MergeShapes, GeometriesBecomeOneShape) {
    SgPointer<SgTriShape> spA = MakeTriangles("A", 1, 0.0f);
    SgPointer<SgTriShape> spB = MakeTriangles("B", 2, 100.0f);
    spA->AttachProperty(new SgWireframeProperty);
    // A has 1 triangle and B has 2, at 3 vertices each, which gives 9 vertices and 3 triangles.
    // Triangle 2 comes from B, so its vertex keeps B's offset of 100 on x. Flags -2 keep normals
    // and colours, and the merged shape carries A's one property.
    SgPointer<SgTriShape> spMerged = MergeShapes({spA, spB}, -2);
    ASSERT_TRUE(spMerged);
    EXPECT_EQ(spMerged->GetModelData()->GetVertexCount(), 9u);
    const auto* pkData = SgDynamicCast<SgTriBasedGeomData>(spMerged->GetModelData());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetTriangleCount(), 3u);
    unsigned short i0 = 0, i1 = 0, i2 = 0;
    pkData->GetTriangleIndices(2, i0, i1, i2);
    EXPECT_EQ(spMerged->GetVertices()[i1], SgPoint3(111.0f, 0.0f, 0.0f));
    EXPECT_NE(spMerged->GetNormals(), nullptr);
    EXPECT_NE(spMerged->GetColors(), nullptr);
    EXPECT_EQ(spMerged->GetPropertyList().GetSize(), 1u);
    // Flags 0 keep only the vertices.
    SgPointer<SgTriShape> spBare = MergeShapes({spA, spB}, 0);
    ASSERT_TRUE(spBare);
    EXPECT_EQ(spBare->GetNormals(), nullptr);
    EXPECT_EQ(spBare->GetColors(), nullptr);
}

// Every input must have the arrays the flags ask for. An empty list and a null entry are refused.
TEST(MergeShapes, MismatchedOrOversizedInputIsRefused) {
    SgPointer<SgTriShape> spFull = MakeTriangles("Full", 1);
    SgPointer<SgTriShape> spNoColors = MakeTriangles("NoColors", 1, 50.0f, false, true);
    SgPointer<SgTriShape> spNoNormals = MakeTriangles("NoNormals", 1, 50.0f, true, false);
    EXPECT_FALSE(MergeShapes({spFull, spNoColors}, -2));
    EXPECT_FALSE(MergeShapes({spFull, spNoNormals}, -2));
    // Without the colour bit the missing colours do not matter.
    EXPECT_TRUE(MergeShapes({spFull, spNoColors}, 1 << 1));
    EXPECT_FALSE(MergeShapes({}, -2));
    EXPECT_FALSE(MergeShapes({spFull, nullptr}, -2));

    // 10923 triangles make 32769 vertices per shape. Two such shapes give 65538, more than an
    // unsigned short index can address.
    SgPointer<SgTriShape> spHalf = MakeTriangles("Half", 10923);
    EXPECT_FALSE(MergeShapes({spHalf, spHalf}, -2));
}

TEST(CVeskSortedGeometryArray, SharedDataIsAddedOnce) {
    SgPointer<SgTriShape> spShape = MakeTriangles("Shape", 1);
    SgPointer<SgTriShape> spShared = new SgTriShape(SgDynamicCast<SgTriShapeData>(spShape->GetModelData()));
    SgPointer<SgTriShape> spOther = MakeTriangles("Other", 1);
    SgPointer<SgNode> spModel = MakeNode("Car", nullptr, {spShape, MakeNode("Inner", nullptr, {spShared, spOther})});
    CVeskSortedGeometryArray kArray;
    // spShared uses spShape's data, so the three shapes yield 2 entries. A second call adds 0, and
    // entries are ordered by data address.
    EXPECT_EQ(kArray.AddChildren(spModel), 2);
    EXPECT_EQ(kArray.AddChildren(spModel), 0);
    ASSERT_EQ(kArray.GetCount(), 2);
    EXPECT_LT(kArray.GetAt(0)->GetModelData(), kArray.GetAt(1)->GetModelData());
}

TEST(CVeskSgVertexPaint, MaterialKindGivesASharedMaterialItsOwnCopy) {
    SgPointer<SgMaterialProperty> spShared = new SgMaterialProperty;
    SgPointer<SgNode> spBody = MakeNode("Body", "[CarLook]\nColorIndex=1\n");
    SgPointer<SgNode> spSpare = MakeNode("Spare");
    spBody->AttachProperty(spShared);
    spSpare->AttachProperty(spShared);
    SgPointer<SgNode> spModel = MakeNode("Car", nullptr, {spBody, spSpare});

    CVeskSgVertexPaintState kState;
    // Mode 1 paints the diffuse colour of materials. Body, indexed 1, gets its own copy of the
    // material it shares with Spare, with diffuse 1, 0, 0.5 x 0.5 = 0.5, 0, 0.25. The shared
    // material keeps grey 0.5.
    kState.SetMode(1);
    EXPECT_EQ(kState.Apply(spModel, {{1.0f, 0.0f, 0.5f}}), 1);
    auto* pkOwn = SgDynamicCast<SgMaterialProperty>(spBody->GetProperty(spShared->Type()));
    ASSERT_NE(pkOwn, nullptr);
    EXPECT_NE(pkOwn, spShared.Get());
    EXPECT_EQ(spSpare->GetProperty(spShared->Type()), spShared.Get());
    EXPECT_EQ(pkOwn->GetDiffuseColor(), SgColor(0.5f, 0.0f, 0.25f));
    EXPECT_EQ(spShared->GetDiffuseColor(), SgColor(0.5f, 0.5f, 0.5f));
}
