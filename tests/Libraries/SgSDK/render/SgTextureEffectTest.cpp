// Texture effects: their defaults, the projection and plane carried into world space, records,
// clones and comparison, and how the effects of a node reach the renderer with the geometry below
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgTextureEffectTestFile {

namespace {

class SgTextureEffectTest : public ::testing::Test {
protected:
    // Scene and texture globals are reset before and after each test so that numbering and shared
    // textures start afresh. ANewEffectHasTheDefaults relies on the first object getting index 1.
    void SetUp() override {
        SgSceneState::ResetForTests();
        SgTextureGlobals::ResetForTests();
        SgSourceTexture::SetPreloadTextures(false);
    }
    // Also resets geometry state and purges shared textures, which FullyConfigured creates from a
    // file name.
    void TearDown() override {
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
        SgTextureGlobals::ResetForTests();
        SgStream::PurgeSharedTextures();
    }
};

// Compares component by component with a tolerance of 1e-5, for values that pass through matrix
// products and inverses.
void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f);
}

// Checks a matrix row by row, so expectations can be written as three row vectors.
void ExpectRows(const SgMatrix3& kMatrix, const SgPoint3& kRow0, const SgPoint3& kRow1, const SgPoint3& kRow2) {
    SgPoint3 kRow;
    kMatrix.GetRow(0, kRow);
    ExpectNear(kRow, kRow0);
    kMatrix.GetRow(1, kRow);
    ExpectNear(kRow, kRow1);
    kMatrix.GetRow(2, kRow);
    ExpectNear(kRow, kRow2);
}

// An effect with a world transform of its own: updated without a parent, its local transform
// becomes its world one.
void Place(SgTextureEffect& kEffect, const SgMatrix3& kRotate, const SgPoint3& kTranslate, float fScale) {
    kEffect.SetRotate(kRotate);
    kEffect.SetTranslate(kTranslate);
    kEffect.SetScale(fScale);
    kEffect.Update(SgAVObject::NO_CONTROLLER_TIME);
}

// Sets every stored member to a value other than its default, so a round trip, clone or comparison
// that dropped one would show. The returned effect has no owner until the caller wraps it in
// SgPointer.
SgTextureEffect* FullyConfigured() {
    SgTextureEffect* pkEffect = new SgTextureEffect;
    pkEffect->SetName("spot");
    SgMatrix3 kProjection(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.5f);
    pkEffect->SetModelProjectionMatrix(kProjection);
    pkEffect->SetModelProjectionTranslation(SgPoint3(0.5f, -0.25f, 2.0f));
    pkEffect->SetTextureFilter(SgTexturingProperty::FILTER_TRILERP);
    pkEffect->SetTextureClamp(SgTexturingProperty::CLAMP_S_WRAP_T);
    pkEffect->SetTextureType(SgTextureEffect::PROJECTED_SHADOW);
    pkEffect->SetTextureCoordGen(SgTextureEffect::WORLD_PERSPECTIVE);
    pkEffect->SetClippingPlaneEnable(true);
    pkEffect->SetModelClippingPlane(SgPlane(SgPoint3(0.0f, 1.0f, 0.0f), 4.0f));
    pkEffect->SetL(3);
    pkEffect->SetK(-12);
    pkEffect->SetEffectTexture(SgSourceTexture::CreateFromFile("maps\\spot.tga", SgTexture::GetDefaultLoadOptions()));
    pkEffect->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    return pkEffect;
}

// GetViewerStrings fills an array of allocated C strings. They are copied into std::string before
// SgDeleteViewerStrings frees them, so the result outlives the array.
std::vector<std::string> ViewerStrings(const SgObject& kObject) {
    SgTArray<char*> kStrings(8, 8);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

class EffectTestData : public SgGeometryData {
public:
    // Geometry data with a single vertex at the origin, allocated through VeskMem. Normals are
    // left uncomputed.
    EffectTestData() : SgGeometryData(1, Corner(), nullptr, nullptr, nullptr) {}
    void CalculateNormals() override {}
    static SgPoint3* Corner() {
        auto* pkPoint = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3)));
        *pkPoint = SgPoint3();
        return pkPoint;
    }
};

// Draws as a line set; the renderer knows its data by the shape's name.
class EffectTestShape : public SgGeometry {
public:
    EffectTestShape(const char* pcName, const SgPoint3& kAt) : SgGeometry(new EffectTestData) {
        SetName(pcName);
        SetTranslate(kAt);
    }
    // Draws only when PrepareDraw returns a renderer. The model data is passed as line data, so
    // the recording renderer logs one RenderLines call per drawn shape.
    void OnVisible(SgCamera* pkCamera) override {
        if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
            pkRenderer->RenderLines(reinterpret_cast<SgLinesData*>(GetModelData()), GetWorldTransform(),
                                    GetWorldBound());
        }
    }
};

}  // namespace

