/*
 * Checks how a node recomputes its world transform from its parent under an integer mode, using a
 * three-node family whose parent is rotated, offset and scaled. Modes 0 to 2 differ only in
 * whether the parent's scale reaches the child. Any other value leaves the world transform alone,
 * and the world bound's centre follows a moved translation. A free function repeats the update
 * over a subtree when asked to recurse.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgNode.h"

namespace SgWorldTransformModeTestFile {

namespace {

// One table row: the mode, the parent and child scales to build with, and the child's expected
// world translation and scale.
struct ModeCase {
    const char* name;
    int mode;
    float parentScale;
    float localScale;
    SgPoint3 translate;
    float scale;
};

// A parent turned a quarter turn about z at (10, 0, 0) with a child at (1, 0, 0) of its own.
struct Family {
    SgPointer<SgNode> spParent = new SgNode;
    SgPointer<SgNode> spChild = new SgNode;
    SgPointer<SgNode> spGrandChild = new SgNode;

    // Update on the parent composes all three nodes fully before any mode runs, so with a parent
    // scale of 2 the child starts at (10, 2, 0) with scale 2.
    Family(float fParentScale, float fLocalScale) {
        SgMatrix3 kTurn;
        kTurn.MakeZRotation(-std::numbers::pi_v<float> / 2.0f);
        spParent->SetRotate(kTurn);
        spParent->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
        spParent->SetScale(fParentScale);
        spChild->SetTranslate(SgPoint3(1.0f, 0.0f, 0.0f));
        spChild->SetScale(fLocalScale);
        spGrandChild->SetTranslate(SgPoint3(0.0f, 0.0f, 1.0f));
        spParent->AttachChild(spChild);
        spChild->AttachChild(spGrandChild);
        spParent->Update(0.0f);
    }
};

void ExpectNear(const SgPoint3& a, const SgPoint3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST(SgWorldTransformMode, ModesChooseHowTheParentScaleIsTaken) {
    // The rotation turns the child's offset onto y; the parent's scale 2 doubles it only when
    // the mode composes fully.
    const ModeCase cases[] = {
        {"mode 0 drops the parent scale", 0, 2.0f, 1.0f, {10.0f, 1.0f, 0.0f}, 1.0f},
        {"mode 1 with a parent scale of 2 composes fully", 1, 2.0f, 1.0f, {10.0f, 2.0f, 0.0f}, 2.0f},
        {"mode 1 unscaled is mode 0", 1, 1.0f, 1.0f, {10.0f, 1.0f, 0.0f}, 1.0f},
        {"mode 1 with a local scale composes fully", 1, 1.0f, 3.0f, {10.0f, 1.0f, 0.0f}, 3.0f},
        {"mode 2 composes fully", 2, 2.0f, 1.0f, {10.0f, 2.0f, 0.0f}, 2.0f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Family kFamily(c.parentScale, c.localScale);
        kFamily.spChild->UpdateWorldTransformMode(c.mode);
        ExpectNear(kFamily.spChild->GetWorldTranslate(), c.translate);
        EXPECT_FLOAT_EQ(kFamily.spChild->GetWorldScale(), c.scale);
        // An entry (1, 0) of 1 shows that the parent's quarter turn carries over in every mode,
        // mapping the child's x offset onto y.
        EXPECT_NEAR(kFamily.spChild->GetWorldRotate().GetEntry(1, 0), 1.0f, 1e-6f);
    }
}

TEST(SgWorldTransformMode, UnknownModeLeavesTheWorldTransformAndTheBoundCentreFollows) {
    Family kFamily(2.0f, 1.0f);
    const SgTransform kBefore = kFamily.spChild->GetWorldTransform();
    // Modes 3 and -1 lie outside 0 to 2 and must change nothing.
    kFamily.spChild->UpdateWorldTransformMode(3);
    kFamily.spChild->UpdateWorldTransformMode(-1);
    EXPECT_EQ(kFamily.spChild->GetWorldTransform(), kBefore);

    kFamily.spChild->SetWorldBound(SgBound(SgPoint3(5.0f, 5.0f, 5.0f), 4.0f));
    kFamily.spChild->UpdateWorldTransformMode(0);
    // The translation moved from (10, 2, 0) to (10, 1, 0); the radius stays.
    ExpectNear(kFamily.spChild->GetWorldBound().m_kCenter, SgPoint3(5.0f, 4.0f, 5.0f));
    EXPECT_FLOAT_EQ(kFamily.spChild->GetWorldBound().m_fRadius, 4.0f);
}

TEST(SgWorldTransformMode, RecursiveUpdateReachesEveryDescendant) {
    Family kFamily(2.0f, 1.0f);
    UpdateWorldTransformsForMode(kFamily.spChild, false, 0);
    // Not recursive: the grandchild still sits on the scaled child.
    EXPECT_FLOAT_EQ(kFamily.spGrandChild->GetWorldScale(), 2.0f);

    // Recursing applies mode 0 below the child too, so the grandchild's (0, 0, 1) offset now sits
    // on the child's new (10, 1, 0) with scale 1.
    UpdateWorldTransformsForMode(kFamily.spChild, true, 0);
    EXPECT_FLOAT_EQ(kFamily.spGrandChild->GetWorldScale(), 1.0f);
    ExpectNear(kFamily.spGrandChild->GetWorldTranslate(), SgPoint3(10.0f, 1.0f, 1.0f));
    // A null root must be accepted.
    UpdateWorldTransformsForMode(nullptr, true, 0);
}

}  // namespace SgWorldTransformModeTestFile
