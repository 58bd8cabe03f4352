// Animated car parts: found by their node text, played forward once, backward once or looped at
// their speed in whole frames or exact time, their controllers driven at the time shown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/vehicles/graphics/CAnimatableVehiclePartManager.h"

namespace {

// Records the times it is driven at.
class TimeRecorder : public SgTimeController {
public:
    // Each drive is appended, so a test can count how often the manager drove the part and read
    // the last pose time it used.
    void Update(float fTime) override { m_kTimes.push_back(fTime); }
    bool IsTargetTypeValid() const override { return true; }
    std::vector<float> m_kTimes;
};

// A node named as given with an "AnimVehiclePart" text of the keys, and a recorder on it.
SgPointer<SgNode> PartNode(const char* pcName, const std::string& kKeys, TimeRecorder** ppkRecorder = nullptr) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    // The keys go after the [AnimVehiclePart] header, so each test's keys land in that section;
    // the [General] type is what marks the node as a part.
    spNode->AddExtraData(new SgStringExtraData(("[General]\r\nType=animvehiclepart\r\n[AnimVehiclePart]\r\n" + kKeys).c_str()));
    auto* pkRecorder = new TimeRecorder;
    // The recorder is put on the part node itself, and its raw pointer is handed back only so the
    // test can read what it was driven with.
    pkRecorder->SetTarget(spNode);
    if (ppkRecorder) *ppkRecorder = pkRecorder;
    return spNode;
}

// The root holds the whole tree; m_pkRecorder is only read by the tests and points at the
// controller on the single part.
struct Model {
    SgPointer<SgNode> m_spRoot = new SgNode;
    TimeRecorder* m_pkRecorder = nullptr;
};

// One part under a plain node of the car.
Model OnePart(const std::string& kKeys) {
    Model kModel;
    kModel.m_spRoot->SetName("Car");
    SgPointer<SgNode> spBody = new SgNode;
    spBody->SetName("Body");
    // The part sits one level below the root under a plain node, so the manager has to search past
    // the root's direct children to find it.
    spBody->AttachChild(PartNode("Antenna", kKeys, &kModel.m_pkRecorder));
    kModel.m_spRoot->AttachChild(spBody);
    return kModel;
}

}  // namespace