TEST_F(SgTextureEffectTest, ANewEffectHasTheDefaults) {
    // Created through the loader registered under the class name, the same path a scene load
    // takes.
    SgPointer<SgTextureEffect> spEffect = static_cast<SgTextureEffect*>(SgStream::FindLoader("SgTextureEffect")());
    ASSERT_NE(spEffect, nullptr);
    EXPECT_EQ(spEffect->GetEffectType(), SgDynamicEffect::TEXTURE_EFFECT);
    EXPECT_FALSE(spEffect->IsLight());
    EXPECT_TRUE(spEffect->GetSwitch());
    EXPECT_EQ(spEffect->GetRevision(), 1u);
    EXPECT_FALSE(spEffect->GetExtraFlagBit(SgAVObject::VISUAL_BIT));
    EXPECT_EQ(spEffect->GetTextureClamp(), 3u);
    EXPECT_EQ(spEffect->GetTextureFilter(), 0u);
    EXPECT_EQ(spEffect->GetTextureType(), SgTextureEffect::PROJECTED_LIGHT);
    EXPECT_EQ(spEffect->GetTextureMode(), SgDynamicEffectState::PROJECTED_LIGHT);
    EXPECT_EQ(spEffect->GetTextureCoordGen(), SgTextureEffect::WORLD_PARALLEL);
    EXPECT_FALSE(spEffect->GetClippingPlaneEnable());
    EXPECT_EQ(spEffect->GetModelClippingPlane().m_kNormal, SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spEffect->GetModelClippingPlane().m_fConstant, 0.0f);
    EXPECT_EQ(spEffect->GetModelProjectionMatrix(), SgMatrix3::IDENTITY);
    EXPECT_EQ(spEffect->GetWorldProjectionMatrix(), SgMatrix3::IDENTITY);
    EXPECT_EQ(spEffect->GetModelProjectionTranslation(), SgPoint3());
    EXPECT_EQ(spEffect->GetEffectTexture(), nullptr);
    EXPECT_EQ(spEffect->GetL(), 0);
    EXPECT_EQ(spEffect->GetK(), -75);
    // Renderer value 0 holds the intensity in 128ths, so 128 is intensity 1. Value 1 holds the
    // environment mode, which is 2 by default.
    EXPECT_EQ(spEffect->GetRendererValue(0), 128u);
    EXPECT_EQ(spEffect->GetRendererValue(1), 2u);
    // Lights and texture effects share the numbering.
    SgPointer<SgPointLight> spLight = new SgPointLight;
    SgPointer<SgTextureEffect> spNext = new SgTextureEffect;
    // The three objects were made in this order after SetUp, so they are numbered 1, 2, 3
    // regardless of kind.
    EXPECT_EQ(spEffect->GetIndex(), 1);
    EXPECT_EQ(spLight->GetIndex(), 2);
    EXPECT_EQ(spNext->GetIndex(), 3);
}

TEST_F(SgTextureEffectTest, IntensityIsClampedToTwoAndKeptIn128ths) {
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    struct Case {
        float fIntensity;
        unsigned int uiStored;
    };
    // Intensity is clamped to 0..2, multiplied by 128 and truncated. So 0.999 gives 127.87 and
    // stores 127, 3.5 stores 256, and negative values and NaN store 0.
    for (const Case& k : {Case{1.0f, 128u}, Case{0.5f, 64u}, Case{2.0f, 256u}, Case{3.5f, 256u}, Case{-1.0f, 0u},
                          Case{std::nanf(""), 0u}, Case{0.999f, 127u}}) {
        spEffect->SetIntensity(k.fIntensity);
        EXPECT_EQ(spEffect->GetRendererValue(0), k.uiStored) << k.fIntensity;
    }
}

TEST_F(SgTextureEffectTest, EnvironmentModeTakesOnlyZeroToTwo) {
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    spEffect->SetEnvironmentMode(1);
    EXPECT_EQ(spEffect->GetRendererValue(1), 1u);
    // Mode 3 is out of range and is ignored, leaving the previous 1 rather than resetting to a
    // default.
    spEffect->SetEnvironmentMode(3);
    EXPECT_EQ(spEffect->GetRendererValue(1), 1u);
    spEffect->SetEnvironmentMode(0);
    EXPECT_EQ(spEffect->GetRendererValue(1), 0u);
    spEffect->SetEnvironmentMode(2);
    EXPECT_EQ(spEffect->GetRendererValue(1), 2u);
}

