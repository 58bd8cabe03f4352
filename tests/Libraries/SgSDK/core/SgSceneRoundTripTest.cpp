// Scene files of every scene-graph class, written by the test writer for the current and older
// versions and read back: the objects must compare equal, writing them again must give the same
// bytes, and a loaded tree must update exactly as the tree it was written from.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

class SgSceneRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loaders for the two test-only classes are registered in every test, so files holding
        // TestShape and TestMover records can be read back.
        SgSceneState::ResetForTests();
        SgTimeController::ResetForTests();
        TestShape::RegisterLoader();
        TestMover::RegisterLoader();
    }
    // Resetting the scene state again keeps one test's global scene state from reaching the next.
    void TearDown() override { SgSceneState::ResetForTests(); }
};

// Each fixture is written and read once for each of these eight entries, from the newest format
// down to the oldest.
const unsigned int VERSIONS[] = {
    SgStream::NEWEST_VERSION,   SgMakeVersion(4, 1, 0, 12), SgMakeVersion(4, 1, 0, 11), SgMakeVersion(4, 1, 0, 8),
    SgMakeVersion(4, 1, 0, 7),  SgMakeVersion(4, 1, 0, 0),  SgMakeVersion(4, 0, 0, 2),  SgStream::OLDEST_VERSION,
};

// The rotation axis (0, 0.6, 0.8) has length 1 because 0.36 + 0.64 = 1, so the angle alone sets
// the rotation.
void Place(SgAVObject* pkObject, float fAngle, const SgPoint3& kTranslate, float fScale) {
    SgMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, SgPoint3(0.0f, 0.6f, 0.8f));
    pkObject->SetRotate(kRotate);
    pkObject->SetTranslate(kTranslate);
    pkObject->SetScale(fScale);
}

// Each colour carries fBase in a different channel: ambient in red, diffuse in green, specular in
// blue. If a reader swapped two colours, IsEqual would fail.
void Colour(SgLight* pkLight, float fBase) {
    pkLight->SetDimmer(fBase);
    pkLight->SetAmbientColor(SgColor(fBase, 0.1f, 0.2f));
    pkLight->SetDiffuseColor(SgColor(0.3f, fBase, 0.4f));
    pkLight->SetSpecularColor(SgColor(0.5f, 0.6f, fBase));
}

// The mover keys run from 0 to 10 and loop. Callers here discard the result and reach the mover
// only through the target it was given.
TestMover* NewMover(SgObjectNET* pkTarget) {
    TestMover* pkMover = new TestMover;
    pkMover->SetLoKeyTime(0.0f);
    pkMover->SetHiKeyTime(10.0f);
    pkMover->SetCycleType(SgTimeController::LOOP);
    pkMover->SetTarget(pkTarget);
    return pkMover;
}

// Sets many of the fields a scene-object record holds, each to a value other than its default, so
// a field lost in writing or reading changes the comparison. These are extra data, two properties,
// the app-culled flag, the propagation mode, the transform, the velocity and the model bound.
TestShape* NewShape() {
    TestShape* pkShape = new TestShape("shape", SgBound(SgPoint3(0.5f, -1.0f, 2.0f), 1.5f));
    pkShape->AddExtraData(new SgStringExtraData("user text"));
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkShape->AttachProperty(pkAlpha);
    SgMaterialProperty* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetAlpha(0.5f);
    pkShape->AttachProperty(pkMaterial);
    pkShape->SetAppCulled(true);
    pkShape->SetPropagationMode(SgAVObject::CONTINUE);
    Place(pkShape, 0.3f, SgPoint3(1.0f, 2.0f, 3.0f), 1.5f);
    pkShape->SetVelocity(SgPoint3(0.0f, 0.0f, -4.0f));
    return pkShape;
}

// Children are placed in slots 0 and 2 and slot 1 is left empty, so the record has to keep an
// empty slot inside the child array.
SgNode* NewNodeWithSlots() {
    SgNode* pkNode = new SgNode;
    pkNode->SetName("slots");
    pkNode->SetAt(0, new TestShape("first"));
    pkNode->SetAt(2, new TestShape("third"));
    pkNode->AttachProperty(new SgWireframeProperty);
    Place(pkNode, -1.0f, SgPoint3(0.0f, 5.0f, 0.0f), 2.0f);
    NewMover(pkNode);
    return pkNode;
}

