/*
 * Tests the physics part of game objects. It checks how the node's [Physics] text picks geometry,
 * body kind, material, flags, mass and constraints, and how geometries are shared by mesh or by a
 * track surface name. It also checks where bodies start relative to parent nodes, and when
 * collisions and ground rays see them. Props are cube-shaped nodes added through the physics
 * fixture; PartOf gives their physics part and Body gives the kit body behind it, or null. The
 * group bit test checks the static counters that hand out bits and the calls that restart them.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/SgVeskPhysicsStreamable.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkConstraint.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkSurface.h"
#include "tests/game/objects/PhysicsFixtures.h"

namespace {

using ObjectPhysicsTest = PhysicsLevelTest;

// A unit-sized prop (a cube of half size 1 around the node's origin) with the [Physics] text.
SgPointer<SgNode> Prop(const char* pcName, const std::string& kPhysics, SgTriShapeData* pkData = nullptr) {
    const std::string kIni = "[Physics]\r\n" + kPhysics;
    return MakeShapeNode(pcName, kIni.c_str(), pkData ? pkData : MakeCubeData(1.0f));
}

// Returns null when there is no part or no physical object, so it can wrap PartOf results
// directly.
PkBody* Body(CVeskGameObjectPhysics* pkPart) {
    return pkPart && pkPart->GetPhysicalObject() ? pkPart->GetPhysicalObject()->GetKitObject() : nullptr;
}

}  // namespace

TEST_F(ObjectPhysicsTest, PropsInstancingOneMeshShareOneGeometry) {
    SgTriShapeData* pkMesh = MakeCubeData(1.0f);
    // The geometry count is read after the first prop. So b reusing a's mesh adds nothing, and c's
    // own cube adds the one new geometry.
    CVeskGameObjectPhysics* pkA = PartOf(AddProp(Prop("a", "", pkMesh)));
    const int iGeometries = World()->GetGeometryCount();
    CVeskGameObjectPhysics* pkB = PartOf(AddProp(Prop("b", "", pkMesh)));
    CVeskGameObjectPhysics* pkOther = PartOf(AddProp(Prop("c", "")));

    ASSERT_NE(pkA->GetGeometry(), nullptr);
    EXPECT_EQ(pkA->GetGeometry(), pkB->GetGeometry());
    EXPECT_NE(pkA->GetGeometry(), pkOther->GetGeometry());
    EXPECT_EQ(World()->GetGeometryCount(), iGeometries + 1);
    const std::string kName = pkA->GetGeometry()->GetName().GetText();
    // The characters from index 16 on are expected to read Geom; the text before them is not
    // checked.
    EXPECT_EQ(kName.substr(16), "Geom");
    // The props share a geometry, but each still gets its own body.
    EXPECT_NE(Body(pkA), Body(pkB));
}

TEST_F(ObjectPhysicsTest, DataAtAReusedAddressNeverTakesTheFreedDatasShape) {
    // The first prop's mesh goes with its node; the framework heap hands its block out again, so
    // the next prop's data usually sits at the same address.
    const void* pvFirstData = nullptr;
    CPhysicalGeometry* pkFirst = nullptr;
    {
        SgTriShapeData* pkSmall = MakeCubeData(1.0f);
        pvFirstData = pkSmall;
        SgPointer<SgNode> spNode = Prop("small", "feed=triangles\r\n", pkSmall);
        // The part lives only in this scope. The object lets go of its node, so the node and its
        // mesh can go with spNode at the closing brace.
        CVeskGameObjectPhysics kPart;
        auto* pkObject = new CVeskGameObject("small", nullptr);
        pkObject->SetNode(spNode);
        spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spLevel->AddObject(pkObject);
        kPart.Create(pkObject, CVeskGameLevel::ParseNodeIni(spNode).Get(), m_spLevel.Get(), nullptr, 0);
        // Kept only for the address comparison below; it is not dereferenced after the scope.
        pkFirst = kPart.GetGeometry();
        pkObject->SetNode(nullptr);
    }
    SgTriShapeData* pkLarge = MakeCubeData(5.0f);
    CVeskGameObjectPhysics* pkSecond = PartOf(AddProp(Prop("large", "feed=triangles\r\n", pkLarge)));
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond->GetGeometry(), nullptr);
    // A size-5 cube at a possibly reused address must still get a geometry of its own; the message
    // only tells which case ran.
    EXPECT_NE(pkSecond->GetGeometry(), pkFirst) << (pvFirstData == pkLarge ? "address reused" : "new address");
}

TEST_F(ObjectPhysicsTest, TheFeedChoosesTheGeometryKind) {
    struct Case {
        const char* pcFeed;
        bool bBall;
        PkSurface::Kind eKind;
    };
    // Feed words are case-blind, and an unknown word falls back to a hull. triangles gives a
    // triangle soup, and ball makes a ball body whose surface is not checked.
    const Case kCases[] = {
        {"Box", false, PkSurface::Kind::Box},       {"BOX", false, PkSurface::Kind::Box},
        {"hull", false, PkSurface::Kind::Hull},     {"wobbly", false, PkSurface::Kind::Hull},
        {"triangles", false, PkSurface::Kind::Soup}, {"ball", true, PkSurface::Kind::Box},
    };
    int iProp = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pcFeed);
        // Each its own mesh, so that no geometry is shared across the cases.
        const std::string kName = "prop" + std::to_string(iProp++);
        CVeskGameObjectPhysics* pkPart =
            PartOf(AddProp(Prop(kName.c_str(), std::string("feed=") + c.pcFeed + "\r\n", MakeCubeData(1.0f))));
        PkBody* pkBody = Body(pkPart);
        ASSERT_NE(pkBody, nullptr);
        EXPECT_EQ(pkBody->IsBall(), c.bBall);
        if (!c.bBall) {
            EXPECT_EQ(pkBody->GetSurface()->GetKind(), c.eKind);
        }
    }
}

TEST_F(ObjectPhysicsTest, ABoxFeedIsACubeOfTwiceTheBoundRadiusAndRaysFindItsTop) {
    AddFloor();
    SgPointer<SgNode> spNode = Prop("crate", "feed=box\r\ntype=floor\r\n");
    spNode->SetTranslate(SgPoint3(0, 0, 10));
    CVeskGameObjectPhysics* pkPart = PartOf(AddProp(spNode));
    // The bound radius of the half-size-1 cube exceeds 1, so the box is larger than the mesh.
    const float fRadius = spNode->GetWorldBound().m_fRadius;
    ASSERT_GT(fRadius, 1.0f);

    SgPoint3 kGround;
    // A ray from 50 down a length of 100 with offset 0.5 hits the crate top at 10 + radius and
    // returns that height plus 0.5. At x = 50 the ray misses the crate, hits the floor and keeps
    // its x.
    CVeskGameObjectPhysics::RayCastToGround(&kGround, SgPoint3(0, 0, 50), 100.0f, 0.5f, m_spLevel.Get());
    EXPECT_NEAR(kGround.z, 10.0f + fRadius + 0.5f, 1e-3f);
    CVeskGameObjectPhysics::RayCastToGround(&kGround, SgPoint3(50, 0, 50), 100.0f, 0.0f, m_spLevel.Get());
    EXPECT_NEAR(kGround.z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(kGround.x, 50.0f);

    // Nothing within the length: the point comes back as it was.
    const SgPoint3 kHigh(0, 0, 500);
    // From 500 a length of 100 ends at 400, above everything; at x = 1000 nothing is hit either.
    CVeskGameObjectPhysics::RayCastToGround(&kGround, kHigh, 100.0f, 3.0f, m_spLevel.Get());
    EXPECT_EQ(kGround, kHigh);
    CVeskGameObjectPhysics::RayCastToGround(&kGround, SgPoint3(1000, 0, 50), 100.0f, 3.0f, m_spLevel.Get());
    EXPECT_EQ(kGround, SgPoint3(1000, 0, 50));
    // type=floor made the crate fixed.
    EXPECT_TRUE(pkPart->IsFixed());
}

TEST_F(ObjectPhysicsTest, MaterialsFallBackToRailsDebrisAndTheDefault) {
    struct Case {
        const char* pcPhysics;
        const char* pcMaterial;
    };
    // A non-drivable floor gets rails whatever its material, and a movable prop without a material
    // gets debris. Material names match case-blind. An unknown name, or a floor without a
    // material, gives DefaultMaterial.
    const Case kCases[] = {
        {"type=floor\r\nIsDrivable=0\r\nmaterial=Asphalt\r\n", "rails"},
        {"", "debris"},
        {"material=asphalt\r\n", "Asphalt"},
        {"material=Nowhere\r\n", "DefaultMaterial"},
        {"type=floor\r\n", "DefaultMaterial"},
        {"type=floor\r\nmaterial=Asphalt\r\n", "Asphalt"},
    };
    int iProp = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pcPhysics);
        const std::string kName = "prop" + std::to_string(iProp++);
        PkBody* pkBody = Body(PartOf(AddProp(Prop(kName.c_str(), c.pcPhysics))));
        ASSERT_NE(pkBody, nullptr);
        auto* pkMaterial = dynamic_cast<const CPhysicalMaterial*>(pkBody->GetMaterial());
        ASSERT_NE(pkMaterial, nullptr);
        EXPECT_STREQ(pkMaterial->GetName().GetText(), c.pcMaterial);
    }
}

TEST_F(ObjectPhysicsTest, WithoutAMaterialHandlerTheKitDefaultIsUsed) {
    // A level built with these arguments has no material handler, so the body's material is not a
    // CPhysicalMaterial.
    CVeskRCPtr<CVeskGameLevel> spBare = new CVeskGameLevel(true, nullptr);
    SgPointer<SgNode> spNode = Prop("bare", "material=Rubber\r\n");
    spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    auto* pkObject = new CVeskGameObject("bare", nullptr);
    pkObject->SetNode(spNode);
    spBare->AddObject(pkObject);
    CVeskGameObjectPhysics kPart;
    kPart.Create(pkObject, CVeskGameLevel::ParseNodeIni(spNode).Get(), spBare.Get(), nullptr, 0);
    ASSERT_NE(Body(&kPart), nullptr);
    EXPECT_EQ(dynamic_cast<const CPhysicalMaterial*>(Body(&kPart)->GetMaterial()), nullptr);
}

TEST_F(ObjectPhysicsTest, TheTemplateCarriesTypeFlagsMassCentreAndCollisionSwitch) {
    // AddProp's second argument is the creation flags. IsDrivable=0 with IsSolid=1 takes 0x10 to
    // 0x16, while a key the part does not read leaves 0x10.
    CVeskGameObjectPhysics* pkPlain = PartOf(AddProp(Prop("plain", "PHYSICS.unused=1\r\n"), 0x10));
    CVeskGameObjectPhysics* pkRough = PartOf(AddProp(Prop("rough", "IsDrivable=0\r\nIsSolid=1\r\n"), 0x10));
    CVeskGameObjectPhysics* pkFloor = PartOf(AddProp(Prop("floorish", "type=FLOOR\r\n")));
    CVeskGameObjectPhysics* pkFrozen = PartOf(AddProp(Prop("frozen", "type=frozen\r\nCollisionEnabled=0\r\n")));
    CVeskGameObjectPhysics* pkTwo = PartOf(AddProp(Prop("two", "MassCenterShift=1,2\r\n")));
    CVeskGameObjectPhysics* pkThree = PartOf(AddProp(Prop("three", "MassCenterShift=0,0,-5\r\nmass=3\r\n")));

    EXPECT_EQ(pkPlain->GetPhysicalObject()->GetCreationFlags(), 0x10u);
    EXPECT_EQ(pkRough->GetPhysicalObject()->GetCreationFlags(), 0x16u);
    EXPECT_TRUE(pkPlain->IsMovable());
    EXPECT_FALSE(pkPlain->IsFixed());
    // type matches case-blind, so FLOOR is fixed and not movable. frozen starts the body frozen,
    // and CollisionEnabled=0 turns collision off.
    EXPECT_TRUE(pkFloor->IsFixed());
    EXPECT_FALSE(pkFloor->IsMovable());
    EXPECT_EQ(Body(pkFrozen)->GetMovementState(), PkMovementState::Frozen);
    EXPECT_FALSE(Body(pkFrozen)->IsCollisionEnabled());
    EXPECT_TRUE(Body(pkPlain)->IsCollisionEnabled());
    // A shift with two components is ignored; only three components give a shifted mass centre.
    EXPECT_FALSE(pkTwo->GetPhysicalObject()->HasShiftedMassCentre());
    ASSERT_TRUE(pkThree->GetPhysicalObject()->HasShiftedMassCentre());
    // Shifted from the hull's own centre, 5 game units down (-0.5 in physics units).
    const PkVec3 kHullCentre = Body(pkThree)->GetSurface()->GetMassProperties().centre;
    EXPECT_NEAR(Body(pkThree)->GetMassCentre().z, kHullCentre.z - 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Body(pkThree)->GetMass(), 3.0f);
    // Mass defaults to 10 without a mass key, and mass=3 sets it.
    EXPECT_FLOAT_EQ(Body(pkPlain)->GetMass(), 10.0f);
    // The kit body maps back to the game object that owns the part.
    EXPECT_EQ(CVeskGameObjectPhysics::GetGameObjectOfKitObject(Body(pkThree)), pkThree->GetObject());
}

TEST_F(ObjectPhysicsTest, ATrackSurfaceUnderPhysicsRootIsUsedByItsSkinIdWithoutANewOne) {
    // Six corners make two triangles covering a 100 by 100 square at z = 0.
    const PkVec3 akCorners[] = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
    SgPointer<SgVeskPhysicsStreamable> spSurfaces = new SgVeskPhysicsStreamable;
    spSurfaces->SetName("PhysicsRoot");
    // The surface name joins the skin ID and the feed word: 12 and triangles.
    spSurfaces->AddEntry(PkSurface::CreateSoup(akCorners, 2), "12triangles");
    SgPointer<SgNode> spRoot = MakeNode("root");
    spRoot->AttachChild(spSurfaces);
    SetSceneRoot(*m_spLevel, spRoot);
    // Building the physics root registers the streamed surface as a geometry under that name.
    m_spLevel->BuildPhysicsRoot();
    CPhysicalGeometry* pkTrack = World()->FindGeometry("12triangles");
    ASSERT_NE(pkTrack, nullptr);
    const int iGeometries = World()->GetGeometryCount();

    CVeskGameObjectPhysics* pkPart =
        PartOf(AddProp(Prop("road", "TrackOptSkinID=12\r\nfeed=triangles\r\ntype=floor\r\n")));
    // The prop with TrackOptSkinID=12 and feed=triangles looks up 12triangles and reuses it, so
    // the geometry count stays the same.
    EXPECT_EQ(pkPart->GetGeometry(), pkTrack);
    EXPECT_EQ(World()->GetGeometryCount(), iGeometries);
    // Another feed word is another name: a surface of its own.
    CVeskGameObjectPhysics* pkHull = PartOf(AddProp(Prop("kerb", "TrackOptSkinID=12\r\n")));
    // With no feed given, the word used is hull.
    EXPECT_STREQ(pkHull->GetGeometry()->GetName().GetText(), "12hull");
}

TEST_F(ObjectPhysicsTest, APropBelowAMovedParentStartsAtItsWorldPlaceAndKeepsItsRotation) {
    SgMatrix3 kTurn;
    kTurn.FromEulerAnglesZXY(0.5f, 0.0f, 0.0f);
    SgPointer<SgNode> spChild = Prop("child", "");
    spChild->SetTranslate(SgPoint3(1, 2, 3));
    SgPointer<SgNode> spGroup = MakeNode("group", nullptr, {spChild});
    spGroup->SetTranslate(SgPoint3(10, 0, 0));
    SgPointer<SgNode> spRoot = MakeNode("root", nullptr, {spGroup});
    spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    // Added after the root update, so its world place includes the group's 10 in x.
    CVeskGameObjectPhysics* pkNested = PartOf(AddProp(spChild));

    SgPointer<SgNode> spTurned = Prop("turned", "");
    spTurned->SetTranslate(SgPoint3(0, 0, 7));
    spTurned->SetRotate(kTurn);
    // The turned prop has no parent, so its rotation and height come straight from its own
    // transform.
    CVeskGameObjectPhysics* pkTurned = PartOf(AddProp(spTurned));

    EXPECT_EQ(pkNested->GetPhysicalObject()->GetPosition(), SgPoint3(11, 2, 3));
    const SgMatrix3& kRotation = pkTurned->GetPhysicalObject()->GetRotation();
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c) EXPECT_NEAR(kRotation.GetEntry(r, c), kTurn.GetEntry(r, c), 1e-5f);
    EXPECT_NEAR(pkTurned->GetPhysicalObject()->GetPosition().z, 7.0f, 1e-4f);
}

TEST_F(ObjectPhysicsTest, CollisionsReachTheObjectOnlyOnceTheLevelsPhysicsHasStepped) {
    AddFloor();
    SgPointer<SgNode> spCrate = Prop("crate", "");
    spCrate->SetTranslate(SgPoint3(0, 0, 5));
    CollidingObject* pkCrate = AddProp(spCrate);
    // Stepped behind the level's back: the level has not run its physics yet.
    World()->Simulate(2.0f);
    // The direct world step moves the crate, but no collision reaches the object.
    EXPECT_EQ(pkCrate->m_iCollisions, 0);
    EXPECT_FALSE(m_spLevel->HasPhysicsStepped());

    // Puts the body back at the node's pose so it falls onto the floor again during the level's
    // own frames.
    PartOf(pkCrate)->SyncPhysicsToNode();
    Frames(60);
    EXPECT_TRUE(m_spLevel->HasPhysicsStepped());
    EXPECT_GE(pkCrate->m_iCollisions, 1);
}

TEST_F(ObjectPhysicsTest, ConstraintsFromTheNodeText) {
    struct Case {
        const char* pcConstraint;
        bool bHolds;
    };
    // A 10 kg crate weighs 98.1 N.
    const Case kCases[] = {
        {"type=fixed\r\nposz=1\r\n", true},
        {"type=fixed\r\nposz=1\r\nbreakforce=500\r\n", true},
        {"type=fixed\r\nposz=1\r\nbreakforce=20\r\n", false},
        {"type=rotator\r\nposz=1\r\nlimitzrot=0.5\r\n", true},
        {"type=FIXED\r\nposz=1\r\n", true},
        {"type=rope\r\nposz=1\r\n", false},
        {"posz=1\r\n", false},
    };
    int iProp = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pcConstraint);
        const std::string kName = "hanging" + std::to_string(iProp++);
        const std::string kIni = std::string("[Physics]\r\n[Constraint]\r\n") + c.pcConstraint;
        SgPointer<SgNode> spNode = MakeShapeNode(kName.c_str(), kIni.c_str(), MakeCubeData(1.0f));
        // iProp is already incremented here, so the props sit at x = 20, 40 and so on, apart from
        // each other.
        spNode->SetTranslate(SgPoint3(20.0f * static_cast<float>(iProp), 0, 50));
        CVeskGameObjectPhysics* pkPart = PartOf(AddProp(spNode));
        pkPart->CreateConstraint();
        // A constraint exists exactly when a type is given and it is not rope.
        EXPECT_EQ(pkPart->GetPhysicalObject()->GetConstraint() != nullptr,
                  std::string(c.pcConstraint).find("rope") == std::string::npos &&
                      std::string(c.pcConstraint).find("type") != std::string::npos);
    }
    Frames(30);
    for (int i = 0; i < iProp; ++i) {
        SCOPED_TRACE(kCases[i].pcConstraint);
        // Held means still above 49 after 30 frames from 50. A breakforce of 20 is below the 98.1
        // N weight and breaks, while 500 holds; rope and no type fall. The list is indexed by case
        // number, so it must hold only this loop's props.
        EXPECT_EQ(PartOf(m_kPartObjects[i])->GetPhysicalObject()->GetPosition().z > 49.0f, kCases[i].bHolds);
    }
}

TEST_F(ObjectPhysicsTest, NoConstraintForFixedObjectsOrObjectsWithoutBody) {
    // type=floor makes the prop fixed, and a fixed object gets no constraint even when its text
    // has one.
    CVeskGameObjectPhysics* pkFloor = PartOf(AddProp(MakeShapeNode(
        "floorish", "[Physics]\r\ntype=floor\r\n[Constraint]\r\ntype=fixed\r\n", MakeCubeData(1.0f))));
    pkFloor->CreateConstraint();
    EXPECT_EQ(pkFloor->GetPhysicalObject()->GetConstraint(), nullptr);
    // A part that was never created has no body, and CreateConstraint leaves it so.
    CVeskGameObjectPhysics kEmpty;
    kEmpty.CreateConstraint();
    EXPECT_EQ(kEmpty.GetPhysicalObject(), nullptr);
}

TEST(CVeskGameObjectPhysicsGroupBits, CountFromTheFirstBitAfterAReset) {
    // Resetting with true restarts both counters at 0x800. Each further bit doubles the last, and
    // the two counters advance apart.
    CVeskGameObjectPhysics::ResetGroupBits(true);
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateGroupBit(), 0x800u);
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateGroupBit(), 0x1000u);
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateSecondGroupBit(), 0x800u);
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateGroupBit(), 0x2000u);
    // With false only the first counter restarts; the second goes on to 0x1000.
    CVeskGameObjectPhysics::ResetGroupBits(false);
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateGroupBit(), 0x800u);
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateSecondGroupBit(), 0x1000u);
    // Resetting the objects state restarts the second counter.
    CVeskGameObjectsState::ResetForTests();
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateSecondGroupBit(), 0x800u);
}