TEST_F(SgTextureEffectTest, WorldProjectionGivesAPointTheCoordinatesOfItsModelPoint) {
    // Scale 2 at (10, 0, 0), identity model projection.
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    Place(*spEffect, SgMatrix3::IDENTITY, SgPoint3(10.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_EQ(spEffect->GetWorldProjectionMatrix(), SgMatrix3::IDENTITY * 0.5f);
    ExpectNear(spEffect->GetWorldProjectionTranslation(), SgPoint3(-5.0f, 0.0f, 0.0f));

    // Any rotation, scale and model projection: world matrix x X + world translation equals
    // model matrix x x + model translation for X = s W x + t.
    SgMatrix3 kRotate;
    kRotate.FromEulerAnglesZXY(0.3f, -1.1f, 2.0f);
    const SgMatrix3 kModel(0.5f, 0.0f, 0.25f, 0.0f, -1.0f, 0.0f, 0.125f, 0.0f, 2.0f);
    const SgPoint3 kModelTrans(0.5f, 0.5f, -3.0f);
    spEffect->SetModelProjectionMatrix(kModel);
    spEffect->SetModelProjectionTranslation(kModelTrans);
    const SgPoint3 kAt(4.0f, -7.0f, 1.5f);
    const float fScale = 3.0f;
    Place(*spEffect, kRotate, kAt, fScale);
    // Three sample points, the origin included, are each placed into world space by hand and then
    // projected both ways.
    for (const SgPoint3& kPoint : {SgPoint3(), SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(-2.0f, 5.0f, 0.5f)}) {
        const SgPoint3 kWorld = fScale * (kRotate * kPoint) + kAt;
        ExpectNear(spEffect->GetWorldProjectionMatrix() * kWorld + spEffect->GetWorldProjectionTranslation(),
                   kModel * kPoint + kModelTrans);
    }
    // The model projection is kept as given.
    EXPECT_EQ(spEffect->GetModelProjectionMatrix(), kModel);
}

TEST_F(SgTextureEffectTest, SphereMapsProjectFromTheRotationAlone) {
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    spEffect->SetTextureCoordGen(SgTextureEffect::SPHERE_MAP);
    spEffect->SetModelProjectionMatrix(SgMatrix3(9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f));
    spEffect->SetModelProjectionTranslation(SgPoint3(7.0f, 7.0f, 7.0f));
    // The model matrix of nines, its translation of sevens, the scale 4 and the offset are all
    // ignored; only the rotation sets the rows. Here they are the identity's third column (0, 0,
    // 1) scaled by 0.5 and its second column (0, 1, 0) scaled by -0.5, with translation (0.5, 0.5,
    // 0).
    Place(*spEffect, SgMatrix3::IDENTITY, SgPoint3(5.0f, 6.0f, 7.0f), 4.0f);
    ExpectRows(spEffect->GetWorldProjectionMatrix(), SgPoint3(0.0f, 0.0f, 0.5f), SgPoint3(0.0f, -0.5f, 0.0f),
               SgPoint3());
    EXPECT_EQ(spEffect->GetWorldProjectionTranslation(), SgPoint3(0.5f, 0.5f, 0.0f));

    // Rows from the third and second columns of the rotation.
    SgMatrix3 kRotate;
    kRotate.MakeZRotation(0.5f);
    Place(*spEffect, kRotate, SgPoint3(), 1.0f);
    SgPoint3 kUp, kRight;
    kRotate.GetCol(1, kUp);
    kRotate.GetCol(2, kRight);
    ExpectRows(spEffect->GetWorldProjectionMatrix(), 0.5f * kRight, -0.5f * kUp, SgPoint3());
}

TEST_F(SgTextureEffectTest, WorldPlaneHoldsTheImagesOfTheModelPlanesPoints) {
    // The default plane, scale 2 at (3, 0, 0).
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    // Model plane x = 0 with normal (1, 0, 0) becomes world plane X = 3 under scale 2 and offset
    // 3. The normal stays unit length and the constant takes the translation.
    Place(*spEffect, SgMatrix3::IDENTITY, SgPoint3(3.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_EQ(spEffect->GetWorldClippingPlane().m_kNormal, SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spEffect->GetWorldClippingPlane().m_fConstant, 3.0f);

    // Computed with clipping off as well, in every mode; points of the model plane land on it.
    for (const SgTextureEffect::CoordGenMode eMode : {SgTextureEffect::WORLD_PARALLEL, SgTextureEffect::SPHERE_MAP}) {
        SCOPED_TRACE(eMode);
        spEffect->SetTextureCoordGen(eMode);
        // Normal (0, 0.6, 0.8) with constant 2: (0, 1.2, 1.6) gives 0.72 + 1.28 = 2 and (5, 0,
        // 2.5) gives 2, so both sample points lie on the plane.
        const SgPlane kModel(SgPoint3(0.0f, 0.6f, 0.8f), 2.0f);
        spEffect->SetModelClippingPlane(kModel);
        SgMatrix3 kRotate;
        kRotate.FromEulerAnglesZXY(1.0f, 0.5f, -0.25f);
        const SgPoint3 kAt(-2.0f, 1.0f, 8.0f);
        Place(*spEffect, kRotate, kAt, 0.5f);
        const SgPlane& kWorld = spEffect->GetWorldClippingPlane();
        for (const SgPoint3& kOnPlane : {SgPoint3(0.0f, 1.2f, 1.6f), SgPoint3(5.0f, 0.0f, 2.5f)}) {
            ASSERT_NEAR(kModel.Distance(kOnPlane), 0.0f, 1e-6f);
            // Each model point is carried to world space by scale 0.5, the rotation and the
            // offset, and must lie on the world plane within 1e-5.
            EXPECT_NEAR(kWorld.Distance(0.5f * (kRotate * kOnPlane) + kAt), 0.0f, 1e-5f);
        }
    }
}

TEST_F(SgTextureEffectTest, EveryWorldUpdateIsANewRevisionAndFollowsTheParent) {
    SgPointer<SgNode> spParent = new SgNode;
    spParent->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
    spParent->SetScale(2.0f);
    SgTextureEffect* pkEffect = new SgTextureEffect;
    spParent->AttachChild(pkEffect);
    // Counted from after attaching. One parent update adds one; a second update followed by
    // UpdateProjection adds two more. So each recomputation is a new revision even when nothing
    // moved.
    const unsigned int uiRevision = pkEffect->GetRevision();
    spParent->Update(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_EQ(pkEffect->GetRevision(), uiRevision + 1);
    EXPECT_EQ(pkEffect->GetWorldProjectionMatrix(), SgMatrix3::IDENTITY * 0.5f);
    ExpectNear(pkEffect->GetWorldProjectionTranslation(), SgPoint3(-5.0f, 0.0f, 0.0f));
    spParent->Update(SgAVObject::NO_CONTROLLER_TIME);
    pkEffect->UpdateProjection();
    EXPECT_EQ(pkEffect->GetRevision(), uiRevision + 3);
}

TEST_F(SgTextureEffectTest, RoundTripsInNewAndOldFiles) {
    // The newest version and three older ones, so a record written for each version is read back
    // by the loader for that version.
    const unsigned int auiVersions[] = {SgStream::NEWEST_VERSION, SgMakeVersion(4, 1, 0, 16),
                                        SgMakeVersion(4, 1, 0, 15), SgMakeVersion(4, 0, 0, 2)};
    for (const unsigned int uiVersion : auiVersions) {
        SCOPED_TRACE(uiVersion);
        SgPointer<SgNode> spRoot = new SgNode;
        SgPointer<SgTextureEffect> spEffect = FullyConfigured();
        spRoot->AttachChild(spEffect);
        // The effect is both a child of the root and one of its attached effects, so the node's
        // record refers to it twice.
        spRoot->AttachEffect(spEffect);
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spRoot);

        SgStream kStream;
        // On failure the stream's last error text is printed to explain the refusal.
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
        auto* pkRoot = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_TRUE(pkRoot->IsEqual(spRoot));
        auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkRoot->GetAt(0));
        ASSERT_NE(pkEffect, nullptr);
        EXPECT_TRUE(pkEffect->IsEqual(spEffect));
        EXPECT_EQ(pkEffect->GetTextureType(), SgTextureEffect::PROJECTED_SHADOW);
        EXPECT_EQ(pkEffect->GetModelClippingPlane().m_fConstant, 4.0f);
        EXPECT_EQ(pkEffect->GetK(), -12);
        // The node's record links the effect both ways.
        EXPECT_EQ(pkEffect->GetAffectedNodeList().GetSize(), 1u);
        auto* pkTexture = SgDynamicCast<SgSourceTexture>(pkEffect->GetEffectTexture());
        ASSERT_NE(pkTexture, nullptr);
        EXPECT_STREQ(pkTexture->GetFileName(), "maps\\spot.tga");
        // The world data is not stored: the first update makes it.
        EXPECT_EQ(pkEffect->GetWorldProjectionMatrix(), SgMatrix3::IDENTITY);
        pkRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        // Both trees are updated so the loaded effect's world projection can be compared with one
        // computed the same way from the source.
        spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        EXPECT_EQ(pkEffect->GetWorldProjectionMatrix(), spEffect->GetWorldProjectionMatrix());
        EXPECT_EQ(pkEffect->GetWorldProjectionTranslation(), spEffect->GetWorldProjectionTranslation());
    }

    // Only the dropped value tells 4.1.0.15 records from 4.1.0.16 ones.
    SgPointer<SgTextureEffect> spEffect = FullyConfigured();
    const std::string kNew = SgRecordBytes(*spEffect, SgMakeVersion(4, 1, 0, 16));
    const std::string kOld = SgRecordBytes(*spEffect, SgMakeVersion(4, 1, 0, 15));
    // The older record is two bytes longer and starts with the newer record's bytes, so the extra
    // value sits at its end.
    EXPECT_EQ(kOld.size(), kNew.size() + 2);
    EXPECT_EQ(kOld.substr(0, kNew.size()), kNew);
    // The record's own part: 48 bytes of projection, four modes, the link, the plane switch, the
    // plane and the two shorts.
    SgPointer<SgPointLight> spLight = new SgPointLight;
    // Same name and translation as FullyConfigured, so the parts the two records share have the
    // same size. The subtraction then leaves only the texture effect's own bytes: 48 + 16 + 4 + 1
    // + 16 + 4 = 89.
    spLight->SetName("spot");
    spLight->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    const std::string kLightRecord = SgRecordBytes(*spLight, SgMakeVersion(4, 1, 0, 16));
    EXPECT_EQ(kNew.size() - (kLightRecord.size() - 52 - std::string("SgPointLight").size()) -
                  std::string("SgTextureEffect").size(),
              48u + 16u + 4u + 1u + 16u + 4u);
}

TEST_F(SgTextureEffectTest, DamagedRecordsFailTheLoad) {
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    SgPointer<SgFadeProperty> spFade = new SgFadeProperty;
    SgSceneFileWriter kWriter;
    // The fade property is written right after the effect, so its class name marks where the
    // effect's record ends.
    kWriter.AddTopLevelObject(spEffect);
    kWriter.AddTopLevelObject(spFade);
    const std::string kGood = kWriter.Write();
    // The record ends with the link, the plane switch, the plane (16) and the two shorts, then
    // the fade property's record follows.
    const size_t uiFade = kGood.find(SgBytesString("SgFadeProperty"));
    ASSERT_NE(uiFade, std::string::npos);
    // Stepping back from the fade property's name: 4 bytes of shorts, 16 of plane and 1 of switch,
    // then the 4-byte link. The four 4-byte modes come before the link.
    const size_t uiLink = uiFade - 4 - 16 - 1 - 4;
    const size_t uiModes = uiLink - 16;
    // A default effect writes filter 0, clamp 3, texture mode 0, coordinate mode 0 and the empty
    // link 0xFFFFFFFF. Checking these first makes sure the offsets point at those fields.
    ASSERT_EQ(kGood.substr(uiModes, 20), SgBytesU32(0) + SgBytesU32(3) + SgBytesU32(0) + SgBytesU32(0) +
                                             SgBytesU32(0xFFFFFFFF));
    {
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kGood)) << SgStream::LastErrorText();
    }
    struct Case {
        const char* pcWhat;
        size_t uiAt;
        uint32_t uiValue;
    };
    // Each mode value is one past the highest accepted for its field (filter 5, clamp 3, texture
    // mode 3, coordinate mode 4). The last case puts link 1 where the empty link was.
    const Case akCases[] = {
        {"filter", uiModes, 6},
        {"clamp", uiModes + 4, 4},
        {"texture mode", uiModes + 8, 4},
        {"coordinate mode", uiModes + 12, 5},
        {"texture link to a property", uiLink, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::string kBytes = kGood;
        kBytes.replace(kCase.uiAt, 4, SgBytesU32(kCase.uiValue));
        SgStream kStream;
        // A refused record fails the whole load, sets ERROR_DAMAGED, and leaves the stream with no
        // top-level objects.
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes));
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }
    // The highest value of each mode is taken.
    std::string kBytes = kGood;
    // Filter 5, clamp 0, texture mode 3 and coordinate mode 4 all load, and the modes read back as
    // FOG_MAP and DIFFUSE_CUBE_MAP.
    kBytes.replace(uiModes, 16, SgBytesU32(5) + SgBytesU32(0) + SgBytesU32(3) + SgBytesU32(4));
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    auto* pkLoaded = SgDynamicCast<SgTextureEffect>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetTextureFilter(), 5u);
    EXPECT_EQ(pkLoaded->GetTextureType(), SgTextureEffect::FOG_MAP);
    EXPECT_EQ(pkLoaded->GetTextureCoordGen(), SgTextureEffect::DIFFUSE_CUBE_MAP);
}