// A light under a root node that it lights together with a second node. Older records list the
// affected nodes, in the order in which older readers rebuild them (file order), so the nodes are
// attached in reverse.
SgNode* NewLitNode(SgLight* pkLight) {
    SgNode* pkRoot = new SgNode;
    SgNode* pkOther = new SgNode;
    pkRoot->AttachChild(pkOther);
    pkRoot->AttachChild(pkLight);
    Colour(pkLight, 0.75f);
    Place(pkLight, 0.5f, SgPoint3(-1.0f, 0.0f, 0.0f), 1.0f);
    pkLight->AttachAffectedNode(pkOther);
    pkLight->AttachAffectedNode(pkRoot);
    return pkRoot;
}

// root
//   arm (mover, wireframe shared with the foot)
//     hand (shape)
//     spot (lights the arm)
//   point (lights the root and the arm)
//   foot (shape)
//   ambient, directional (light the root)
SgNode* NewTree() {
    SgNode* pkRoot = new SgNode;
    pkRoot->SetName("root");
    Place(pkRoot, 0.7f, SgPoint3(10.0f, 0.0f, -2.0f), 2.0f);
    SgNode* pkArm = new SgNode;
    pkArm->SetName("arm");
    Place(pkArm, -0.4f, SgPoint3(1.0f, 0.0f, 0.0f), 1.0f);
    pkRoot->AttachChild(pkArm);
    NewMover(pkArm);
    // One property object is attached to both the arm and the foot, so the file must refer to the
    // same record from two places.
    SgWireframeProperty* pkShared = new SgWireframeProperty;
    pkArm->AttachProperty(pkShared);
    TestShape* pkHand = new TestShape("hand", SgBound(SgPoint3(), 1.0f));
    pkHand->SetTranslate(SgPoint3(0.0f, 1.0f, 0.0f));
    pkArm->AttachChild(pkHand);
    SgSpotLight* pkSpot = new SgSpotLight;
    pkSpot->SetName("spot");
    pkSpot->SetSpotAngle(0.5f);
    Place(pkSpot, 1.2f, SgPoint3(0.0f, 3.0f, 0.0f), 1.0f);
    pkArm->AttachChild(pkSpot);
    SgPointLight* pkPoint = new SgPointLight;
    pkPoint->SetName("point");
    pkPoint->SetQuadraticAttenuation(0.25f);
    pkRoot->AttachChild(pkPoint);
    TestShape* pkFoot = new TestShape("foot", SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 0.5f));
    pkFoot->AttachProperty(pkShared);
    pkFoot->SetTranslate(SgPoint3(0.0f, 0.0f, 1.0f));
    pkRoot->AttachChild(pkFoot);
    SgAmbientLight* pkAmbient = new SgAmbientLight;
    pkAmbient->SetName("ambient");
    pkRoot->AttachChild(pkAmbient);
    SgDirectionalLight* pkDirectional = new SgDirectionalLight;
    pkDirectional->SetName("directional");
    pkRoot->AttachChild(pkDirectional);

    // The effects are attached once every light is in the tree. The point light goes into two
    // effect lists, the arm's and the root's.
    pkArm->AttachEffect(pkSpot);
    pkArm->AttachEffect(pkPoint);
    pkRoot->AttachEffect(pkPoint);
    pkRoot->AttachEffect(pkAmbient);
    pkRoot->AttachEffect(pkDirectional);
    return pkRoot;
}

// pcName only labels failures. fnBuild returns a newly built object on every call, so every
// version is written from an untouched original.
struct Fixture {
    const char* pcName;
    std::function<SgObject*()> fnBuild;
};

