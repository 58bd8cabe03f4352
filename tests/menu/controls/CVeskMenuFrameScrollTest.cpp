#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "game/objects/CVeskGameFrameInfo.h"
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuFrameScroll.h"

namespace CVeskMenuFrameScrollTestFile {

namespace {

using Log = std::vector<std::string>;

CVeskGameFrameInfo Step(float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// A scene node that logs the frame it is posed at.
class RecordingNode : public SgNode {
public:
    explicit RecordingNode(Log* pkLog) : m_pkLog(pkLog) {}
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override {
        char acLine[32];
        std::snprintf(acLine, sizeof acLine, "%.1f", static_cast<double>(fTime * 30.0f));
        m_pkLog->push_back(acLine);
        SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
    }

private:
    Log* m_pkLog;
};

class TestScrollRef : public CVeskMenuAnimationScrollRef<int32_t> {
public:
    using CVeskMenuAnimationScrollRef<int32_t>::CVeskMenuAnimationScrollRef;
};
using TestScrollValue = CVeskMenuPropertyScrollValue<int32_t, TestScrollRef, CVeskMenuPropertyInt>;

// A control with the kinds' parameters as plain fields; "items" maps a value (a character code) to
// its place in the text, as the edit control does.
class ScrollingControl : public CVeskMenuControl, public CVeskMenuFrameScroll {
public:
    explicit ScrollingControl(HoldRule eRule)
        : CVeskMenuControl("Scroller", nullptr),
          CVeskMenuFrameScroll(eRule),
          spNode(new CVeskMenuPropertyScrollNode("Node", SgPointer<SgNode>(), false)),
          spValue(new TestScrollValue("Value", 0, true)) {
        spNode->SetOwner(this);
        spValue->SetOwner(this);
        spValue->QueueStateAnimation(0);
    }

    float GetScrollTime() const override { return fScrollTime; }
    int32_t GetScrollFramesPerItem() const override { return iFramesPerItem; }
    int32_t GetScrollWrapCount() const override { return iWrap; }
    int32_t GetScrollPosition(int32_t iValue) const override {
        if (kItems.empty()) return iValue;
        const size_t iAt = kItems.find(static_cast<char>(iValue));
        return iAt == std::string::npos ? -1 : static_cast<int32_t>(iAt);
    }

    float fScrollTime = 0.1f;
    int32_t iFramesPerItem = 1;
    int32_t iWrap = 0;
    std::string kItems;
    CVeskRCPtr<CVeskMenuPropertyScrollNode> spNode;
    CVeskRCPtr<TestScrollValue> spValue;
};

}  // namespace

TEST(MenuFrameScroll, ScrollFramesFollowTheKindsParameters) {
    struct Case {
        const char* pcName;
        int32_t iFramesPerItem;
        int32_t iWrap;
        const char* pcItems;
        int32_t iFrom;
        int32_t iTo;
        int32_t iStartFrame;
        int32_t iEndFrame;
    };
    const Case kCases[] = {
        {"direct, F frames an item", 10, 0, "", 1, 3, 10, 30},
        {"downwards without wrap", 10, 0, "", 3, 0, 30, 0},
        {"last to first ends past the last item", 10, 4, "", 3, 0, 30, 40},
        {"first to last starts past the last item", 10, 4, "", 0, 3, 40, 30},
        {"wrap only touches the ends", 10, 4, "", 1, 2, 10, 20},
        {"a hold stays on its item", 10, 4, "", 2, 2, 20, 20},
        {"one item: the hold of item 0 does not sweep", 10, 1, "", 0, 0, 0, 0},
        {"two items: from 0 to 1 counts as the wrap", 5, 2, "", 0, 1, 10, 5},
        {"characters map to their place", 1, 4, "ABCD", 'D', 'A', 3, 4},
        {"a character not in the items is position -1", 1, 4, "ABCD", 'Z', 'B', -1, 1},
        {"frames beyond 32 bits are held at the end", 1 << 30, 0, "", 0, 4, 0, INT_MAX},
        {"and below", 1 << 30, 0, "", -4, 0, INT_MIN, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        ScrollingControl kControl(CVeskMenuFrameScroll::HOLD_SILENT);
        kControl.iFramesPerItem = kCase.iFramesPerItem;
        kControl.iWrap = kCase.iWrap;
        kControl.kItems = kCase.pcItems;
        kControl.fScrollTime = 0.25f;
        CVeskRCPtr<CVeskMenuAnimation> spAnimation = kControl.MakeScrollAnimation(kCase.iFrom, kCase.iTo);
        EXPECT_EQ(spAnimation->GetStartFrame(), kCase.iStartFrame);
        EXPECT_EQ(spAnimation->GetEndFrame(), kCase.iEndFrame);
        EXPECT_STREQ(spAnimation->GetName().GetText(), "");
        EXPECT_FLOAT_EQ(spAnimation->GetDuration(), 0.25f);
    }
}

// A change queues the scroll from the old target, then the hold on the new value; the scroll plays
// in the scroll time on the node of the node property, the hold keeps it there.
TEST(MenuFrameScroll, ASetScrollsTheNodeInTheScrollTimeAndHoldsItThere) {
    struct Case {
        const char* pcName;
        float fScrollTime;
        const char* pcPoses;
    };
    const Case kCases[] = {
        {"0.2 s for 20 frames", 0.2f, "0.0 10.0 20.0"},
        {"0 s plays 30 frames a second", 0.0f, "0.0 3.0 6.0 9.0 12.0 15.0 18.0 20.0"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        Log kLog;
        SgPointer<SgNode> spScene = new SgNode;
        SgPointer<RecordingNode> spCarousel = new RecordingNode(&kLog);
        spCarousel->SetName("Carousel");
        spScene->AttachChild(spCarousel);
        ScrollingControl kControl(CVeskMenuFrameScroll::HOLD_SILENT);
        kControl.SetNode(spScene, CVeskGameObject::VIZ_NONE);
        kControl.spNode->ParseValue("Node=Carousel");
        ASSERT_EQ(kControl.GetScrollManager()->GetSceneNode(), spCarousel.Get());
        kControl.iFramesPerItem = 10;
        kControl.fScrollTime = kCase.fScrollTime;

        kControl.spValue->Set(2);
        ASSERT_EQ(kControl.GetScrollManager()->GetQueueLength(), 3);  // the first hold, the scroll, the hold
        auto* pkScroll = dynamic_cast<TestScrollRef*>(kControl.GetScrollManager()->GetQueuedRef(1));
        auto* pkHold = dynamic_cast<TestScrollRef*>(kControl.GetScrollManager()->GetQueuedRef(2));
        ASSERT_TRUE(pkScroll && pkHold);
        EXPECT_EQ(pkScroll->GetFrom(), 0);
        EXPECT_EQ(pkScroll->GetTo(), 2);
        EXPECT_TRUE(!pkScroll->IsLooping() && !pkScroll->IsInterruptible() && pkScroll->IsHurrying());
        EXPECT_EQ(pkHold->GetFrom(), 2);
        EXPECT_EQ(pkHold->GetTo(), 2);
        EXPECT_TRUE(pkHold->IsLooping() && pkHold->IsInterruptible() && !pkHold->IsHurrying());
        EXPECT_EQ(kControl.GetAnimationManager()->GetQueueLength(), 0);

        // The first update drops the first hold and poses the scroll's start; each update moves a
        // tenth of a second. Repeated poses of one frame are shown once.
        for (int i = 0; i < 10; ++i) kControl.UpdateScroll(Step(0.1f));
        std::string kPoses;
        for (size_t i = 0; i < kLog.size(); ++i) {
            if (i == 0 || kLog[i] != kLog[i - 1]) kPoses += (kPoses.empty() ? "" : " ") + kLog[i];
        }
        EXPECT_EQ(kPoses, kCase.pcPoses);
        EXPECT_EQ(kControl.spValue->Get(1), 2);
    }
}

// The carousels' holds are silent; the slider's hold is a value reference like its scroll, so its
// end or drop fires the changed events once more.
TEST(MenuFrameScroll, TheHoldRuleDecidesWhetherAHoldFiresTheValuesEvents) {
    struct Case {
        CVeskMenuFrameScroll::HoldRule eRule;
        const char* pcEvents;
    };
    const Case kCases[] = {
        {CVeskMenuFrameScroll::HOLD_SILENT, "changing changed changing changed"},
        // The first hold is dropped by the first scroll, the hold on 1 by the second.
        {CVeskMenuFrameScroll::HOLD_AS_VALUE, "changed changing changed changed changing changed"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.eRule);
        Log kLog;
        ScrollingControl kControl(kCase.eRule);
        kControl.spValue->GetChangingEvents().Add(
            new CVeskMenuEvent(&kLog, [](void* pLog, CVeskMenuNode*) { static_cast<Log*>(pLog)->push_back("changing"); }));
        kControl.spValue->GetChangedEvents().Add(
            new CVeskMenuEvent(&kLog, [](void* pLog, CVeskMenuNode*) { static_cast<Log*>(pLog)->push_back("changed"); }));
        kControl.spValue->Set(1);
        for (int i = 0; i < 5; ++i) kControl.UpdateScroll(Step(0.1f));
        EXPECT_EQ(kControl.spValue->Get(1), 1);
        kControl.spValue->Set(2);
        for (int i = 0; i < 5; ++i) kControl.UpdateScroll(Step(0.1f));
        EXPECT_EQ(kControl.spValue->Get(1), 2);
        EXPECT_EQ(kControl.spValue->Get(0), 2);
        std::string kEvents;
        for (const std::string& kEvent : kLog) kEvents += (kEvents.empty() ? "" : " ") + kEvent;
        EXPECT_EQ(kEvents, kCase.pcEvents);
    }
}

// The properties reach the scroll through their owner: on another control, or with none, they
// queue nothing and the node goes nowhere, but are still accepted.
TEST(MenuFrameScroll, ThePropertiesActOnlyForAScrollingOwner) {
    SgPointer<SgNode> spScene = new SgNode;
    SgNode* pkChild = new SgNode;
    pkChild->SetName("Carousel");
    spScene->AttachChild(pkChild);
    CVeskMenuControl kPlain("Plain", nullptr);
    kPlain.SetNode(spScene, CVeskGameObject::VIZ_NONE);
    CVeskRCPtr<CVeskMenuPropertyScrollNode> spNode = new CVeskMenuPropertyScrollNode("Node", SgPointer<SgNode>(), false);
    CVeskRCPtr<TestScrollValue> spValue = new TestScrollValue("Value", 0, true);
    spValue->Set(3);
    EXPECT_EQ(spValue->Get(1), 3);
    spNode->SetOwner(&kPlain);
    spValue->SetOwner(&kPlain);
    spNode->ParseValue("Node=Carousel");
    EXPECT_EQ(spNode->Get(1).Get(), pkChild);
    spValue->Set(4);
    EXPECT_EQ(kPlain.GetAnimationManager()->GetQueueLength(), 0);
    spNode->SetOwner(nullptr);
    spValue->SetOwner(nullptr);
}

}  // namespace CVeskMenuFrameScrollTestFile
