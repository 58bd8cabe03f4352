/*
 * Tests the progress bar control and its segment items. A bar's Progress value selects the
 * segments whose Index is below it once the bar's change takes effect. Segments link to a bar
 * through ProgressControl, can move between bars or leave them, and bar and segment unlink from
 * each other whichever is destroyed first. The fixture builds a window with the bar "Prg" and
 * segments "S0" onwards and plays out their starting animations. Lit shows each segment's Selected
 * as a 0 or 1 in a chosen property copy, with copy 2 by default and copy 1 once the segments' own
 * changes have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/controls/CVeskMenuControlProgress.h"
#include "tests/menu/MenuSceneKit.h"
#include "tools/menudata/PelvorMenuGallery.h"

namespace CVeskMenuProgressTestFile {

using namespace MenuTest;

namespace {

// Fixture on MenuWindowTest; bar and segments stay null or empty until MakeBar runs.
class MenuProgressTest : public MenuWindowTest {
protected:
    // A bar "Prg" and five segments "S0".."S4" with the given indices, all shown at once.
    void MakeBar(const std::vector<int>& kIndices = {0, 1, 2, 3, 4}) {
        // "Prg2" is registered as a field up front so a test can add a second bar by that name
        // later.
        std::vector<std::string> kNames = {"Prg", "Prg2"};
        for (size_t i = 0; i < kIndices.size(); ++i) kNames.push_back("S" + std::to_string(i));
        Fields(kNames);
        MakeWindow("Visible=1\n");
        // The bar is each segment's parent control, and each segment also names it through
        // ProgressControl=Prg, with its index taken from kIndices.
        bar = static_cast<CVeskMenuControlProgress*>(Add("ControlProgress", "Prg", "Visible=1\n"));
        for (size_t i = 0; i < kIndices.size(); ++i) {
            segments.push_back(static_cast<CVeskMenuControlProgressItem*>(
                Add("ControlProgressItem", "S" + std::to_string(i),
                    "Visible=1\nIndex=" + std::to_string(kIndices[i]) + "\nProgressControl=Prg\n", bar)));
        }
        // Half a second lets the starting transitions finish, so a test's changes queue on idle
        // managers.
        Play(0.5f);
    }
    // "1" for each selected segment, "0" for the others, in the given copy.
    std::string Lit(int iCopy = 2) const {
        std::string kLit;
        for (CVeskMenuControlProgressItem* pkSegment : segments) kLit += pkSegment->GetSelectedProperty()->Get(iCopy) ? "1" : "0";
        return kLit;
    }
    // Item names joined in the bar's list order, e.g. "S0S1S2S3S4", so both membership and order
    // can be compared.
    std::string Order(CVeskMenuControlProgress* pkBar) const {
        std::string kOrder;
        for (int i = 0; i < pkBar->GetItemCount(); ++i) kOrder += pkBar->GetItem(i)->GetName().GetText();
        return kOrder;
    }

    CVeskMenuControlProgress* bar = nullptr;
    std::vector<CVeskMenuControlProgressItem*> segments;
};

}  // namespace

// Progress p lights the segments with index below p: 3 gives "11100", 99 lights all five and -2
// none. Right after Set nothing has changed yet; only after playing do both copies agree.
TEST_F(MenuProgressTest, TheProgressLightsTheSegmentsBelowItWhenTheValueTakesEffect) {
    MakeBar();
    ASSERT_EQ(Order(bar), "S0S1S2S3S4");
    struct Case {
        int32_t iProgress;
        const char* pcLit;
    };
    const Case kCases[] = {{3, "11100"}, {0, "00000"}, {5, "11111"}, {4, "11110"}, {99, "11111"}, {-2, "00000"}, {1, "10000"}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.iProgress);
        const std::string kBefore = Lit();
        bar->GetProgressProperty()->Set(kCase.iProgress);
        EXPECT_EQ(Lit(), kBefore) << "nothing before the bar's change starts";
        Play(0.5f);
        EXPECT_EQ(Lit(), kCase.pcLit);
        EXPECT_EQ(Lit(1), kCase.pcLit) << "the segments' own changes have run";
    }
    // In immediate mode at once, segments included.
    spLevel->SetImmediateMode(true);
    bar->GetProgressProperty()->Set(2);
    spLevel->SetImmediateMode(false);
    EXPECT_EQ(Lit(1), "11000");
}

// After progress 4 settles, a drop to 2 should touch only segments 2 and 3, the only ones whose
// Selected flips, so only their changed events fire.
TEST_F(MenuProgressTest, ABarChangeQueuesItsOwnTransitionAndOnlyTheSegmentsThatChange) {
    MakeBar();
    bar->GetProgressProperty()->Set(4);
    Play(0.5f);
    // Every queued change of "Selected" fires its changed events when it ends, even one that
    // would change nothing.
    std::vector<int> kChanged(segments.size(), 0);
    for (size_t i = 0; i < segments.size(); ++i) {
        segments[i]->GetSelectedProperty()->GetChangedEvents().Add(
            new CVeskMenuEvent(&kChanged[i], [](void* pCount, CVeskMenuNode*) { ++*static_cast<int*>(pCount); }));
    }
    // A zero-length animation queued ahead, so the progress change must wait behind it, which the
    // queue length of 2 shows.
    bar->GetAnimationManager()->AddAnimation("Enabled_TO_Enabled", 0, 0, 0.0f);
    bar->GetProgressProperty()->Set(2);
    ASSERT_EQ(bar->GetAnimationManager()->GetQueueLength(), 2);
    // One hundredth of a second shows the pre-queued Enabled_TO_Enabled as the running transition.
    Play(0.01f, 0.01f);
    EXPECT_STREQ(bar->GetTransitionName().GetText(), "Enabled_TO_Enabled");
    Play(0.5f);
    EXPECT_EQ(kChanged, (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(Lit(1), "11000");
}

// With indices {0, 1, 1, 2}, both index-1 segments switch together: progress 2 lights indices 0
// and 1, giving "1110".
TEST_F(MenuProgressTest, SegmentsOfOneIndexChangeTogether) {
    MakeBar({0, 1, 1, 2});
    spLevel->SetImmediateMode(true);
    bar->GetProgressProperty()->Set(2);
    EXPECT_EQ(Lit(1), "1110");
    bar->GetProgressProperty()->Set(1);
    EXPECT_EQ(Lit(1), "1000");
    spLevel->SetImmediateMode(false);
}

// Selected shows only while enabled, whether or not visible; when not enabled, visibility picks
// Visible or Invisible, and an enabled, unselected, invisible segment is Invisible.
TEST_F(MenuProgressTest, ASegmentIsSelectedOnlyWhileEnabledEvenWhenInvisible) {
    MakeBar({0});
    CVeskMenuControlProgressItem* pkSegment = segments[0];
    struct Case {
        bool bEnabled;
        bool bVisible;
        bool bSelected;
        const char* pcState;
    };
    const Case kCases[] = {
        {true, true, true, "Selected"},     {true, false, true, "Selected"},   {false, true, true, "Visible"},
        {false, false, true, "Invisible"},  {true, true, false, "Enabled"},    {false, true, false, "Visible"},
        {true, false, false, "Invisible"},
    };
    // Immediate mode applies each Set at once, so the state name can be read right after it.
    spLevel->SetImmediateMode(true);
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcState);
        pkSegment->GetEnabledProperty()->Set(kCase.bEnabled);
        pkSegment->GetVisibleProperty()->Set(kCase.bVisible);
        pkSegment->GetSelectedProperty()->Set(kCase.bSelected);
        EXPECT_STREQ(pkSegment->GetCurrentStateName().GetText(), kCase.pcState);
    }
    spLevel->SetImmediateMode(false);
}

// Relinking S1 to Prg2 takes it out of Prg and keeps S0 and S2 in order; linking it back appends
// it at the end, and a null link leaves S0 in no bar.
TEST_F(MenuProgressTest, ALinkMovesTheSegmentBetweenBarsKeepingTheOthersOrder) {
    MakeBar({0, 1, 2});
    auto* pkOther = static_cast<CVeskMenuControlProgress*>(Add("ControlProgress", "Prg2", "Visible=1\n"));
    ASSERT_NE(pkOther, nullptr);
    segments[1]->GetProgressControlProperty()->Set(pkWindow->FindField("Prg2"));
    EXPECT_EQ(Order(bar), "S0S2");
    EXPECT_EQ(Order(pkOther), "S1");
    EXPECT_EQ(segments[1]->GetBar(), pkOther);
    // Back again: it goes to the end.
    segments[1]->GetProgressControlProperty()->Set(pkWindow->FindField("Prg"));
    EXPECT_EQ(Order(bar), "S0S2S1");
    EXPECT_EQ(Order(pkOther), "");
    // A link to no bar leaves the segment in none.
    segments[0]->GetProgressControlProperty()->Set(nullptr);
    EXPECT_EQ(Order(bar), "S2S1");
    EXPECT_EQ(segments[0]->GetBar(), nullptr);
}

// The segment names "Prg" before that bar exists, and creating the bar afterwards does not pick it
// up.
TEST_F(MenuProgressTest, ASegmentReadBeforeItsBarStaysOut) {
    Fields({"Prg", "S0"});
    MakeWindow("Visible=1\n");
    Add("ControlProgressItem", "S0", "Visible=1\nProgressControl=Prg\n");
    auto* pkBar = static_cast<CVeskMenuControlProgress*>(Add("ControlProgress", "Prg", "Visible=1\n"));
    ASSERT_NE(pkBar, nullptr);
    EXPECT_EQ(pkBar->GetItemCount(), 0);
}

// The bar keeps plain pointers to its segments, so either side going first must unlink.
TEST(MenuProgressLinks, WhicheverGoesFirstLeavesNoPointerBehind) {
    // First the segment dies inside the block and leaves the bar. Then kSegment outlives kGone:
    // adding it to kBar takes it out of kGone, and adding it to kGone again takes it out of kBar.
    CVeskMenuControlProgress kBar("Bar", nullptr);
    {
        CVeskMenuControlProgressItem kSegment("Gone", nullptr);
        kBar.AddItem(&kSegment);
        ASSERT_EQ(kBar.GetItemCount(), 1);
    }
    EXPECT_EQ(kBar.GetItemCount(), 0);
    CVeskMenuControlProgressItem kSegment("Stays", nullptr);
    {
        CVeskMenuControlProgress kGone("Gone", nullptr);
        kGone.AddItem(&kSegment);
        kBar.AddItem(&kSegment);
        EXPECT_EQ(kGone.GetItemCount(), 0) << "in one bar at most";
        kGone.AddItem(&kSegment);
    }
    // kGone's destruction clears the segment's bar, and kBar is already empty from the move.
    EXPECT_EQ(kSegment.GetBar(), nullptr);
    EXPECT_EQ(kBar.GetItemCount(), 0);
    // Parsing a progress value on the bar after all these unlinks walks an item list that holds no
    // destroyed segment.
    kBar.GetProgressProperty()->ParseValue("Progress=3");
}

// The gallery scene's bar finds its five items PrgGalleryItem0 to 4 in order, with indices 0 to 4;
// progress 3 then selects the first three, which show Selected while the rest show Enabled.
TEST_F(MenuSceneWindowTest, TheGalleryBarRegistersTheSegmentsBelowIt) {
    ASSERT_TRUE(BuildWindow(PelvorMenuData::GallerySceneDesc()));
    auto* pkBar = dynamic_cast<CVeskMenuControlProgress*>(Control("PrgGallery"));
    ASSERT_NE(pkBar, nullptr);
    ASSERT_EQ(pkBar->GetItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pkBar->GetItem(i), Control(("PrgGalleryItem" + std::to_string(i)).c_str()));
        EXPECT_EQ(pkBar->GetItem(i)->GetIndexProperty()->Get(1), i);
    }
    pkBar->GetProgressProperty()->Set(3);
    Play(1.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pkBar->GetItem(i)->GetSelectedProperty()->Get(1), i < 3) << i;
        EXPECT_STREQ(pkBar->GetItem(i)->GetCurrentStateName().GetText(), i < 3 ? "Selected" : "Enabled");
    }
}

// Lists the properties after the first four, marking animated ones with "*": the bar adds only
// Progress, and the segment adds Index, Selected and ProgressControl.
TEST(MenuProgressKinds, PropertiesComeInRegistrationOrder) {
    CVeskMenuControlProgress kBar("Bar", nullptr);
    CVeskMenuControlProgressItem kSegment("Segment", nullptr);
    auto Added = [](CVeskMenuControl& kControl) {
        std::string kNames;
        CVeskArray<CVeskMenuPropertyBase*>& kProperties = kControl.GetProperties();
        for (int i = 4; i < kProperties.GetCount(); ++i)
            kNames += std::string(kNames.empty() ? "" : " ") + kProperties[i]->GetName().GetText() + (kProperties[i]->IsAnimated() ? "*" : "");
        return kNames;
    };
    EXPECT_EQ(Added(kBar), "Progress*");
    EXPECT_EQ(Added(kSegment), "Index Selected* ProgressControl");
}

}  // namespace CVeskMenuProgressTestFile