TEST(AnimatableVehicleParts, AClipFromStartToEndPlaysOnceAndStops) {
    Model kModel = OnePart("Start=10\r\nEnd=40\r\n");
    CVeskRCPtr<CAnimatableVehiclePartManager> spManager = new CAnimatableVehiclePartManager(kModel.m_spRoot);
    ASSERT_EQ(spManager->GetPartCount(), 1);
    CAnimatedVehiclePart* pkPart = spManager->GetPart(0);
    // Frame numbers are read at 30 per second: 10 / 30 = 1/3 s and 40 / 30 = 4/3 s; with no
    // AnimType the part plays forward.
    EXPECT_FLOAT_EQ(pkPart->GetStart(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(pkPart->GetEnd(), 4.0f / 3.0f);
    EXPECT_EQ(pkPart->GetMode(), CAnimatedVehiclePart::MODE_FORWARD);
    // The first update only notes the time.
    spManager->AdvanceTo(100.0f);
    spManager->AdvanceTo(100.5f);
    // The 0.5 s since the first update is added to the start: 1/3 + 0.5 ≈ 0.833 s.
    EXPECT_NEAR(pkPart->GetTime(), 1.0f / 3.0f + 0.5f, 1e-5f);
    spManager->AdvanceTo(101.0f);
    // Another 0.5 s would give 1/3 + 1 = 4/3 s, exactly the end, so the time is held there and the
    // mode turns to stopped.
    EXPECT_FLOAT_EQ(pkPart->GetTime(), 4.0f / 3.0f);
    EXPECT_EQ(pkPart->GetMode(), CAnimatedVehiclePart::MODE_STOPPED);
    // The number of drives so far is noted so that the later advance can be shown to add none.
    const size_t uiDriven = kModel.m_pkRecorder->m_kTimes.size();
    EXPECT_FLOAT_EQ(kModel.m_pkRecorder->m_kTimes.back(), 4.0f / 3.0f);
    // Stopped for good: the controllers are left alone.
    spManager->AdvanceTo(105.0f);
    EXPECT_EQ(kModel.m_pkRecorder->m_kTimes.size(), uiDriven);
    EXPECT_FLOAT_EQ(pkPart->GetTime(), 4.0f / 3.0f);
}

TEST(AnimatableVehicleParts, ModesComeFromTheAnimTypeInAnyCase) {
    struct Case {
        const char* pcKeys;
        int iMode;
        float fTimeAfterOneSecond;
    };
    // Start 0, 30 frames long (1 s), speed 0.5.
    for (const Case& k : {Case{"AnimType=BACKWARDS\r\n", CAnimatedVehiclePart::MODE_BACKWARD, 0.5f},
                          Case{"AnimType=looped\r\n", CAnimatedVehiclePart::MODE_LOOP, 0.5f},
                          Case{"", CAnimatedVehiclePart::MODE_FORWARD, 0.5f},
                          // An unknown type stays at its start pose.
                          Case{"AnimType=PingPong\r\n", CAnimatedVehiclePart::MODE_STOPPED, 0.0f}}) {
        // Each failure is labelled with the keys of its case.
        SCOPED_TRACE(k.pcKeys);
        // Duration 30 frames is 1 s, so at speed 0.5 the clip is half done after 1 s: forward from
        // 0 to 0.5, backward from 1 down to 0.5, and the loop has not yet wrapped.
        Model kModel = OnePart(std::string("Duration=30\r\nSpeed=0.5\r\n") + k.pcKeys);
        CVeskRCPtr<CAnimatableVehiclePartManager> spManager = new CAnimatableVehiclePartManager(kModel.m_spRoot);
        ASSERT_EQ(spManager->GetPartCount(), 1);
        EXPECT_EQ(spManager->GetPart(0)->GetMode(), k.iMode);
        spManager->AdvanceTo(0.0f);
        spManager->AdvanceTo(1.0f);
        EXPECT_NEAR(spManager->GetPart(0)->GetTime(), k.fTimeAfterOneSecond, 1e-6f);
        // A part that is stopped from the start never drives its controller, not even on the first
        // updates.
        if (k.iMode == CAnimatedVehiclePart::MODE_STOPPED) {
            EXPECT_TRUE(kModel.m_pkRecorder->m_kTimes.empty());
        }
    }
}

TEST(AnimatableVehicleParts, ABackwardClipStopsAtItsStart) {
    Model kModel = OnePart("Start=30\r\nDuration=15\r\nAnimType=Backwards\r\n");
    CVeskRCPtr<CAnimatableVehiclePartManager> spManager = new CAnimatableVehiclePartManager(kModel.m_spRoot);
    CAnimatedVehiclePart* pkPart = spManager->GetPart(0);
    // A backward clip starts at its end before any update: Start 30 is 1 s and Duration 15 adds
    // 0.5 s, giving 1.5 s.
    EXPECT_FLOAT_EQ(pkPart->GetTime(), 1.5f);
    spManager->AdvanceTo(0.0f);
    spManager->AdvanceTo(0.25f);
    EXPECT_FLOAT_EQ(pkPart->GetTime(), 1.25f);
    spManager->AdvanceTo(1.0f);
    // 0.75 s more would reach 0.5 s, below the 1 s start, so the time is clamped to the start and
    // the part stops.
    EXPECT_FLOAT_EQ(pkPart->GetTime(), 1.0f);
    EXPECT_EQ(pkPart->GetMode(), CAnimatedVehiclePart::MODE_STOPPED);
}

TEST(AnimatableVehicleParts, ALoopAtSpeedTwoWrapsEveryHalfItsLength) {
    // 1 s long from 1 s: at speed 2 it comes round every 0.5 s of car time.
    Model kModel = OnePart("Start=30\r\nEnd=60\r\nAnimType=Looped\r\nSpeed=2\r\n");
    CVeskRCPtr<CAnimatableVehiclePartManager> spManager = new CAnimatableVehiclePartManager(kModel.m_spRoot);
    CAnimatedVehiclePart* pkPart = spManager->GetPart(0);
    spManager->AdvanceTo(0.0f);
    spManager->AdvanceTo(0.25f);
    // 0.25 s of car time at speed 2 is 0.5 s of clip: 1 + 0.5 = 1.5.
    EXPECT_NEAR(pkPart->GetTime(), 1.5f, 1e-5f);
    spManager->AdvanceTo(0.75f);
    // Another 0.5 s of car time is 1 s of clip, a whole length, so the time comes back to 1.5.
    EXPECT_NEAR(pkPart->GetTime(), 1.5f, 1e-5f);
    // A long step wraps in one go, however many lengths it spans.
    spManager->AdvanceTo(3.0f);
    // 2.25 s of car time is 4.5 s of clip: 1.5 + 4.5 = 6.0, which wraps to land exactly on the
    // end, 2.0, and is shown there rather than at the start.
    EXPECT_NEAR(pkPart->GetTime(), 2.0f, 1e-4f);
    spManager->AdvanceTo(3.1f);
    // 0.1 s more is 0.2 s of clip: 2.2 wraps by one length to 1.2.
    EXPECT_NEAR(pkPart->GetTime(), 1.2f, 1e-4f);
    EXPECT_EQ(pkPart->GetMode(), CAnimatedVehiclePart::MODE_LOOP);
}

TEST(AnimatableVehicleParts, ALoopWithoutLengthHoldsItsStartInsteadOfSpinning) {
    // A zero duration and an end before the start both leave the loop with no positive length.
    for (const char* pcKeys : {"Start=30\r\nDuration=0\r\nAnimType=Looped\r\n", "Start=30\r\nEnd=15\r\nAnimType=Looped\r\n"}) {
        SCOPED_TRACE(pcKeys);
        Model kModel = OnePart(pcKeys);
        CVeskRCPtr<CAnimatableVehiclePartManager> spManager = new CAnimatableVehiclePartManager(kModel.m_spRoot);
        spManager->AdvanceTo(0.0f);
        spManager->AdvanceTo(1000.0f);
        // Even after 1000 s the time and the last drive stay at the start, 30 / 30 = 1 s.
        EXPECT_FLOAT_EQ(spManager->GetPart(0)->GetTime(), 1.0f);
        EXPECT_FLOAT_EQ(kModel.m_pkRecorder->m_kTimes.back(), 1.0f);
    }
}

TEST(AnimatableVehicleParts, WholeFramesShowTheClipAtThirtyFramesASecondWhileTheTimeStaysExact) {
    // Duration 60 frames is 2 s, so every step below stays inside the clip.
    Model kModel = OnePart("Duration=60\r\nForceWholeFrames=1\r\n");
    CVeskRCPtr<CAnimatableVehiclePartManager> spManager = new CAnimatableVehiclePartManager(kModel.m_spRoot);
    CAnimatedVehiclePart* pkPart = spManager->GetPart(0);
    spManager->AdvanceTo(0.0f);
    for (int i = 1; i <= 4; ++i) spManager->AdvanceTo(0.01f * static_cast<float>(i));
    // The part's own time is the exact sum of the steps, with no rounding to frames.
    EXPECT_NEAR(pkPart->GetTime(), 0.04f, 1e-6f);
    // Steps of 0.01 s show frame 0 up to 0.03 s; 0.04 s shows frame 1.
    const std::vector<float>& kShown = kModel.m_pkRecorder->m_kTimes;
    // Entries 1 to 4 line up with the steps at 0.01 to 0.04 s.
    ASSERT_EQ(kShown.size(), 5u);
    EXPECT_FLOAT_EQ(kShown[1], 0.0f);
    // 0.02 s is 0.6 of a frame and still shows frame 0, so the shown time is rounded down, not to
    // the nearest frame.
    EXPECT_FLOAT_EQ(kShown[2], 0.0f);
    EXPECT_FLOAT_EQ(kShown[4], 1.0f / 30.0f);
    // Every shown time times 30 is a whole number, so each pose sits exactly on a frame.
    for (float fShown : kShown) EXPECT_FLOAT_EQ(fShown * 30.0f, std::floor(fShown * 30.0f + 0.5f));
}

TEST(AnimatableVehicleParts, PartsAreFoundDepthFirstAndGroupedByNameIgnoringCase) {
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("Car");
    // Flap is a part, so the part below it is never reached.
    SgPointer<SgNode> spOuter = PartNode("Flap", "Group=Doors\r\n");
    // A part's children are not searched.
    spOuter->AttachChild(PartNode("Inner", "Group=Hidden\r\n"));
    spRoot->AttachChild(spOuter);
    // "DOORS" matches Flap's "Doors", so Spoiler joins group 0 rather than making a new group.
    spRoot->AttachChild(PartNode("Spoiler", "Group=DOORS\r\n"));
    // A part with no Group key falls into the "Default" group, here the second group made, index
    // 1.
    spRoot->AttachChild(PartNode("Fan", ""));
    CVeskRCPtr<CAnimatableVehiclePartManager> spManager = new CAnimatableVehiclePartManager(spRoot);
    ASSERT_EQ(spManager->GetPartCount(), 3);
    // Depth-first order: Flap, then Spoiler, then Fan.
    EXPECT_STREQ(spManager->GetPart(0)->GetNode()->GetName(), "Flap");
    EXPECT_EQ(spManager->GetPart(1)->GetGroup(), 0);
    EXPECT_EQ(spManager->GetPart(2)->GetGroup(), 1);
    ASSERT_EQ(spManager->GetGroupCount(), 2);
    EXPECT_STREQ(spManager->GetGroupName(1).GetText(), "Default");
    // A name that is not under the root adds nothing.
    EXPECT_FALSE(spManager->AddPart("Nowhere", 1.0f, 0.0f, 30.0f, "Normal", "Default", false));
    EXPECT_EQ(spManager->GetPartCount(), 3);
}