// The vector is built once, but each lambda builds new objects whenever it is called.
const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> s_kFixtures = {
        {"shape", [] { return NewShape(); }},
        {"node with slots", [] { return NewNodeWithSlots(); }},
        {"ambient light", [] { return NewLitNode(new SgAmbientLight); }},
        {"directional light", [] { return NewLitNode(new SgDirectionalLight); }},
        {"point light",
         [] {
             SgPointLight* pkLight = new SgPointLight;
             // The three attenuation factors differ (0.5, 0.25, 0.125), so a reader that mixes
             // them up fails IsEqual.
             pkLight->SetConstantAttenuation(0.5f);
             pkLight->SetLinearAttenuation(0.25f);
             pkLight->SetQuadraticAttenuation(0.125f);
             return NewLitNode(pkLight);
         }},
        {"spot light",
         [] {
             SgSpotLight* pkLight = new SgSpotLight;
             // The spot angle and exponent differ from each other and from the linear attenuation,
             // so swapped fields show up.
             pkLight->SetLinearAttenuation(2.0f);
             pkLight->SetSpotAngle(0.3f);
             pkLight->SetSpotExponent(8.0f);
             return NewLitNode(pkLight);
         }},
        {"tree", [] { return NewTree(); }},
    };
    return s_kFixtures;
}

// Produces the complete file bytes for one top-level object in the requested version.
std::string Write(SgObject* pkObject, unsigned int uiVersion) {
    SgSceneFileWriter kWriter(uiVersion);
    kWriter.AddTopLevelObject(pkObject);
    return kWriter.Write();
}

// Walks two trees of the same shape together.
void ExpectSameWorld(const SgAVObject* pkA, const SgAVObject* pkB) {
    // An ASSERT failure here returns only from this call, so the comparison of sibling subtrees
    // goes on.
    ASSERT_TRUE(pkA && pkB);
    // Naming the node in the trace shows which node of the tree differed.
    SCOPED_TRACE(pkA->GetName() ? pkA->GetName() : "(unnamed)");
    EXPECT_EQ(pkA->GetWorldTransform(), pkB->GetWorldTransform());
    EXPECT_EQ(pkA->GetWorldBound().m_kCenter, pkB->GetWorldBound().m_kCenter);
    EXPECT_EQ(pkA->GetWorldBound().m_fRadius, pkB->GetWorldBound().m_fRadius);
    EXPECT_EQ(pkA->GetWorldVelocity(), pkB->GetWorldVelocity());
    EXPECT_EQ(pkA->ContributesBound(), pkB->ContributesBound());
    // The revision is compared only for effects, so the loaded lights must report the same
    // revision count as the built ones after the same updates.
    if (const SgDynamicEffect* pkEffect = SgDynamicCast<SgDynamicEffect>(pkA)) {
        EXPECT_EQ(pkEffect->GetRevision(), SgDynamicCast<SgDynamicEffect>(pkB)->GetRevision());
    }
    if (const SgSpotLight* pkSpot = SgDynamicCast<SgSpotLight>(pkA)) {
        EXPECT_EQ(pkSpot->GetWorldDirection(), SgDynamicCast<SgSpotLight>(pkB)->GetWorldDirection());
    }
    const SgNode* pkNodeA = SgDynamicCast<SgNode>(pkA);
    // Leaves end the walk. Only nodes have children to compare.
    if (!pkNodeA) return;
    const SgNode* pkNodeB = SgDynamicCast<SgNode>(pkB);
    ASSERT_TRUE(pkNodeB);
    // Asserting equal counts first keeps GetAt(i) on the second tree within its array.
    ASSERT_EQ(pkNodeA->GetArrayCount(), pkNodeB->GetArrayCount());
    for (unsigned int i = 0; i < pkNodeA->GetArrayCount(); ++i) ExpectSameWorld(pkNodeA->GetAt(i), pkNodeB->GetAt(i));
}

}  // namespace

// Seven fixtures times eight versions gives 56 write-and-read cases, each traced by fixture name
// and header line.
TEST_F(SgSceneRoundTripTest, EveryClassInEveryVersion) {
    for (const Fixture& kFixture : Fixtures()) {
        for (unsigned int uiVersion : VERSIONS) {
            SCOPED_TRACE(std::string(kFixture.pcName) + " " + SgSceneFileWriter::DefaultHeaderLine(uiVersion));
            // The smart pointer keeps the original alive while it is compared, and releases it at
            // the end of each iteration.
            const SgPointer<SgObject> spOriginal = kFixture.fnBuild();
            const std::string kBytes = Write(spOriginal, uiVersion);

            SgStream kStream;
            ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
            ASSERT_EQ(kStream.GetTopLevelObjectCount(), 1u);
            SgObject* pkLoaded = kStream.GetTopLevelObjectAt(0);
            ASSERT_TRUE(pkLoaded);
            EXPECT_EQ(pkLoaded->GetRuntimeType(), spOriginal->GetRuntimeType());
            // IsEqual is checked in both directions because each side runs its own class's
            // override. TestShape, for example, casts the argument and compares its own model
            // bound against it.
            EXPECT_TRUE(pkLoaded->IsEqual(spOriginal));
            EXPECT_TRUE(spOriginal->IsEqual(pkLoaded));
            // Writing the loaded object again must give the same bytes. This catches fields that
            // are read but not kept, or kept with a different value.
            EXPECT_EQ(Write(pkLoaded, uiVersion), kBytes);
        }
    }
}