TEST_F(SgTextureEffectTest, ClonesShareTheTextureAndCopyTheModelData) {
    SgPointer<SgTextureEffect> spSource = FullyConfigured();
    Place(*spSource, SgMatrix3::IDENTITY, SgPoint3(3.0f, 0.0f, 0.0f), 2.0f);
    spSource->SetSwitch(false);
    spSource->SetUserWord(77);
    spSource->SetRendererValue(1, 1);
    SgTexture* pkTexture = spSource->GetEffectTexture();
    // The reference count is taken before cloning so the clone's one extra reference can be
    // counted.
    const unsigned int uiReferences = pkTexture->GetRefCount();

    // Exact name copying makes the clone's name match, which IsEqual compares. The mode is global
    // and is set back right after.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgTextureEffect> spClone = SgDynamicCast<SgTextureEffect>(spSource->Clone());
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_NONE);
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spSource));
    EXPECT_EQ(spClone->GetEffectTexture(), pkTexture);
    EXPECT_EQ(pkTexture->GetRefCount(), uiReferences + 1);
    // The clone gets its own index and has its switch back on although the source's is off. The
    // user word and revision are copied, and renderer value 1 keeps its default 2 rather than the
    // source's 1.
    EXPECT_NE(spClone->GetIndex(), spSource->GetIndex());
    EXPECT_TRUE(spClone->GetSwitch());
    EXPECT_EQ(spClone->GetUserWord(), 77u);
    EXPECT_EQ(spClone->GetRevision(), spSource->GetRevision());
    EXPECT_EQ(spClone->GetModelProjectionMatrix(), spSource->GetModelProjectionMatrix());
    EXPECT_EQ(spClone->GetModelClippingPlane().m_kNormal, SgPoint3(0.0f, 1.0f, 0.0f));
    // The world clipping plane constant is copied from the source along with the model data.
    EXPECT_EQ(spClone->GetWorldClippingPlane().m_fConstant, spSource->GetWorldClippingPlane().m_fConstant);
    EXPECT_EQ(spClone->GetRendererValue(1), 2u);
    // The world projection waits for the clone's own update.
    EXPECT_EQ(spClone->GetWorldProjectionMatrix(), SgMatrix3::IDENTITY);
    spClone->Update(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_EQ(spClone->GetWorldProjectionMatrix(), spSource->GetWorldProjectionMatrix());
}

