/*
 * Tests CVeskMenuFocusFollower in a window built from the gallery scene. The follower listens to
 * the window's focus-changed events, queues a "<from>_TO_<to>" transition for each change and then
 * rests on the range named after the focused control. The fixture builds the window and its
 * controls from the scene and creates the follower and rotator through the level's registered
 * object types. PlayRecording steps the level and samples the range the follower's animation
 * manager plays, and Runs and Names reduce those samples to the order of ranges. The last tests
 * remove the follower or its window and check that each side lets go of the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "menu/CVeskMenuFocusFollower.h"
#include "tests/menu/MenuWindowFixture.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuScene.h"

namespace CVeskMenuFocusFollowerTestFile {

using namespace MenuTest;

namespace {

// The kit's gallery made into a window: a control for every typed node (the kinds not built yet
// standing in as plain controls), fields for all of them, every control shown at once; its focus
// follower and rotator made by their registered types, as the level's creation makes them.
class MenuFocusFollowerTest : public MenuWindowTest {
protected:
    // Names are collected and given fields before any control exists. The window comes from the
    // scene root with no ini and no parent, and it is made active before Build creates the
    // children under it.
    void SetUp() override {
        MenuWindowTest::SetUp();
        gallery = BuildMenuScene(PelvorMenuData::GallerySceneDesc());
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(gallery);
        std::vector<std::string> kNames;
        CollectNames(gallery, kNames);
        Fields(kNames);
        pkWindow = static_cast<CVeskMenuWindow*>(
            windowType.CreateMenuNodeFromSceneNode(gallery, nullptr, nullptr, gallery->GetName(), spLevel.Get()));
        ASSERT_NE(pkWindow, nullptr);
        pkWindow->SetActive(true);
        Build(gallery, pkWindow);
        ASSERT_NE(follower, nullptr);
        // Everything is shown in immediate mode, which is then switched off, so the tests
        // themselves run in the level's normal mode.
        spLevel->SetImmediateMode(true);
        pkWindow->SetVisible(true);
        for (CVeskMenuControl* pkControl : controls) pkControl->SetVisible(true);
        spLevel->SetImmediateMode(false);
    }
    // Walks depth-first, parent before children. Null children are skipped, unnamed ones add no
    // name but are still searched, and only SgNode objects are descended into.
    void CollectNames(SgAVObject* pkObject, std::vector<std::string>& kNames) {
        SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
        for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
            if (SgAVObject* pkChild = pkNode->GetAt(i)) {
                if (pkChild->GetName()) kNames.push_back(pkChild->GetName());
                CollectNames(pkChild, kNames);
            }
        }
    }
    // Only SgNode children are built. FocusFollower and Rotator nodes become level objects through
    // their registered types rather than controls, so their children go under the current parent.
    // Every other type except Text becomes a control, with formType used when no control type is
    // registered under that name. Untyped nodes and Text nodes make no control.
    void Build(SgAVObject* pkObject, CVeskMenuControl* pkParent) {
        SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
        for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
            SgNode* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
            if (!pkChild) continue;
            CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
            VeskString kType;
            spIni->GetString(kType, "General", "Type", "");
            CVeskMenuControl* pkControl = nullptr;
            if (kType == "FocusFollower" || kType == "Rotator") {
                CVeskGameObjectDescription kDescription;
                kDescription.m_spNode = pkChild;
                kDescription.m_pkIni = spIni.Get();
                kDescription.m_pkLevel = spLevel.Get();
                CVeskGameObject* pkObject = spLevel->FindObjectType(kType)->CreateFromDescription(kDescription);
                ASSERT_NE(pkObject, nullptr) << kType.GetText();
                spLevel->AddObject(pkObject);
                // If the gallery held several followers, the last one made would be kept.
                if (auto* pkFollower = dynamic_cast<CVeskMenuFocusFollower*>(pkObject)) follower = pkFollower;
            } else if (!kType.IsEmpty() && kType != "Text") {
                auto* pkType = dynamic_cast<CVeskMenuControlType*>(spLevel->FindObjectType(kType));
                if (!pkType) pkType = &formType;
                pkControl = pkType->CreateMenuNodeFromSceneNode(pkChild, spIni.Get(), pkParent,
                                                                VeskString(pkChild->GetName()), spLevel.Get());
            }
            if (pkControl) {
                pkControl->SetActive(true);
                controls.push_back(pkControl);
            }
            Build(pkChild, pkControl ? pkControl : pkParent);
        }
    }
    std::string Played() const {
        CVeskMenuAnimationManager* pkManager = follower->GetAnimationManager();
        // Empty when there is no manager or nothing is being played.
        CVeskMenuAnimation* pkPlayed = pkManager ? pkManager->GetPlayedAnimation() : nullptr;
        return pkPlayed ? pkPlayed->GetName().GetText() : "";
    }
    // The range played after each frame ("" when none).
    std::vector<std::string> PlayRecording(float fSeconds, float fStep = 0.05f) {
        std::vector<std::string> kFrames;
        // Runs about fSeconds / fStep frames; the float accumulation of fTime can add one more
        // frame.
        for (float fTime = 0.0f; fTime < fSeconds; fTime += fStep) {
            Play(fStep, fStep);
            kFrames.push_back(Played());
        }
        return kFrames;
    }

    SgPointer<SgNode> gallery;
    CVeskMenuFocusFollower* follower = nullptr;
};

// Runs of equal names with their lengths in frames; frames without a range are left out, so a
// resting range restarted after each end counts as one run.
std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& kFrames) {
    std::vector<std::pair<std::string, int>> kRuns;
    for (const std::string& kName : kFrames) {
        if (kName.empty()) continue;
        // A new run starts whenever the name differs from the previous non-empty one.
        if (kRuns.empty() || kRuns.back().first != kName)
            kRuns.emplace_back(kName, 1);
        else
            ++kRuns.back().second;
    }
    return kRuns;
}

std::vector<std::string> Names(const std::vector<std::pair<std::string, int>>& kRuns) {
    std::vector<std::string> kNames;
    for (const auto& kRun : kRuns) kNames.push_back(kRun.first);
    return kNames;
}

}  // namespace

TEST_F(MenuFocusFollowerTest, AWindowWithoutFocusLeavesTheFollowerRestingAtTheEmptyName) {
    ASSERT_EQ(pkWindow->GetFocus(), nullptr);
    EXPECT_STREQ(follower->GetName().GetText(), "FocusGallery");
    // Half a second lets the follower initialise and attach to the window, with no range to play.
    Play(0.5f);
    EXPECT_TRUE(follower->IsInitialised());
    EXPECT_EQ(follower->GetWindow(), pkWindow);
    EXPECT_EQ(follower->GetUpdateParent(), pkWindow);
    EXPECT_STREQ(follower->GetPosition().GetText(), "");
    EXPECT_STREQ(follower->GetCurrentAnimation().GetText(), "");
    EXPECT_EQ(follower->GetPendingCount(), 0);
    EXPECT_EQ(follower->GetAnimationManager()->GetPlayedAnimation(), nullptr);
}

TEST_F(MenuFocusFollowerTest, ThreeQuickFocusChangesPlayTheirTransitionsInTurnThenTheLastRestingRange) {
    pkWindow->MoveFocus(CVeskMenuControlInteractive::LINK_DOWN);
    ASSERT_STREQ(pkWindow->GetFocus()->GetName().GetText(), "BtnGallery");
    // The first focus comes from no position, so no transition plays, only BtnGallery's resting
    // range.
    EXPECT_EQ(Names(Runs(PlayRecording(0.3f))), (std::vector<std::string>{"BtnGallery"}));

    // Each down queues one transition: BtnGallery to ChkGallery, ChkGallery to OptGallery1, and
    // OptGallery1 to OptGallery2 at index 2.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pkWindow->GetFocus()->OnActionPressed(MENU_ACTION_DOWN, false));
    ASSERT_STREQ(pkWindow->GetFocus()->GetName().GetText(), "OptGallery2");
    ASSERT_EQ(follower->GetPendingCount(), 3);
    EXPECT_STREQ(follower->GetPending(2).GetText(), "OptGallery1_TO_OptGallery2");
    // A change that leaves the focus on the control it names adds nothing.
    follower->OnFocusChanged(pkWindow);
    EXPECT_EQ(follower->GetPendingCount(), 3);

    const std::vector<std::string> kFrames = PlayRecording(1.5f);
    std::vector<std::pair<std::string, int>> kRuns = Runs(kFrames);
    // The resting range that was playing ends first.
    if (!kRuns.empty() && kRuns.front().first == "BtnGallery") kRuns.erase(kRuns.begin());
    const std::vector<std::string> kExpected = {"BtnGallery_TO_ChkGallery", "ChkGallery_TO_OptGallery1",
                                                "OptGallery1_TO_OptGallery2", "OptGallery2"};
    EXPECT_EQ(Names(kRuns), kExpected);
    // Each 0.2 s transition plays whole before the next one starts.
    for (const auto& kRun : kRuns) {
        if (kRun.first.find("_TO_") != std::string::npos) {
            // 0.2 s at 0.05 s per frame is 4 frames.
            EXPECT_GE(kRun.second, 4) << kRun.first;
        }
    }
    EXPECT_EQ(follower->GetPendingCount(), 0);
    EXPECT_STREQ(follower->GetPosition().GetText(), "OptGallery2");
    // The one-frame resting range ends and starts again from its beginning, frame after frame.
    ASSERT_GE(kFrames.size(), 2u);
    // Frames after the last run began hold either OptGallery2 or no range, so two different
    // neighbours mean one of them is an empty frame between restarts.
    EXPECT_NE(kFrames[kFrames.size() - 1], kFrames[kFrames.size() - 2]);
    EXPECT_STREQ(follower->GetCurrentAnimation().GetText(), "OptGallery2");
}

// The window's list names the follower without owning it.
TEST_F(MenuFocusFollowerTest, RemovingTheFollowerTakesItsEventOffTheWindow) {
    const int iEvents = pkWindow->GetFocusChangedEvents().GetCount();
    Play(0.1f);
    // The follower adds its entry to the window's list during the first frames.
    ASSERT_EQ(pkWindow->GetFocusChangedEvents().GetCount(), iEvents + 1);
    CVeskObjectRef kHandle(follower);
    // RemoveObjectNow takes an object reference built from the follower.
    spLevel->RemoveObjectNow(kHandle);
    EXPECT_EQ(pkWindow->GetFocusChangedEvents().GetCount(), iEvents);
    // Focus changes and frames after the removal must run with no follower to call; nothing else
    // is checked.
    pkWindow->MoveFocus(CVeskMenuControlInteractive::LINK_DOWN);
    pkWindow->GetFocus()->OnActionPressed(MENU_ACTION_DOWN, false);
    Play(0.2f);
}

TEST_F(MenuFocusFollowerTest, AFollowerOutlivingItsWindowLetsGoOfIt) {
    Play(0.1f);
    ASSERT_EQ(follower->GetWindow(), pkWindow);
    CVeskObjectRef kWindow(pkWindow);
    // The window is removed first, and the follower clears both its window and its update parent.
    spLevel->RemoveObjectNow(kWindow);
    pkWindow = nullptr;
    EXPECT_EQ(follower->GetWindow(), nullptr);
    EXPECT_EQ(follower->GetUpdateParent(), nullptr);
    Play(0.2f);
    CVeskObjectRef kFollower(follower);
    // The follower can then be removed on its own.
    spLevel->RemoveObjectNow(kFollower);
}

}  // namespace CVeskMenuFocusFollowerTestFile