TEST_F(SgSceneRoundTripTest, ALoadedTreeUpdatesAsTheTreeItWasWrittenFrom) {
    for (unsigned int uiVersion : {SgStream::NEWEST_VERSION, SgMakeVersion(4, 0, 0, 2)}) {
        SCOPED_TRACE(uiVersion);
        // The controller state is reset at the start of each version pass, so the second pass
        // starts from the same global state as the first.
        SgTimeController::ResetForTests();
        const SgPointer<SgNode> spBuilt = NewTree();
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, Write(spBuilt, uiVersion)));
        // spLoaded is null if the top-level object is not a node, and the assertion below stops
        // the pass in that case.
        const SgPointer<SgNode> spLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_TRUE(spLoaded);

        // Both trees get the same update times. At 13 the looping keys from 0 to 10 wrap the time
        // to 3, which is the arm's x translation checked after the loop.
        for (float fTime : {0.0f, 2.5f, 13.0f}) {
            SCOPED_TRACE(fTime);
            spBuilt->Update(fTime);
            spLoaded->Update(fTime);
            ExpectSameWorld(spBuilt, spLoaded);
        }
        // The mover has animated the arm: the loaded tree holds its controller too.
        EXPECT_EQ(spLoaded->GetObjectByName("arm")->GetTranslate(), SgPoint3(3.0f, 0.0f, 0.0f));
    }
}

TEST_F(SgSceneRoundTripTest, DamagedTreeFilesFailCleanly) {
    for (unsigned int uiVersion : {SgStream::NEWEST_VERSION, SgMakeVersion(4, 0, 0, 2)}) {
        SCOPED_TRACE(uiVersion);
        const SgPointer<SgNode> spTree = NewTree();
        const std::string kBytes = Write(spTree, uiVersion);
        // Prefixes start at the length of the header line. Shorter cuts are not whole headers and
        // fail with a different code, as SgStreamDamageTest checks.
        for (size_t uiLength = SgSceneFileWriter::DefaultHeaderLine(uiVersion).size(); uiLength < kBytes.size();
             ++uiLength) {
            SgStream kStream;
            EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiLength))) << uiLength;
            // Every cut after the header, down to one byte short of the full file, must be
            // reported as truncated.
            EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED) << uiLength;
        }
        // Whatever loads from a damaged file is a tree that can be updated.
        for (size_t uiAt = 0; uiAt < kBytes.size(); ++uiAt) {
            // Each byte is flipped twice, once with every bit inverted (0xFF) and once with only
            // the lowest bit inverted (0x01).
            for (const unsigned char ucMask : {0xFFu, 0x01u}) {
                std::string kDamaged = kBytes;
                kDamaged[uiAt] = static_cast<char>(kDamaged[uiAt] ^ ucMask);
                SgStream kStream;
                // A refused file must leave no top-level objects behind.
                if (!SgLoadSceneBytes(kStream, kDamaged)) {
                    EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u) << uiAt;
                    continue;
                }
                // A loaded result that is not a scene object is skipped. Otherwise a full update
                // and a selective downward pass must both run on whatever was built.
                if (SgAVObject* pkObject = SgDynamicCast<SgAVObject>(kStream.GetTopLevelObjectAt(0))) {
                    pkObject->Update(1.0f);
                    bool bSelective = false;
                    bool bRigid = true;
                    pkObject->SetSelectiveUpdateFlags(bSelective, false, bRigid);
                    pkObject->UpdateSelectedDownwardPass(2.0f);
                }
            }
        }
    }
}