TEST_F(SgTextureEffectTest, EqualityComparesTheStoredMembersButNotTheTexture) {
    struct Case {
        const char* pcChange;
        void (*pfnChange)(SgTextureEffect&);
    };
    const Case akCases[] = {
        {"projection", [](SgTextureEffect& k) { k.SetModelProjectionMatrix(SgMatrix3::IDENTITY); }},
        {"translation", [](SgTextureEffect& k) { k.SetModelProjectionTranslation(SgPoint3()); }},
        {"filter", [](SgTextureEffect& k) { k.SetTextureFilter(0); }},
        {"clamp", [](SgTextureEffect& k) { k.SetTextureClamp(0); }},
        {"texture mode", [](SgTextureEffect& k) { k.SetTextureType(SgTextureEffect::FOG_MAP); }},
        {"coordinate mode", [](SgTextureEffect& k) { k.SetTextureCoordGen(SgTextureEffect::SPHERE_MAP); }},
        {"plane switch", [](SgTextureEffect& k) { k.SetClippingPlaneEnable(false); }},
        {"plane normal", [](SgTextureEffect& k) { k.SetModelClippingPlane(SgPlane(SgPoint3(0, 0, 1), 4.0f)); }},
        {"plane constant", [](SgTextureEffect& k) { k.SetModelClippingPlane(SgPlane(SgPoint3(0, 1, 0), 5.0f)); }},
        {"L", [](SgTextureEffect& k) { k.SetL(0); }},
        {"K", [](SgTextureEffect& k) { k.SetK(0); }},
        {"name", [](SgTextureEffect& k) { k.SetName("other"); }},
    };
    SgPointer<SgTextureEffect> spReference = FullyConfigured();
    // Each case starts from a fresh fully configured effect that equals the reference and changes
    // one member. A member left out of the comparison would show up as equality.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcChange);
        SgPointer<SgTextureEffect> spChanged = FullyConfigured();
        ASSERT_TRUE(spChanged->IsEqual(spReference));
        kCase.pfnChange(*spChanged);
        EXPECT_FALSE(spChanged->IsEqual(spReference));
    }
    SgPointer<SgTextureEffect> spOtherTexture = FullyConfigured();
    // The texture and renderer value 0 both differ, yet the effects compare equal, so neither
    // takes part in the comparison.
    spOtherTexture->SetEffectTexture(nullptr);
    spOtherTexture->SetRendererValue(0, 1);
    EXPECT_TRUE(spOtherTexture->IsEqual(spReference));
    SgPointer<SgPointLight> spLight = new SgPointLight;
    // A point light does not compare equal to the effect, although both are dynamic effects.
    EXPECT_FALSE(spReference->IsEqual(spLight));
}

