/*
 * Tests the rotator, focus-follower and mouse object types of the menu level on top of the window
 * fixture. Make builds a typed scene node below the window root, parses its ini, creates the
 * object through the registered type of a level and adds it there. UpdateAt then updates the whole
 * level at an absolute time. The rotator test compares node rotations entry by entry with
 * ExpectMatrixNear, and the naming test checks how each type numbers the objects it creates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "menu/CVeskMenuFocusFollower.h"
#include "menu/CVeskMenuMouse.h"
#include "menu/CVeskMenuRotator.h"
#include "tests/menu/MenuWindowFixture.h"

namespace CVeskMenuRotatorTestFile {

using namespace MenuTest;

namespace {

// Float π, used to build the quarter turn the rotator should reach.
constexpr float kPi = 3.14159265f;

class MenuRotatorTest : public MenuWindowTest {
protected:
    // A node below the window with the text, made into an object by the registered type of the
    // level given (the menu level when none) and added to it.
    CVeskGameObject* Make(const char* pcType, const std::string& kText, CVeskGameLevel* pkLevel = nullptr,
                          const SgMatrix3& kRotation = SgMatrix3::IDENTITY) {
        // Objects go to the menu level unless another level, such as the mouse level, is given;
        // the type is looked up on that same level.
        if (!pkLevel) pkLevel = spLevel.Get();
        SgPointer<SgNode> spNode = new SgNode;
        spNode->SetName("Node");
        spNode->SetRotate(kRotation);
        // The [General] Type line comes first, so kText can add further keys or sections after it.
        spNode->AddExtraData(new SgStringExtraData(("[General]\nType=" + std::string(pcType) + "\n" + kText).c_str()));
        spRoot->AttachChild(spNode);
        CVeskGameObjectType* pkType = pkLevel->FindObjectType(VeskString(pcType));
        // An unknown type fails the test and makes Make return null.
        EXPECT_NE(pkType, nullptr) << pcType;
        if (!pkType) return nullptr;
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = spNode;
        // The description borrows the ini that spIni keeps alive for the rest of Make.
        kDescription.m_pkIni = spIni.Get();
        kDescription.m_pkLevel = pkLevel;
        CVeskGameObject* pkObject = pkType->CreateFromDescription(kDescription);
        pkLevel->AddObject(pkObject);
        return pkObject;
    }
    void UpdateAt(float fTime) {
        // Only the absolute time matters to the rotator cases; the step stays 0.05 s.
        CVeskGameFrameInfo kInfo = Step(0.05f);
        kInfo.m_fTime = fTime;
        kInfo.m_pkLevel = spLevel.Get();
        spLevel->Update(kInfo);
    }
};

void ExpectMatrixNear(const SgMatrix3& kActual, const SgMatrix3& kExpected) {
    for (unsigned int r = 0; r < 3; ++r) {
        for (unsigned int c = 0; c < 3; ++c) {
            // Each of the nine entries must match within 1e-5; the message names the row and
            // column.
            EXPECT_NEAR(kActual.GetEntry(r, c), kExpected.GetEntry(r, c), 1e-5f) << r << c;
        }
    }
}

}  // namespace

// Worked example for the turning cases: a period of 200 is 2 s, so at 0.5 s the angle is 0.5 / 2
// of a full turn, π/2 about z, composed as turn × initial. Without a period, or with a zero axis,
// the node keeps its initial rotation.
TEST_F(MenuRotatorTest, TheRotatorTurnsOnTopOfItsInitialRotationOnlyWithAPeriodAndAnAxis) {
    MakeWindow("Visible=1\n");
    SgMatrix3 kInitial;
    kInitial.MakeXRotation(0.3f);
    SgMatrix3 kQuarterAboutZ;
    kQuarterAboutZ.MakeRotation(kPi / 2.0f, 0.0f, 0.0f, 1.0f);
    struct Case {
        const char* m_pcName;
        const char* m_pcProperties;
        bool m_bTurns;
    };
    // An axis of length 250 gives the same quarter turn as 100, since only its direction counts.
    for (const Case& kCase : {Case{"no period", "RotationVectorZ=100\n", false},
                              Case{"period 2 s about z", "RotationPeriod=200\nRotationVectorZ=100\n", true},
                              Case{"a longer axis is normalised", "RotationPeriod=200\nRotationVectorZ=250\n", true},
                              Case{"zero axis", "RotationPeriod=200\n", false}}) {
        SCOPED_TRACE(kCase.m_pcName);
        auto* pkRotator = dynamic_cast<CVeskMenuRotator*>(
            Make("Rotator", std::string("[Properties]\n") + kCase.m_pcProperties, nullptr, kInitial));
        ASSERT_NE(pkRotator, nullptr);
        // The rotator is updated by the window, not by the level directly.
        EXPECT_EQ(pkRotator->GetUpdateParent(), pkWindow);
        ExpectMatrixNear(pkRotator->GetInitialRotation(), kInitial);
        UpdateAt(0.5f);
        SgAVObject* pkNode = pkRotator->GetNode();
        ExpectMatrixNear(pkNode->GetRotate(), kCase.m_bTurns ? kQuarterAboutZ * kInitial : kInitial);
        // Updated at once: the world rotation follows in the same frame.
        if (kCase.m_bTurns) ExpectMatrixNear(pkNode->GetWorldRotate(), kQuarterAboutZ * kInitial);
        CVeskObjectRef kHandle(pkRotator);
        // Removed at once, before the next case makes another rotator.
        spLevel->RemoveObjectNow(kHandle);
    }
}

// Type lookup ignores case, and the mouse type exists only on the mouse level. Unnamed objects are
// named after their type with a counter starting at 0 per type, while a Name key wins.
TEST_F(MenuRotatorTest, TheThreeKindsAreRegisteredByNameInAnyCaseAndNamedByTheirTypesCount) {
    EXPECT_NE(dynamic_cast<CVeskMenuRotatorType*>(spLevel->FindObjectType(VeskString("rotator"))), nullptr);
    EXPECT_NE(dynamic_cast<CVeskMenuFocusFollowerType*>(spLevel->FindObjectType(VeskString("FOCUSFOLLOWER"))),
              nullptr);
    EXPECT_NE(dynamic_cast<CVeskMenuMouseType*>(spLevel->GetMouseLevel()->FindObjectType(VeskString("mouse"))), nullptr);
    EXPECT_EQ(spLevel->FindObjectType(VeskString("Mouse")), nullptr) << "the cursor lives in the mouse level only";

    MakeWindow("Visible=1\n");
    CVeskGameLevel* pkMouseLevel = spLevel->GetMouseLevel();
    struct Case {
        const char* m_pcType;
        CVeskGameLevel* m_pkLevel;
        const char* m_pcFirst;
        const char* m_pcSecond;
    };
    for (const Case& kCase : {Case{"Mouse", pkMouseLevel, "Mouse0", "Mouse1"},
                              Case{"FocusFollower", nullptr, "FocusFollower0", "FocusFollower1"},
                              Case{"Rotator", nullptr, "Rotator0", "Rotator1"}}) {
        SCOPED_TRACE(kCase.m_pcType);
        CVeskGameObject* pkFirst = Make(kCase.m_pcType, "", kCase.m_pkLevel);
        CVeskGameObject* pkSecond = Make(kCase.m_pcType, "", kCase.m_pkLevel);
        CVeskGameObject* pkNamed = Make(kCase.m_pcType, "Name=Given\n", kCase.m_pkLevel);
        ASSERT_NE(pkFirst, nullptr);
        ASSERT_NE(pkSecond, nullptr);
        ASSERT_NE(pkNamed, nullptr);
        EXPECT_STREQ(pkFirst->GetName().GetText(), kCase.m_pcFirst);
        EXPECT_STREQ(pkSecond->GetName().GetText(), kCase.m_pcSecond);
        EXPECT_STREQ(pkNamed->GetName().GetText(), "Given");
    }
    // The mouse level's cursor is the last mouse made, the one named "Given".
    EXPECT_STREQ(spLevel->GetMouseLevel()->GetCursor()->GetName().GetText(), "Given") << "the newest cursor";
}

}  // namespace CVeskMenuRotatorTestFile
