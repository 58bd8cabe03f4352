/*
 * Checks that a look-at controller turns its target node so that a chosen axis lies on the line to
 * a looked-at object, with an up column tilted toward world Z, and that any parent's turn, scale
 * and offset are compensated. Two small helpers build the cases: LookRig has two loose nodes, and
 * LookScene has a tree in which the target sits under a transformed parent. The other tests write
 * scenes with SgSceneFileWriter and read them back through SgStream. They check that flip, axis
 * and the look-at link survive the file, comparison and cloning. The last test checks that damaged
 * controller records are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/animation/SgLookAtController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgLookAtControllerTestFile {

namespace {

// Copies out column uiCol; the tests read the columns of a rotation as the target's X, Y and Z
// axes.
SgPoint3 Col(const SgMatrix3& kMatrix, unsigned int uiCol) {
    SgPoint3 kCol;
    kMatrix.GetCol(uiCol, kCol);
    return kCol;
}

// Compares each coordinate within fTolerance and tags any failure with kWhat, so that a failing
// row or column can be told apart.
void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance, const std::string& kWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kWhat;
}

// Orthonormal columns of a right-handed frame.
void ExpectRotation(const SgMatrix3& kMatrix, const std::string& kWhat) {
    // Unit columns plus X × Y = Z are enough for a right-handed orthonormal frame: |X × Y| = 1
    // forces X and Y to be perpendicular, and Z, being their cross product, is perpendicular to
    // both.
    for (unsigned int c = 0; c < 3; ++c) EXPECT_NEAR(Col(kMatrix, c).Length(), 1.0f, 1e-5f) << kWhat;
    ExpectPoint(Col(kMatrix, 0).Cross(Col(kMatrix, 1)), Col(kMatrix, 2), 1e-5f, kWhat + ", handedness");
}

// Takes the vector by value and unitizes the copy, so it works on temporaries such as the
// difference of two points.
SgPoint3 Unit(SgPoint3 kVector) {
    kVector.Unitize();
    return kVector;
}

// A target at the origin without a parent, looking at an object placed in the world.
struct LookRig {
    // The controller gets the looked-at object and then the target node; the two nodes are not
    // attached to each other or to any tree.
    LookRig() {
        m_spTarget = new SgNode;
        m_spObject = new SgNode;
        m_spController = new SgLookAtController;
        m_spController->SetLookAt(m_spObject);
        m_spController->SetTarget(m_spTarget);
    }
    // The object is updated before the controller so that its world position is current when the
    // controller reads it. The target has no parent, so the local rotation the tests read is also
    // its world rotation.
    void LookAt(const SgPoint3& kPoint) {
        m_spObject->SetTranslate(kPoint);
        m_spObject->Update(0.0f);
        m_spController->Update(0.0f);
    }
    SgPointer<SgNode> m_spTarget;
    SgPointer<SgNode> m_spObject;
    SgPointer<SgLookAtController> m_spController;
};

// Writes pkTop as the only top-level object and returns the bytes of the scene file.
std::string WriteScene(SgObject* pkTop) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkTop);
    return kWriter.Write();
}

SgPointer<SgNode> LoadNode(const std::string& kBytes) {
    SgStream kStream;
    // On failure null is returned, and the reason stays in SgStream::LastErrorCode and
    // LastErrorText, which the tests read afterwards.
    if (!SgLoadSceneBytes(kStream, kBytes, "lookat.vrf")) return nullptr;
    // Returns the first top-level object as a node, or null when it is some other type.
    return SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
}

// Gives null both for a missing object and for an object that has no look-at controller.
SgLookAtController* LookAtOf(SgAVObject* pkObject) {
    return pkObject ? SgDynamicCast<SgLookAtController>(pkObject->GetControllerByType(&SgLookAtController::ms_RTTI))
                    : nullptr;
}

// A scene: a root holding the looked-at object first (so that it is placed before the target
// turns) and the target under a parent that is moved, turned and scaled.
struct LookScene {
    // Traced placement: the parent turns X to Y, scales by 2 and moves by (5, 0, 0), so the
    // target's (1, 0, 0) lands at (5, 2, 0). The object at (5, 6, 3) is then (0, 4, 3) away, of
    // length 5, which the tests expect as the unit axis (0, 0.8, 0.6).
    LookScene() {
        m_spRoot = new SgNode;
        m_spRoot->SetName("Root");
        SgPointer<SgNode> spObject = new SgNode;
        spObject->SetName("Object");
        spObject->SetTranslate(SgPoint3(5, 6, 3));
        m_spRoot->AttachChild(spObject);
        SgPointer<SgNode> spParent = new SgNode;
        spParent->SetName("Parent");
        // X to Y: a quarter turn about Z.
        spParent->SetRotate(SgMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1));
        spParent->SetTranslate(SgPoint3(5, 0, 0));
        spParent->SetScale(2.0f);
        m_spRoot->AttachChild(spParent);
        SgPointer<SgNode> spTarget = new SgNode;
        spTarget->SetName("Target");
        spTarget->SetTranslate(SgPoint3(1, 0, 0));
        spParent->AttachChild(spTarget);
        // SetTarget is what ties the controller to the target node, where LookAtOf later finds it
        // after a load or a clone.
        m_spController = new SgLookAtController;
        m_spController->SetLookAt(spObject);
        m_spController->SetTarget(spTarget);
    }
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgLookAtController> m_spController;
};

}  // namespace

// A fresh controller with neither target nor object reports an invalid target type and is active.
TEST(SgLookAtController, ANewControllerHasNoFlipTheXAxisAndNoScaledTime) {
    SgPointer<SgLookAtController> spController = new SgLookAtController;
    EXPECT_FALSE(spController->GetFlip());
    EXPECT_EQ(spController->GetAxis(), SgLookAtController::AXIS_X);
    EXPECT_FALSE(spController->GetComputeScaledTime());
    EXPECT_TRUE(spController->GetActive());
    EXPECT_TRUE(spController->ChangesTransform());
    EXPECT_EQ(spController->GetLookAt(), nullptr);
    EXPECT_FALSE(spController->IsTargetTypeValid());
}

TEST(SgLookAtController, TheChosenAxisLiesOnTheLineToTheObject) {
    // Without flip the axis is turned away from the object (the direction is negated), with flip
    // towards it; the up column leans to world Z.
    const SgPoint3 kObject(3, -4, 2);
    // (3, -4, 2) has length √29, so the expected direction is (3, -4, 2) / √29.
    const SgPoint3 kToObject = Unit(kObject);
    // uiUpCol and fUpSign pick the signed column that should lean toward world Z: column Y for the
    // X and Z axes, and minus column Z for the Y axis.
    struct Row {
        const char* pcName;
        SgLookAtController::Axis eAxis;
        bool bFlip;
        unsigned int uiUpCol;
        float fUpSign;
    };
    const Row akRows[] = {
        {"X", SgLookAtController::AXIS_X, false, 1, 1.0f},
        {"X, flipped", SgLookAtController::AXIS_X, true, 1, 1.0f},
        {"Y", SgLookAtController::AXIS_Y, false, 2, -1.0f},
        {"Y, flipped", SgLookAtController::AXIS_Y, true, 2, -1.0f},
        {"Z", SgLookAtController::AXIS_Z, false, 1, 1.0f},
        {"Z, flipped", SgLookAtController::AXIS_Z, true, 1, 1.0f},
    };
    for (const Row& kRow : akRows) {
        // Each row gets a fresh rig, so no rotation from an earlier row carries over.
        LookRig kRig;
        kRig.m_spController->SetAxis(kRow.eAxis);
        kRig.m_spController->SetFlip(kRow.bFlip);
        kRig.LookAt(kObject);
        const SgMatrix3& kRotate = kRig.m_spTarget->GetRotate();
        // The axis enum is used directly as a column index, so AXIS_X, AXIS_Y and AXIS_Z are taken
        // here as columns 0, 1 and 2.
        ExpectPoint(Col(kRotate, kRow.eAxis), kRow.bFlip ? kToObject : -kToObject, 1e-5f, kRow.pcName);
        ExpectRotation(kRotate, kRow.pcName);
        const SgPoint3 kUp = kRow.fUpSign * Col(kRotate, kRow.uiUpCol);
        // The up column must be perpendicular to the look line; the next check also requires it to
        // tilt upward.
        EXPECT_NEAR(kUp.Dot(kToObject), 0.0f, 1e-5f) << kRow.pcName;
        EXPECT_GT(kUp.z, 0.5f) << kRow.pcName;
    }
}

// Covers the awkward directions: objects straight along world Z, where world Z cannot serve as up,
// and objects so close to the target that no direction is taken.
TEST(SgLookAtController, VerticalAndNearObjects) {
    struct Row {
        const char* pcName;
        SgPoint3 kObject;
        SgMatrix3 kExpected;
    };
    // Matrices are given row by row, so in the last row column 0 is (-1, 0, 0), the X axis turned
    // away from an object at +X, and column 1 is the up (0, 0, 1). The diagonal row is 0.0219 · √2
    // ≈ 0.031 away, under 0.0316 although neither coordinate alone is that large, and it yields
    // the identity like the row at 0.03.
    const Row akRows[] = {
        // Straight above: Y is up, so the columns are -Z, Y and X.
        {"straight above", {0, 0, 5}, SgMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0)},
        // Straight below the same holds; Z as up would leave no up column at all.
        {"straight below", {0, 0, -5}, SgMatrix3(0, 0, -1, 0, 1, 0, 1, 0, 0)},
        {"closer than 0.0316", {0.03f, 0, 0}, SgMatrix3::IDENTITY},
        {"0.031 away, across", {0.0219f, 0.0219f, 0}, SgMatrix3::IDENTITY},
        {"just beyond", {0.033f, 0, 0}, SgMatrix3(-1, 0, 0, 0, 0, 1, 0, 1, 0)},
    };
    for (const Row& kRow : akRows) {
        LookRig kRig;
        // Every row starts turned a quarter turn about Z, so the identity expected for objects
        // that are too near shows that the rotation is reset rather than kept.
        kRig.m_spTarget->SetRotate(SgMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1));
        kRig.LookAt(kRow.kObject);
        const SgMatrix3& kRotate = kRig.m_spTarget->GetRotate();
        for (unsigned int c = 0; c < 3; ++c) {
            ExpectPoint(Col(kRotate, c), Col(kRow.kExpected, c), 1e-5f,
                        std::string(kRow.pcName) + ", column " + std::to_string(c));
        }
    }
}

// Flip is on, so the chosen axis must point from the target's world position (5, 2, 0) toward the
// object at (5, 6, 3), whatever the parent does.
TEST(SgLookAtController, TheParentsTurnScaleAndPlaceAreCompensated) {
    LookScene kScene;
    for (const auto eAxis : {SgLookAtController::AXIS_X, SgLookAtController::AXIS_Y, SgLookAtController::AXIS_Z}) {
        kScene.m_spController->SetAxis(eAxis);
        kScene.m_spController->SetFlip(true);
        // Each pass updates the whole tree, using the axis's value as the time; the root holds the
        // object first, so the object is updated before the target.
        kScene.m_spRoot->Update(static_cast<float>(eAxis));
        SgAVObject* pkTarget = kScene.m_spRoot->GetObjectByName("Target");
        // The parent puts the target at (5, 0, 0) + turn x (2, 0, 0) = (5, 2, 0).
        ExpectPoint(pkTarget->GetWorldTranslate(), SgPoint3(5, 2, 0), 1e-5f, "the target");
        const SgMatrix3& kWorld = pkTarget->GetWorldRotate();
        ExpectPoint(Col(kWorld, eAxis), Unit(SgPoint3(0, 4, 3)), 1e-5f, "the axis in the world");
        ExpectRotation(kWorld, "the world rotation");
    }
}

TEST(SgLookAtController, NothingTurnsWithoutAnObjectOrWhileInactive) {
    const SgMatrix3 kTurned(0, 1, 0, -1, 0, 0, 0, 0, 1);
    LookRig kInactive;
    kInactive.m_spController->SetActive(false);
    kInactive.m_spTarget->SetRotate(kTurned);
    kInactive.LookAt(SgPoint3(1, 2, 3));
    // An inactive controller leaves the hand-set rotation untouched, even though the object moved.
    EXPECT_EQ(kInactive.m_spTarget->GetRotate(), kTurned);
    LookRig kNoObject;
    kNoObject.m_spController->SetLookAt(nullptr);
    kNoObject.m_spTarget->SetRotate(kTurned);
    kNoObject.LookAt(SgPoint3(1, 2, 3));
    EXPECT_EQ(kNoObject.m_spTarget->GetRotate(), kTurned);
    // Every update turns, whatever the time.
    LookRig kRig;
    // The object at (4, 0, 0) lies on +X; without flip, column 0 points away from it, to (-1, 0,
    // 0).
    kRig.LookAt(SgPoint3(4, 0, 0));
    kRig.m_spTarget->SetRotate(kTurned);
    // This is the same time 0 as in the LookAt call, yet the hand-set rotation is overwritten
    // again.
    kRig.m_spController->Update(0.0f);
    ExpectPoint(Col(kRig.m_spTarget->GetRotate(), 0), SgPoint3(-1, 0, 0), 1e-6f, "the same time again");
}

TEST(SgLookAtControllerFile, RecordsSurviveTheSceneFile) {
    LookScene kScene;
    kScene.m_spController->SetFlip(true);
    kScene.m_spController->SetAxis(SgLookAtController::AXIS_Z);
    // The whole LookScene tree is written and read back; flip and axis Z were set first, so
    // non-default values must survive.
    SgPointer<SgNode> spLoaded = LoadNode(WriteScene(kScene.m_spRoot));
    ASSERT_NE(spLoaded, nullptr) << SgStream::LastErrorText();
    EXPECT_TRUE(spLoaded->IsEqual(kScene.m_spRoot));
    SgLookAtController* pkLoaded = LookAtOf(spLoaded->GetObjectByName("Target"));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->GetFlip());
    EXPECT_EQ(pkLoaded->GetAxis(), SgLookAtController::AXIS_Z);
    // The look-at link resolves to the loaded Object node, not to the original one.
    EXPECT_EQ(pkLoaded->GetLookAt(), spLoaded->GetObjectByName("Object"));
    spLoaded->Update(0.0f);
    kScene.m_spRoot->Update(0.0f);
    // Both trees, updated at time 0, must give the target the same world rotation.
    EXPECT_EQ(spLoaded->GetObjectByName("Target")->GetWorldRotate(),
              kScene.m_spRoot->GetObjectByName("Target")->GetWorldRotate());

    // The comparison sees the flip, the axis and the object.
    SgPointer<SgNode> spOther = LoadNode(WriteScene(kScene.m_spRoot));
    ASSERT_NE(spOther, nullptr);
    LookAtOf(spOther->GetObjectByName("Target"))->SetFlip(false);
    EXPECT_FALSE(spOther->IsEqual(spLoaded));
    LookAtOf(spOther->GetObjectByName("Target"))->SetFlip(true);
    // Putting the flip back restores equality, so the failure just before came from the flip
    // alone.
    EXPECT_TRUE(spOther->IsEqual(spLoaded));
    LookAtOf(spOther->GetObjectByName("Target"))->SetAxis(SgLookAtController::AXIS_Y);
    EXPECT_FALSE(spOther->IsEqual(spLoaded));
    LookAtOf(spOther->GetObjectByName("Target"))->SetAxis(SgLookAtController::AXIS_Z);
    // The axis is restored first, so that only the cleared link can make the next comparison fail.
    LookAtOf(spOther->GetObjectByName("Target"))->SetLookAt(nullptr);
    EXPECT_FALSE(spOther->IsEqual(spLoaded));

    // The record: the time controller's, then the look-at link.
    SgLookAtController kBare;
    // A bare controller has no look-at object, and its record ends with the link word 0xFFFFFFFF,
    // the word written for an empty link.
    const std::string kBytes = SgRecordBytes(kBare);
    EXPECT_EQ(kBytes.substr(kBytes.size() - 4), SgBytesU32(0xFFFFFFFFu));
}

TEST(SgLookAtControllerFile, AControllerLookingAtAnAncestorLoadsClonesAndCompares) {
    // The comparison of the look-at object comes back to the controller through the tree.
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("Root");
    // The root at (0, 0, 10) and the target at (3, 0, 0) beneath it put the target at world (3, 0,
    // 10), which is 3 along +X from the root's origin.
    spRoot->SetTranslate(SgPoint3(0, 0, 10));
    SgPointer<SgNode> spTarget = new SgNode;
    spTarget->SetName("Target");
    spRoot->AttachChild(spTarget);
    SgPointer<SgLookAtController> spController = new SgLookAtController;
    spController->SetLookAt(spRoot);
    spController->SetTarget(spTarget);
    spTarget->SetTranslate(SgPoint3(3, 0, 0));

    SgPointer<SgNode> spLoaded = LoadNode(WriteScene(spRoot));
    ASSERT_NE(spLoaded, nullptr) << SgStream::LastErrorText();
    EXPECT_TRUE(spLoaded->IsEqual(spRoot));
    // The loaded link points to the loaded root, which is the target's own parent.
    EXPECT_EQ(LookAtOf(spLoaded->GetAt(0))->GetLookAt(), spLoaded.Get());
    // Named clones, so that the comparison can find them equal.
    const SgObject::NameCopyMode eMode = SgObject::GetNameCopyMode();
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgNode> spClone = SgDynamicCast<SgNode>(spRoot->Clone());
    SgObject::SetNameCopyMode(eMode);
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spRoot));
    // The clone's controller looks at the cloned root, not at spRoot.
    EXPECT_EQ(LookAtOf(spClone->GetAt(0))->GetLookAt(), spClone.Get());
    // The target looks back at its parent's origin.
    spClone->Update(0.0f);
    // The direction to the root is (-1, 0, 0), and without flip the X axis turns away from it, to
    // (1, 0, 0). The root has no rotation, so local and world agree.
    ExpectPoint(Col(spClone->GetAt(0)->GetRotate(), 0), SgPoint3(1, 0, 0), 1e-5f, "away from the parent");
}

TEST(SgLookAtControllerFile, ACloneLooksAtTheCloneOfItsObject) {
    LookScene kScene;
    kScene.m_spController->SetFlip(true);
    SgPointer<SgNode> spClone = SgDynamicCast<SgNode>(kScene.m_spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    // Clones are not named unless asked to be: the object is the first child, the target the
    // parent's.
    SgAVObject* pkObjectClone = spClone->GetAt(0);
    SgAVObject* pkTargetClone = SgDynamicCast<SgNode>(spClone->GetAt(1))->GetAt(0);
    SgLookAtController* pkCloneController = LookAtOf(pkTargetClone);
    ASSERT_NE(pkCloneController, nullptr);
    // The link is remapped to the clone of Object.
    EXPECT_EQ(pkCloneController->GetLookAt(), pkObjectClone);
    EXPECT_TRUE(pkCloneController->GetFlip());
    // Moving the cloned object turns the cloned target only.
    pkObjectClone->SetTranslate(SgPoint3(5, 2, 7));
    spClone->Update(0.0f);
    kScene.m_spRoot->Update(0.0f);
    // The cloned target is at world (5, 2, 0) and the cloned object at (5, 2, 7), so the flipped X
    // axis is (0, 0, 1). The original target keeps (0, 0.8, 0.6).
    ExpectPoint(Col(pkTargetClone->GetWorldRotate(), 0), SgPoint3(0, 0, 1), 1e-5f, "the clone");
    ExpectPoint(Col(kScene.m_spRoot->GetObjectByName("Target")->GetWorldRotate(), 0), Unit(SgPoint3(0, 4, 3)), 1e-5f,
                "the original");

    // An object outside the cloned tree stays the one looked at.
    SgAVObject* pkParent = kScene.m_spRoot->GetObjectByName("Parent");
    // Only the parent's subtree is cloned; Object is not in it, so the link keeps pointing to the
    // original.
    SgPointer<SgNode> spParentClone = SgDynamicCast<SgNode>(pkParent->Clone());
    ASSERT_NE(spParentClone, nullptr);
    EXPECT_EQ(LookAtOf(spParentClone->GetAt(0))->GetLookAt(), kScene.m_spRoot->GetObjectByName("Object"));
}

TEST(DamagedLookAtController, NamedDamageIsRefused) {
    TempDir kDir(true);
    VeskLogResetForTests();
    LookScene kScene;
    const std::string kFile = WriteScene(kScene.m_spRoot);
    // SgBytesString gives the name as it is written in the file, so the search lands on the class
    // name of the controller's record.
    const size_t uiController = kFile.find(SgBytesString("SgLookAtController"));
    ASSERT_NE(uiController, std::string::npos);
    // Behind the class name: next link, flags, frequency, phase, key range, target; then the
    // look-at link.
    const size_t uiLookAtLink = uiController + 4 + 18 + 4 + 2 + 4 * 4 + 4;
    // The writer numbers the objects as the save registry does.
    SgStream kSave;
    // Registering on a fresh stream yields the same link IDs that the writer used, so uiObject and
    // uiSelf match the file.
    kScene.m_spRoot->RegisterStreamables(kSave);
    const unsigned int uiObject = kSave.GetLinkIDFromObject(kScene.m_spRoot->GetObjectByName("Object"));
    const unsigned int uiSelf = kSave.GetLinkIDFromObject(kScene.m_spController);
    // This check guards the offset arithmetic: the word found must be the object's link before any
    // damage is applied.
    ASSERT_EQ(kFile.substr(uiLookAtLink, 4), SgBytesU32(uiObject));
    using ByteDamage::WithWord;
    struct Row {
        const char* pcName;
        std::string kBytes;
        int iError;
    };
    const Row akRows[] = {
        {"a look-at link to the controller itself", WithWord(kFile, uiLookAtLink, uiSelf), SgStream::ERROR_DAMAGED},
        {"cut inside the look-at link", kFile.substr(0, uiLookAtLink + 2), SgStream::ERROR_TRUNCATED},
    };
    // Each damaged file must fail to load as a whole, with the error code of its row.
    for (const Row& kRow : akRows) {
        EXPECT_EQ(LoadNode(kRow.kBytes), nullptr) << kRow.pcName;
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName;
    }
    // A link beyond the file's objects is no object: the controller loads and turns nothing.
    SgPointer<SgNode> spNoObject = LoadNode(WithWord(kFile, uiLookAtLink, 99));
    ASSERT_NE(spNoObject, nullptr) << SgStream::LastErrorText();
    EXPECT_EQ(LookAtOf(spNoObject->GetObjectByName("Target"))->GetLookAt(), nullptr);
    spNoObject->Update(0.0f);
    // The target keeps its identity rotation, since there is no object to look at.
    EXPECT_EQ(spNoObject->GetObjectByName("Target")->GetRotate(), SgMatrix3::IDENTITY);

    // A look-at object outside the scene: the writer writes it, but nothing in the file holds it.
    SgPointer<SgNode> spLoose = new SgNode;
    spLoose->SetName("Loose");
    // The controller is changed only after kFile was written, so kFile still holds the original
    // link for the final load.
    kScene.m_spController->SetLookAt(spLoose);
    const std::string kLooseFile = WriteScene(kScene.m_spRoot);
    ASSERT_NE(kLooseFile.find(SgBytesString("Loose")), std::string::npos);
    // The load is refused as damaged, even though the loose node's record is present in the file.
    EXPECT_EQ(LoadNode(kLooseFile), nullptr);
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);

    // The undamaged file still loads, so each refusal above came from its damage alone.
    EXPECT_NE(LoadNode(kFile), nullptr) << SgStream::LastErrorText();
    // Resets the log again, so the errors logged here do not reach later tests.
    VeskLogResetForTests();
}

}  // namespace SgLookAtControllerTestFile