TEST_F(SgTextureEffectTest, ViewerStringsNameTheModes) {
    SgPointer<SgTextureEffect> spEffect = FullyConfigured();
    const std::vector<std::string> kLines = ViewerStrings(*spEffect);
    std::vector<std::string> kOwn;
    bool bOwn = false;
    // Keeps only the lines from the texture effect's own heading on, dropping the base-class lines
    // before it.
    for (const std::string& kLine : kLines) {
        if (kLine == "--- SgTextureEffect ---") bOwn = true;
        if (bOwn) kOwn.push_back(kLine);
    }
    EXPECT_EQ(kOwn, (std::vector<std::string>{
                        "--- SgTextureEffect ---",
                        "m_kModelProjMat = ((1,2,3),(4,5,6),(7,8,9.5))",
                        "m_kModelProjTrans = (0.5,-0.25,2)",
                        "m_eTextureMode = PROJECTED_SHADOW",
                        "m_eFilter = FILTER_TRILERP",
                        "m_eClamp = CLAMP_S_WRAP_T",
                        "m_eCoordMode = WORLD_PERSPECTIVE",
                        "m_bPlaneEnable = true",
                        "m_kModelPlane = ((0,1,0),4)",
                        "m_sL = 3",
                        "m_sK = -12",
                    }));
    // The effect part comes before it.
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), "--- SgDynamicEffect ---"), kLines.end());
}

