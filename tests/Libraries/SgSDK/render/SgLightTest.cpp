/*
 * Tests the four light classes through one shared table of kinds: their defaults, revisions after
 * world updates, record sizes, cloning, equality, viewer strings and purging by renderers. Each
 * row of the table gives the expected runtime name and effect type, how much a world-data update
 * raises the revision, and how many bytes the class adds to the record, so a single loop checks
 * all four kinds. The fixture resets the shared scene state before and after each test and
 * restores the name copy mode that one test changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgLightTestFile {

namespace {

class SgLightTest : public ::testing::Test {
protected:
    void SetUp() override { SgSceneState::ResetForTests(); }
    void TearDown() override {
        SgSceneState::ResetForTests();
        // Restores the name copy mode that ClonesAreOnWithANewIndex sets to exact.
        SgObject::SetNameCopyMode(SgObject::NAME_COPY_NONE);
    }
};

struct LightKind {
    const char* pcName;
    std::function<SgLight*()> fnCreate;
    SgDynamicEffect::EffectType eType;
    // What a world-data update adds to the revision.
    unsigned int uiRevisionStep;
    // Bytes the class adds to the light record.
    size_t uiOwnBytes;
};

// The table is built once and shared by every test. Each fnCreate returns a fresh light that the
// caller must hold in a pointer or attach to a node.
const std::vector<LightKind>& Kinds() {
    static const std::vector<LightKind> s_kKinds = {
        {"SgAmbientLight", [] { return new SgAmbientLight; }, SgDynamicEffect::AMBIENT_LIGHT, 0, 0},
        {"SgDirectionalLight", [] { return new SgDirectionalLight; }, SgDynamicEffect::DIRECTIONAL_LIGHT, 1, 0},
        {"SgPointLight", [] { return new SgPointLight; }, SgDynamicEffect::POINT_LIGHT, 1, 12},
        {"SgSpotLight", [] { return new SgSpotLight; }, SgDynamicEffect::SPOT_LIGHT, 2, 20},
    };
    return s_kKinds;
}

// The first column of the world rotation, for the lights that keep a direction.
bool WorldDirection(const SgLight& kLight, SgPoint3& kDirection) {
    // Only directional and spot lights keep a world direction. Ambient and point lights return
    // false, and the callers then skip their direction checks.
    if (const SgDirectionalLight* pkLight = SgDynamicCast<SgDirectionalLight>(&kLight)) {
        kDirection = pkLight->GetWorldDirection();
        return true;
    }
    if (const SgSpotLight* pkLight = SgDynamicCast<SgSpotLight>(&kLight)) {
        kDirection = pkLight->GetWorldDirection();
        return true;
    }
    return false;
}

// Copies each viewer string into a std::string, then frees the originals with
// SgDeleteViewerStrings before returning.
std::vector<std::string> ViewerStrings(const SgObject& kObject) {
    SgTArray<char*> kStrings(8, 8);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

}  // namespace

TEST_F(SgLightTest, EveryKindStartsWithTheDefaults) {
    for (const LightKind& kKind : Kinds()) {
        SCOPED_TRACE(kKind.pcName);
        SgPointer<SgLight> spLight = kKind.fnCreate();
        EXPECT_STREQ(spLight->GetRuntimeType()->GetName(), kKind.pcName);
        EXPECT_EQ(spLight->GetEffectType(), kKind.eType);
        EXPECT_TRUE(spLight->IsLight());
        EXPECT_EQ(spLight->GetDimmer(), 1.0f);
        EXPECT_EQ(spLight->GetAmbientColor(), SgColor(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(spLight->GetDiffuseColor(), SgColor(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(spLight->GetSpecularColor(), SgColor(1.0f, 1.0f, 1.0f));
        SgPoint3 kDirection;
        if (WorldDirection(*spLight, kDirection)) {
            // The default direction is +X, the first column of an identity rotation.
            EXPECT_EQ(kDirection, SgPoint3(1.0f, 0.0f, 0.0f));
        }
    }
    SgPointLight kPoint;
    EXPECT_EQ(kPoint.GetConstantAttenuation(), 0.0f);
    EXPECT_EQ(kPoint.GetLinearAttenuation(), 1.0f);
    EXPECT_EQ(kPoint.GetQuadraticAttenuation(), 0.0f);
    SgSpotLight kSpot;
    EXPECT_EQ(kSpot.GetSpotAngle(), 0.0f);
    EXPECT_EQ(kSpot.GetSpotExponent(), 0.0f);
}

TEST_F(SgLightTest, WorldUpdatesRaiseTheRevisionAndAimTheLight) {
    SgMatrix3 kRotate;
    // A quarter turn about Z (pi/2), so a lit direction must follow the rotation's first column
    // instead of staying at +X.
    kRotate.MakeZRotation(1.5707964f);
    for (const LightKind& kKind : Kinds()) {
        SCOPED_TRACE(kKind.pcName);
        SgPointer<SgNode> spNode = new SgNode;
        spNode->SetRotate(kRotate);
        SgLight* pkLight = kKind.fnCreate();
        spNode->AttachChild(pkLight);
        spNode->Update(0.0f);
        // The node's update updates the light once. The revision is 1 plus the kind's step, so a
        // spot light reads 3; the second update adds the step again, giving 5. Ambient lights,
        // with a step of 0, stay at 1.
        EXPECT_EQ(pkLight->GetRevision(), 1u + kKind.uiRevisionStep);
        pkLight->Update(0.0f);
        EXPECT_EQ(pkLight->GetRevision(), 1u + 2 * kKind.uiRevisionStep);
        SgPoint3 kDirection;
        if (WorldDirection(*pkLight, kDirection)) {
            SgPoint3 kColumn;
            kRotate.GetCol(0, kColumn);
            EXPECT_EQ(kDirection, kColumn);
        }
    }
}

TEST_F(SgLightTest, RecordsAreTheEffectRecordAndTheLightValues) {
    // The scene-object record of an unnamed object without properties, measured on a test shape
    // (whose record adds a 16-byte bound).
    SgPointer<TestShape> spShape = new TestShape;
    // Subtracts the test shape's class-name string and 16-byte bound from its record, leaving the
    // size shared by any unnamed object without properties.
    const size_t uiObjectRecord = SgRecordBytes(*spShape).size() - SgBytesString("TestShape").size() - 16;
    for (const LightKind& kKind : Kinds()) {
        SCOPED_TRACE(kKind.pcName);
        SgPointer<SgLight> spLight = kKind.fnCreate();
        // A light record is its class-name string, that shared object part, 40 bytes of light
        // values and the class's own bytes (12 for point lights, 20 for spot lights).
        const size_t uiExpected = SgBytesString(kKind.pcName).size() + uiObjectRecord + 40 + kKind.uiOwnBytes;
        EXPECT_EQ(SgRecordBytes(*spLight).size(), uiExpected);
    }
    SgPointLight kPoint;
    // For a point light this is 40 + 12 = 52.
    EXPECT_EQ(SgRecordBytes(kPoint).size() - SgBytesString("SgPointLight").size() - uiObjectRecord, 52u);
}

TEST_F(SgLightTest, ClonesAreOnWithANewIndex) {
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgSpotLight> spSpot = new SgSpotLight;
    spSpot->SetName("spot");
    // The source is switched off so that the check on the clone shows cloning turns it back on.
    spSpot->SetSwitch(false);
    spSpot->SetDimmer(0.5f);
    spSpot->SetAmbientColor(SgColor(0.1f, 0.2f, 0.3f));
    spSpot->SetDiffuseColor(SgColor(0.4f, 0.5f, 0.6f));
    spSpot->SetSpecularColor(SgColor(0.7f, 0.8f, 0.9f));
    spSpot->SetLinearAttenuation(0.25f);
    spSpot->SetQuadraticAttenuation(0.125f);
    spSpot->SetSpotAngle(0.75f);
    spSpot->SetSpotExponent(3.0f);
    spSpot->SetUserWord(42);
    spSpot->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    spSpot->Update(0.0f);
    spNode->AttachEffect(spSpot);

    SgPointer<SgSpotLight> spClone = SgDynamicCast<SgSpotLight>(spSpot->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(spClone->GetSwitch());
    // The clone takes the next index, one above the source's.
    EXPECT_EQ(spClone->GetIndex(), spSpot->GetIndex() + 1);
    EXPECT_EQ(spClone->GetRevision(), spSpot->GetRevision());
    EXPECT_EQ(spClone->GetUserWord(), 42u);
    EXPECT_TRUE(spClone->GetAffectedNodeList().IsEmpty());
    EXPECT_EQ(spClone->GetSpotAngle(), 0.75f);
    EXPECT_EQ(spClone->GetLinearAttenuation(), 0.25f);
    EXPECT_EQ(spClone->GetTranslate(), SgPoint3(1.0f, 2.0f, 3.0f));
    // Equal but for the affected nodes, which the clone lacks.
    EXPECT_FALSE(spClone->IsEqual(spSpot));
    // Attaching the clone to the same node gives it the same affected node, after which the two
    // compare equal.
    spNode->AttachEffect(spClone);
    EXPECT_TRUE(spClone->IsEqual(spSpot));
}

TEST_F(SgLightTest, EqualityComparesTheLightValuesButNotTheSpotDirection) {
    SgPointer<SgSpotLight> spA = new SgSpotLight;
    SgPointer<SgSpotLight> spB = new SgSpotLight;
    EXPECT_TRUE(spA->IsEqual(spB));
    SgMatrix3 kRotate;
    kRotate.MakeZRotation(1.0f);
    // The velocity and the node's rotation change only world state. The spot's world direction
    // changes, but equality ignores it.
    spB->SetWorldVelocity(SgPoint3(1.0f, 0.0f, 0.0f));
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetRotate(kRotate);
    spNode->AttachChild(spB);
    spNode->Update(0.0f);
    EXPECT_NE(spA->GetWorldDirection(), spB->GetWorldDirection());
    EXPECT_TRUE(spA->IsEqual(spB));

    // Each change alters one value on a fresh default spot, so each row shows that this value
    // alone breaks equality.
    const std::vector<std::function<void(SgSpotLight&)>> kChanges = {
        [](SgSpotLight& k) { k.SetDimmer(0.0f); },
        [](SgSpotLight& k) { k.SetAmbientColor(SgColor()); },
        [](SgSpotLight& k) { k.SetDiffuseColor(SgColor()); },
        [](SgSpotLight& k) { k.SetSpecularColor(SgColor()); },
        [](SgSpotLight& k) { k.SetConstantAttenuation(2.0f); },
        [](SgSpotLight& k) { k.SetLinearAttenuation(2.0f); },
        [](SgSpotLight& k) { k.SetQuadraticAttenuation(2.0f); },
        [](SgSpotLight& k) { k.SetSpotAngle(2.0f); },
        [](SgSpotLight& k) { k.SetSpotExponent(2.0f); },
    };
    for (size_t i = 0; i < kChanges.size(); ++i) {
        SCOPED_TRACE(i);
        SgPointer<SgSpotLight> spChanged = new SgSpotLight;
        kChanges[i](*spChanged);
        EXPECT_FALSE(spA->IsEqual(spChanged));
    }
    SgPointer<SgPointLight> spPoint = new SgPointLight;
    // A point light with the same shared values still differs from a spot light.
    EXPECT_FALSE(spA->IsEqual(spPoint));
}

TEST_F(SgLightTest, ViewerStringsOfASpotLight) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgSpotLight> spSpot = new SgSpotLight;
    spNode->AttachEffect(spSpot);
    spSpot->SetAmbientColor(SgColor(0.5f, 0.25f, 1.0f));
    spSpot->SetSpotAngle(0.5f);
    const std::vector<std::string> kLines = ViewerStrings(*spSpot);

    char acNode[64];
    // The expected node line holds the node's address printed with %p, as the effect lists its
    // affected nodes.
    snprintf(acNode, sizeof acNode, "node[0] = %p", static_cast<void*>(spNode.Get()));
    const std::vector<std::string> kExpected = {
        "--- SgDynamicEffect ---",
        acNode,
        "--- SgLight ---",
        "m_fDimmer = 1",
        "m_kAmb = (0.500,0.250,1.000)",
        "m_kDiff = (1.000,1.000,1.000)",
        "m_kSpec = (1.000,1.000,1.000)",
        "--- SgPointLight ---",
        "m_fAtten0 = 0",
        "m_fAtten1 = 1",
        "m_fAtten2 = 0",
        "--- SgSpotLight ---",
        "m_kWorldDir = (1,0,0)",
        "m_fSpotAngle = 0.5",
        "m_fSpotExponent = 0",
    };
    ASSERT_GE(kLines.size(), kExpected.size());
    // Only the last lines are compared, so any lines printed before the SgDynamicEffect section
    // are left unchecked.
    EXPECT_EQ(std::vector<std::string>(kLines.end() - static_cast<long>(kExpected.size()), kLines.end()), kExpected);
}

TEST_F(SgLightTest, EveryRendererHearsOfADyingLight) {
    RecordingRenderer kFirst;
    RecordingRenderer kSecond;
    // An extra reference keeps each stack renderer's count above zero, so the objects are not
    // deleted while pointers to them come and go.
    kFirst.AddRef();
    kSecond.AddRef();
    SgPointLight* pkLight = new SgPointLight;
    kFirst.Label(pkLight, "light");
    kSecond.Label(pkLight, "light");
    SgPointer<SgNode> spNode = new SgNode;
    spNode->AttachChild(pkLight);
    // Detaching drops the node's only reference to the light, so the light dies, and each renderer
    // logs exactly one purge of it.
    spNode->DetachChild(pkLight);
    EXPECT_EQ(kFirst.Log(), std::vector<std::string>{"PurgeEffect(light)"});
    EXPECT_EQ(kSecond.Log(), std::vector<std::string>{"PurgeEffect(light)"});
}

}  // namespace SgLightTestFile