// The effects of a node reach the geometry below it, sorted by mode, and the renderer draws the
// geometry with them; effects that go away leave the states the geometry holds.
class SgTextureEffectSceneTest : public SgTextureEffectTest {
protected:
    void SetUp() override {
        SgTextureEffectTest::SetUp();
        // Logging draw states and effect contents makes each RenderLines line end with the effect
        // lists that Draws picks out.
        m_spRenderer->SetLogDrawStates(true);
        m_spRenderer->SetLogEffectContents(true);
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spCamera->SetRenderer(m_spRenderer);
        // Lit hangs below the group and plain directly below the root. So the group's effects
        // reach only lit, while the root's reach both.
        m_spRoot->AttachChild(m_spGroup);
        m_spGroup->AttachChild(m_pkLit);
        m_spRoot->AttachChild(m_pkPlain);
        // The labels are the names the log uses for the geometry data and the effects.
        m_spRenderer->Label(m_pkLit->GetModelData(), "lit");
        m_spRenderer->Label(m_pkPlain->GetModelData(), "plain");
    }
    void TearDown() override {
        // The scene is released before the base TearDown resets the shared state.
        m_spRoot = nullptr;
        m_spGroup = nullptr;
        SgTextureEffectTest::TearDown();
    }

    SgTextureEffect* NewEffect(const char* pcLabel, SgTextureEffect::TextureMode eMode) {
        SgTextureEffect* pkEffect = new SgTextureEffect;
        pkEffect->SetTextureType(eMode);
        m_spRenderer->Label(pkEffect, pcLabel);
        return pkEffect;
    }
    // Runs world update, then properties, then effects. The effect state each draw reports is read
    // during the cull that follows.
    void UpdateScene() {
        m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
    }
    // "name {effects}" for each draw of one cull.
    std::vector<std::string> Draws() {
        m_spRenderer->ClearLog();
        m_spRoot->Cull(m_spCamera);
        std::vector<std::string> kDraws;
        for (const std::string& kLine : m_spRenderer->TakeLog()) {
            if (kLine.rfind("RenderLines(", 0) != 0) continue;
            // "RenderLines(" is 12 characters long. The name runs up to the first comma, and the
            // effect list follows the last ", ".
            kDraws.push_back(kLine.substr(12, kLine.find(',') - 12) + " " + kLine.substr(kLine.rfind(", ") + 2));
        }
        return kDraws;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    SgPointer<SgCamera> m_spCamera = new SgCamera;
    SgPointer<SgNode> m_spRoot = new SgNode;
    SgPointer<SgNode> m_spGroup = new SgNode;
    // Raw pointers: the shapes are attached in SetUp, and the fixture keeps no counted reference
    // to them.
    EffectTestShape* m_pkLit = new EffectTestShape("lit", SgPoint3(10.0f, 1.0f, 0.0f));
    EffectTestShape* m_pkPlain = new EffectTestShape("plain", SgPoint3(10.0f, -1.0f, 0.0f));
};

TEST_F(SgTextureEffectSceneTest, EffectsOfANodeReachTheRendererWithItsGeometry) {
    // Made in this order, so the indices run rootEnv, shadow, spot, groupEnv, fog, then the light.
    SgPointer<SgTextureEffect> spRootEnv = NewEffect("rootEnv", SgTextureEffect::ENVIRONMENT_MAP);
    SgPointer<SgTextureEffect> spShadow = NewEffect("shadow", SgTextureEffect::PROJECTED_SHADOW);
    SgPointer<SgTextureEffect> spSpot = NewEffect("spot", SgTextureEffect::PROJECTED_LIGHT);
    SgPointer<SgTextureEffect> spGroupEnv = NewEffect("groupEnv", SgTextureEffect::ENVIRONMENT_MAP);
    SgPointer<SgTextureEffect> spFog = NewEffect("fog", SgTextureEffect::FOG_MAP);
    SgPointer<SgPointLight> spLight = new SgPointLight;
    m_spRenderer->Label(spLight, "light");
    m_spRoot->AttachEffect(spRootEnv);
    // Attached out of index order: the states list them by index all the same.
    m_spGroup->AttachEffect(spFog);
    m_spGroup->AttachEffect(spGroupEnv);
    m_spGroup->AttachEffect(spLight);
    m_spGroup->AttachEffect(spSpot);
    m_spGroup->AttachEffect(spShadow);
    UpdateScene();

    // Lit gets the root's and the group's effects, split by kind, with the environment maps in
    // index order. Plain, under the root only, gets just rootEnv and no fog.
    EXPECT_EQ(Draws(), (std::vector<std::string>{
                           "lit {lights[light] projlights[spot] shadows[shadow] envmaps[rootEnv,groupEnv] "
                           "env=groupEnv fog=fog}",
                           "plain {lights[] projlights[] shadows[] envmaps[rootEnv] env=rootEnv fog=null}",
                       }));
    EXPECT_TRUE(m_pkLit->GetEffectState()->HasTextureEffects());

    // A node that lets go of an effect: its subtree no longer gets it after the next update.
    m_spGroup->DetachEffect(spGroupEnv);
    UpdateScene();
    EXPECT_EQ(Draws()[0], "lit {lights[light] projlights[spot] shadows[shadow] envmaps[rootEnv] env=rootEnv fog=fog}");

    // An effect that dies leaves the cached states at once and tells every renderer.
    m_spRenderer->ClearLog();
    // Dropping the last SgPointer to each effect destroys it. The renderer logs one purge per
    // effect, in that order, before any update runs.
    spShadow = nullptr;
    spFog = nullptr;
    std::vector<std::string> kPurged = m_spRenderer->TakeLog();
    EXPECT_EQ(kPurged, (std::vector<std::string>{"PurgeEffect(shadow)", "PurgeEffect(fog)"}));
    // The next cull already draws without the shadow and fog. The group's list drops from four to
    // two, the light and spot.
    EXPECT_EQ(Draws()[0], "lit {lights[light] projlights[spot] shadows[] envmaps[rootEnv] env=rootEnv fog=null}");
    EXPECT_EQ(m_spGroup->GetEffectList().GetSize(), 2u);
}

TEST_F(SgTextureEffectSceneTest, GeometryWithOnlyLightsHasNoTextureEffects) {
    SgPointer<SgPointLight> spLight = new SgPointLight;
    m_spRenderer->Label(spLight, "light");
    m_spGroup->AttachEffect(spLight);
    UpdateScene();
    // A light alone fills only the light list. HasTextureEffects looks at the texture-effect
    // lists, not at whether any effect is present.
    EXPECT_EQ(Draws()[0], "lit {lights[light] projlights[] shadows[] envmaps[] env=null fog=null}");
    EXPECT_FALSE(m_pkLit->GetEffectState()->HasTextureEffects());
}

}  // namespace SgTextureEffectTestFile
