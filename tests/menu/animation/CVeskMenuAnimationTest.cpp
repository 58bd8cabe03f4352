/*
 * Tests the menu animation queue and its animations against a scene node that logs each time it is
 * posed, using name references that log their start and finish and keep a count of how many are
 * alive. A table of cases queues references before each frame, runs one manager update and
 * compares the joined log. It covers looping, missing animations, interruptible references passed
 * over while others wait, and hurrying. Further tests cover clearing, playing by name outside the
 * queue, running without a scene node, callbacks that clear their own manager, state-driven
 * control references, line parsing, Advance's wrapping, and gallery buttons posed from their key
 * tracks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "menu/CVeskMenuNodeType.h"
#include "menu/animation/CVeskMenuAnimation.h"
#include "menu/animation/CVeskMenuAnimationControlRef.h"
#include "menu/animation/CVeskMenuAnimationManager.h"
#include "menu/animation/CVeskMenuAnimationNameRef.h"
#include "menu/controls/CVeskMenuControl.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuScene.h"

namespace CVeskMenuAnimationTestFile {

namespace {

using Log = std::vector<std::string>;

CVeskGameFrameInfo Step(float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// Single spaces between lines and none at the ends; an empty log gives "", which is what a frame
// expecting no activity compares against.
std::string Joined(const Log& kLog) {
    std::string kText;
    for (const std::string& kLine : kLog) kText += (kText.empty() ? "" : " ") + kLine;
    return kText;
}

// A scene node that logs every time it is posed at.
class RecordingNode : public SgNode {
public:
    explicit RecordingNode(Log* pkLog) : m_pkLog(pkLog) {}
    // The time is logged before the base pass with three decimals, so 0.4 reads "pose:0.400" and
    // several poses in one update appear in order.
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override {
        char acLine[32];
        std::snprintf(acLine, sizeof acLine, "pose:%.3f", static_cast<double>(fTime));
        m_pkLog->push_back(acLine);
        SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
    }

private:
    Log* m_pkLog;
};

// A name reference that logs its start and finish and counts the references alive.
class LoggedRef : public CVeskMenuAnimationNameRef {
public:
    // The counter rises here and falls in the destructor, so a test can tell whether the manager
    // deleted a reference. Both pointers must outlive the reference.
    LoggedRef(const char* pcName, bool bLoop, bool bInterruptible, bool bHurry, Log* pkLog, int* piAlive)
        : CVeskMenuAnimationNameRef(pcName, bLoop, bInterruptible, bHurry), m_pkLog(pkLog), m_piAlive(piAlive) {
        ++*m_piAlive;
    }
    ~LoggedRef() override { --*m_piAlive; }
    void OnStart() override {
        m_pkLog->push_back("start:" + std::string(GetName().GetText()));
        // Clearing from inside the callback deletes this very reference along with the rest of the
        // queue; the test at the end of the queue tests relies on this ending cleanly.
        if (m_bClearOnStart) GetManager()->ClearAnimations();
    }
    void OnFinish() override {
        m_pkLog->push_back("finish:" + std::string(GetName().GetText()));
        if (m_bClearOnFinish) GetManager()->ClearAnimations();
    }

    bool m_bClearOnStart = false;
    bool m_bClearOnFinish = false;

private:
    Log* m_pkLog;
    int* m_piAlive;
};

struct RefSpec {
    const char* pcName;
    bool bLoop;
    bool bInterruptible;
    bool bHurry;
};
// The flags the framework queues its references with: state loops and value transitions.
RefSpec Loop(const char* pcName) { return {pcName, true, true, false}; }
// Hurry alone marks a transition that may speed up when enough references wait behind it; Once
// sets no flag.
RefSpec Hurry(const char* pcName) { return {pcName, false, false, true}; }
RefSpec Once(const char* pcName) { return {pcName, false, false, false}; }

// The node's time line: Idle 1 s from 0, Trans 1 s of frames in 0.5 s, Rest one frame at 2 s,
// Other 1 s from 3 s.
constexpr const char* kAnimations = "[Animations]\nIdle=0,30\nTrans=30,60,50\nRest=60\nOther=90,120\n";

class MenuAnimationQueueTest : public ::testing::Test {
protected:
    // The scene's extra data holds kAnimations, which ReadAnimations parses into the node's
    // manager. The log is cleared afterwards so each test sees only what it causes.
    void SetUp() override {
        spScene = new RecordingNode(&log);
        spScene->SetName("Scene");
        spScene->AddExtraData(new SgStringExtraData(kAnimations));
        node.SetNode(spScene, CVeskGameObject::VIZ_NONE);
        node.ReadAnimations(nullptr);
        log.clear();
    }
    void TearDown() override {
        // Deletes any references still queued while log and alive are certainly valid.
        if (Manager()) Manager()->ClearAnimations();
    }

    void Queue(const RefSpec& kSpec) {
        // The manager takes ownership of the reference; ClearAnimations deletes it, as the alive
        // count shows.
        Manager()->QueueRef(new LoggedRef(kSpec.pcName, kSpec.bLoop, kSpec.bInterruptible, kSpec.bHurry, &log, &alive));
    }
    CVeskMenuAnimationManager* Manager() { return node.GetAnimationManager(); }

    Log log;
    int alive = 0;
    SgPointer<RecordingNode> spScene;
    // Declared after log and alive, so it is destroyed before them, and references its manager
    // still holds can touch both.
    CVeskMenuNode node{"Node", nullptr};
};

struct QueueFrame {
    // Queued in order before the update, so the first entry runs first.
    std::vector<RefSpec> kQueued;  // queued before the frame's update
    const char* pcLog;             // what the frame's update did
};

struct QueueCase {
    const char* pcName;
    float fStep;
    std::vector<QueueFrame> kFrames;
};

// Each case starts from a node whose animations were read afresh, with nothing queued.
const std::vector<QueueCase>& QueueCases() {
    // In the first case, at steps of 0.4 Idle is posed at 0 when it starts and at 0.4 after
    // advancing, then at 0.8, and 1.2 wraps to 0.2. Other, queued behind it, interrupts the loop
    // and starts at 3 s, then runs 3.4, 3.8 and 4.2, which rests at 4.0 and finishes. In the hurry
    // case Trans runs at double its speed of 2, so each 0.1 s step moves 0.4 s: 1.0, 1.4, 1.8,
    // then 2.2 rests at 2.0, and every waiting Rest starts and finishes within that same update.
    static const std::vector<QueueCase> kCases = {
        {"a looping interruptible reference alone loops; one queued behind it starts in the same update",
         0.4f,
         {{{Loop("Idle")}, "start:Idle pose:0.000 pose:0.400"},
          {{}, "pose:0.800"},
          {{}, "pose:0.200"},
          {{}, "pose:0.600"},
          {{Once("Other")}, "finish:Idle start:Other pose:3.000 pose:3.400"},
          {{}, "pose:3.800"},
          {{}, "pose:4.000 finish:Other"},
          {{}, ""}}},
        {"a reference without animation ends in the next update, or in the same one when others wait",
         0.4f,
         {{{Once("Missing")}, "start:Missing"},
          {{}, "finish:Missing"},
          {{Once("Missing"), Once("Rest")}, "start:Missing finish:Missing start:Rest pose:2.000 pose:2.000 finish:Rest"}}},
        {"interruptible references are passed within one frame while others wait",
         0.4f,
         {{{Loop("Idle"), Loop("Other"), Once("Rest")},
           "start:Idle pose:0.000 finish:Idle start:Other pose:3.000 finish:Other start:Rest pose:2.000 pose:2.000 "
           "finish:Rest"}}},
        {"with 4 waiting a hurrying transition runs at double speed, then the waiting ones follow",
         0.1f,
         {{{Hurry("Trans"), Once("Rest"), Once("Rest"), Once("Rest"), Loop("Idle")}, "start:Trans pose:1.000 pose:1.400"},
          {{}, "pose:1.800"},
          {{},
           "pose:2.000 finish:Trans start:Rest pose:2.000 pose:2.000 finish:Rest start:Rest pose:2.000 pose:2.000 "
           "finish:Rest start:Rest pose:2.000 pose:2.000 finish:Rest start:Idle pose:0.000 pose:0.100"}}},
        {"with 3 waiting a hurrying transition keeps its speed",
         0.1f,
         {{{Hurry("Trans"), Once("Rest"), Once("Rest"), Loop("Idle")}, "start:Trans pose:1.000 pose:1.200"}}},
        {"a transition that does not hurry keeps its speed with 4 waiting",
         0.1f,
         {{{Once("Trans"), Once("Rest"), Once("Rest"), Once("Rest"), Loop("Idle")}, "start:Trans pose:1.000 pose:1.200"}}},
    };
    return kCases;
}

}  // namespace

TEST_F(MenuAnimationQueueTest, QueuedReferencesPlayFrameByFrame) {
    for (const QueueCase& kCase : QueueCases()) {
        SCOPED_TRACE(kCase.pcName);
        int iFrame = 0;
        for (const QueueFrame& kFrame : kCase.kFrames) {
            for (const RefSpec& kSpec : kFrame.kQueued) Queue(kSpec);
            log.clear();
            // The returned time must equal the manager's own time after every update.
            const float fTime = Manager()->Update(Step(kCase.fStep));
            EXPECT_EQ(Joined(log), kFrame.pcLog) << "frame " << iFrame;
            EXPECT_EQ(fTime, Manager()->GetTime());
            ++iFrame;
        }
        // Clearing also drops the parsed animations, so they are read again before the next case.
        Manager()->ClearAnimations();
        node.ReadAnimations(nullptr);
    }
}

// Deletes the running reference and every queued one without calling OnFinish, and removes the
// animations too: the count is zero and a later update returns 0 with no pose.
TEST_F(MenuAnimationQueueTest, ClearingDeletesEveryReferenceWithoutFinishingIt) {
    Queue(Loop("Idle"));
    Manager()->Update(Step(0.1f));
    Queue(Once("Other"));
    Queue(Once("Missing"));
    ASSERT_EQ(alive, 3);
    log.clear();
    Manager()->ClearAnimations();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(log.empty()) << Joined(log);
    EXPECT_EQ(Manager()->GetAnimationCount(), 0);
    EXPECT_EQ(Manager()->GetRunningRef(), nullptr);
    EXPECT_EQ(Manager()->GetRunningAnimation(), nullptr);
    EXPECT_EQ(Manager()->Update(Step(0.1f)), 0.0f);
    EXPECT_TRUE(log.empty());

    // The references a node still queues when it goes are deleted with its manager.
    node.ReadAnimations(nullptr);
    // With animations read again, the references queued here are deleted when DetachRelations
    // releases the manager, again with no finish logged.
    Queue(Once("Trans"));
    Queue(Once("Rest"));
    node.DetachRelations();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(log.empty()) << Joined(log);
}

// Name matching ignores case, so "IDLE" and "idle" continue Idle. Repeating a name advances it by
// the step, and looping wraps 1.2 to 0.2. A new name starts at its own start time, 3.0 for Other,
// and an unknown name poses at 0 and returns 0. Idle after the unknown name starts again from 0
// rather than resuming.
TEST_F(MenuAnimationQueueTest, PlayingByNameAdvancesTheSameNameAndStartsAnother) {
    struct Call {
        const char* pcName;
        bool bLoop;
        const char* pcPose;
    };
    const Call akCalls[] = {
        {"Idle", false, "pose:0.000"},  {"IDLE", false, "pose:0.400"},  {"idle", true, "pose:0.800"},
        {"Idle", true, "pose:0.200"},   {"Other", false, "pose:3.000"}, {"other", false, "pose:3.400"},
        {"Nope", false, "pose:0.000"},  {"Nope", false, "pose:0.000"},  {"Idle", false, "pose:0.000"},
    };
    for (const Call& kCall : akCalls) {
        log.clear();
        const float fTime = node.PlayNamedAnimation(kCall.pcName, Step(0.4f), kCall.bLoop);
        EXPECT_EQ(Joined(log), kCall.pcPose) << kCall.pcName;
        char acPose[32];
        std::snprintf(acPose, sizeof acPose, "pose:%.3f", static_cast<double>(fTime));
        EXPECT_STREQ(acPose, kCall.pcPose) << kCall.pcName;
    }
    // The queue was not touched.
    EXPECT_EQ(Manager()->GetRunningRef(), nullptr);
}

TEST_F(MenuAnimationQueueTest, WithoutSceneNodeNothingIsPosedButTheQueueStillRuns) {
    // With no scene node the references still start and finish and are deleted, but nothing is
    // posed.
    Manager()->SetSceneNode(nullptr);
    Queue(Once("Rest"));
    Manager()->Update(Step(0.1f));
    EXPECT_EQ(Joined(log), "start:Rest finish:Rest");
    EXPECT_EQ(alive, 0);
}

// A reference's own callbacks may clear the manager that owns it (a window closing on a change).
TEST_F(MenuAnimationQueueTest, AReferenceThatClearsItsManagerFromItsCallbacksEndsCleanly) {
    // Rest finishes and clears the manager, which deletes it and the waiting Other, so Other never
    // starts and nothing is left alive.
    auto* pkFinisher = new LoggedRef("Rest", false, false, false, &log, &alive);
    pkFinisher->m_bClearOnFinish = true;
    Manager()->QueueRef(pkFinisher);
    Queue(Once("Other"));
    Manager()->Update(Step(0.1f));
    EXPECT_EQ(Joined(log), "start:Rest pose:2.000 pose:2.000 finish:Rest");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Manager()->GetRunningRef(), nullptr);

    // The first clearing dropped the animations, so they are read again before the second half.
    node.ReadAnimations(nullptr);
    log.clear();
    auto* pkStarter = new LoggedRef("Idle", true, true, false, &log, &alive);
    pkStarter->m_bClearOnStart = true;
    // Idle clears the manager from OnStart, so it is never posed and the queue ends empty.
    Manager()->QueueRef(pkStarter);
    Queue(Once("Other"));
    Manager()->Update(Step(0.1f));
    EXPECT_EQ(Joined(log), "start:Idle");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Manager()->GetQueueLength(), 0);
}

namespace {
// A control whose state is whatever the test says.
class NamedStateControl : public CVeskMenuControl {
public:
    using CVeskMenuControl::CVeskMenuControl;
    // Returns whatever the test last set, so the reference's chosen animation follows the test.
    VeskString GetCurrentStateName() const override { return m_kState; }
    void SetCurrentStateName(const char* pcState) { m_kState = pcState; }

private:
    VeskString m_kState;
};
}  // namespace

// The reference plays the animation named by the control's state when it runs. "FOCUSSED" matches
// Focussed regardless of case, at frame 30, or 1 s. A single-frame animation is posed twice at the
// same time. A null control gives no animation and no pose.
TEST(MenuAnimationControlRef, AControlReferencePlaysTheAnimationOfTheControlsState) {
    Log log;
    SgPointer<RecordingNode> spScene = new RecordingNode(&log);
    spScene->AddExtraData(new SgStringExtraData("[Animations]\nEnabled=0\nFocussed=30\n"));
    NamedStateControl kControl("Control", nullptr);
    kControl.SetNode(spScene, CVeskGameObject::VIZ_NONE);
    kControl.ReadAnimations(nullptr);
    CVeskMenuAnimationManager* pkManager = kControl.GetAnimationManager();

    kControl.SetCurrentStateName("FOCUSSED");
    pkManager->QueueRef(new CVeskMenuAnimationControlRef(&kControl, true, true, false));
    log.clear();
    pkManager->Update(Step(0.1f));
    EXPECT_EQ(Joined(log), "pose:1.000 pose:1.000");
    kControl.SetCurrentStateName("Enabled");
    pkManager->QueueRef(new CVeskMenuAnimationControlRef(&kControl, true, true, false));
    log.clear();
    pkManager->Update(Step(0.1f));
    EXPECT_EQ(Joined(log), "pose:0.000 pose:0.000");

    pkManager->QueueRef(new CVeskMenuAnimationControlRef(nullptr, true, true, false));
    log.clear();
    pkManager->Update(Step(0.1f));
    EXPECT_EQ(pkManager->GetRunningAnimation(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST(MenuAnimation, ParsedLinesTakeTheStartFrameForAMissingEndAndDurationsInHundredths) {
    struct Row {
        const char* pcLine;
        int32_t iStart;
        int32_t iEnd;
        float fDuration;
        float fSpeed;
    };
    // Durations are in hundredths of a second: 50 is 0.5 s. Speed is the range's natural time over
    // the duration: 30 frames take 1 s at 30 per second, so 0.5 s gives 2, and 15 frames over 1 s
    // give 0.5. Backward, equal or negative-duration ranges keep speed 1 and duration 0.
    const Row akRows[] = {
        {"Open=10,40,50", 10, 40, 0.5f, 2.0f}, {"Hold=7", 7, 7, 0.0f, 1.0f},      {"Back=40,10", 40, 10, 0.0f, 1.0f},
        {"Same=20,20,50", 20, 20, 0.5f, 1.0f}, {"Neg=0,30,-50", 0, 30, 0.0f, 1.0f}, {"Slow=0,15,100", 0, 15, 1.0f, 0.5f},
    };
    CVeskMenuNode kNode("Node", nullptr);
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcLine);
        kNode.GetAnimationManager()->ClearAnimations();
        CVeskMenuAnimation::Parse(&kNode, kRow.pcLine);
        ASSERT_EQ(kNode.GetAnimationCount(), 1);
        const CVeskMenuAnimation* pkAnimation = kNode.GetAnimationManager()->GetAnimation(0);
        EXPECT_EQ(pkAnimation->GetStartFrame(), kRow.iStart);
        EXPECT_EQ(pkAnimation->GetEndFrame(), kRow.iEnd);
        EXPECT_FLOAT_EQ(pkAnimation->GetDuration(), kRow.fDuration);
        EXPECT_FLOAT_EQ(pkAnimation->GetSpeed(), kRow.fSpeed);
        // The start time is the start frame times 0.033333335, the nearest float to 1/30.
        EXPECT_EQ(pkAnimation->GetStartTime(), static_cast<float>(kRow.iStart) * 0.033333335f);
        EXPECT_EQ(pkAnimation->IsForward(), kRow.iStart <= kRow.iEnd);
    }
}

TEST(MenuAnimation, AdvanceMovesThroughTheRangeAndWrapsOrRestsAtItsEnd) {
    struct Row {
        const char* pcName;
        int32_t iStart;
        int32_t iEnd;
        float fDuration;
        bool bLoop;
        bool bDouble;
        std::vector<float> kSteps;
        float fTime;  // after the last step
        bool bFinished;
    };
    // The end time of a 0-to-30 range, used to land exactly on the end.
    const float kEnd30 = 30.0f * CVeskMenuAnimation::kFrameTime;
    // 10 to 40 at speed 2: two 0.25 s steps move 1 s, from 1/3 to 4/3 s. Looping 0 to 30, 3.5 s
    // wraps by whole 1 s ranges to 0.5. Backward 30 to 0, 0.5 then 0.6 reaches -0.1, which rests
    // at 0, or with looping wraps to 0.9.
    const Row akRows[] = {
        {"10,40,50 plays 30 frames in 0.5 s", 10, 40, 0.5f, false, false, {0.25f, 0.25f}, 40.0f / 30.0f, false},
        {"10,40,50 then rests at its end", 10, 40, 0.5f, false, false, {0.25f, 0.25f, 0.01f}, 40.0f / 30.0f, true},
        {"double speed", 0, 30, 0.0f, false, true, {0.25f}, 0.5f, false},
        {"reaching the end exactly does not finish", 0, 30, 0.0f, false, false, {kEnd30}, kEnd30, false},
        {"passing the end finishes", 0, 30, 0.0f, false, false, {kEnd30, 0.001f}, kEnd30, true},
        {"equal frames without loop rest on the frame", 20, 20, 0.5f, false, false, {0.1f}, 20.0f / 30.0f, true},
        {"equal frames looping go back to the start", 20, 20, 0.0f, true, false, {0.1f, 0.1f}, 20.0f / 30.0f, true},
        {"a backward range counts down", 30, 0, 0.0f, false, false, {0.5f}, kEnd30 - 0.5f, false},
        {"a backward range ends below its end", 30, 0, 0.0f, false, false, {0.5f, 0.6f}, 0.0f, true},
        {"a backward range wraps up by whole ranges", 30, 0, 0.0f, true, false, {0.5f, 0.6f}, kEnd30 - 0.1f, true},
        {"an overshoot of more than one range wraps back by repeated ranges", 0, 30, 0.0f, true, false, {3.5f}, 0.5f,
         true},
        {"a far overshoot still lands in the range", 0, 30, 0.0f, true, false, {1000.25f}, 0.25f, true},
        {"a negative duration plays at 30 frames per second", 0, 30, -0.5f, false, false, {0.5f}, 0.5f, false},
        {"a negative duration still finishes", 0, 30, -0.5f, false, false, {0.5f, 0.6f}, kEnd30, true},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        const CVeskRCPtr<CVeskMenuAnimation> spAnimation =
            new CVeskMenuAnimation("A", kRow.iStart, kRow.iEnd, kRow.fDuration);
        // Reset puts the time at the range's start before the steps are applied.
        spAnimation->Reset();
        float fTime = 0.0f;
        for (float fStep : kRow.kSteps) fTime = spAnimation->Advance(Step(fStep), kRow.bLoop, kRow.bDouble);
        EXPECT_NEAR(fTime, kRow.fTime, 1e-4f);
        EXPECT_EQ(fTime, spAnimation->GetTime());
        EXPECT_EQ(spAnimation->IsFinished(), kRow.bFinished);
    }
}

// Lets the test write files into the game folder on disk.
class MenuGalleryAnimationTest : public IniDiskTest {};

// The gallery's buttons carry key tracks that slide them by a tenth of a unit per frame: a range
// played on them poses them where its frames say, through the scene file as the menus load it.
TEST_F(MenuGalleryAnimationTest, GalleryButtonsArePosedAtTheFramesTheirRangesPlay) {
    using namespace PelvorMenuData;
    const MenuSceneDesc kDesc = GallerySceneDesc();
    // The external INI named by the gallery's description is written under data/MenuIni before the
    // scene is read through the scene file.
    Put(game + "/data/MenuIni/" + kGalleryIniFile, ExternalNodeFileText(kDesc, kGalleryIniFile));
    SgPointer<SgNode> spRoot = ThroughSceneFile(BuildMenuScene(kDesc));
    ASSERT_TRUE(spRoot);
    CVeskMenuNodeType kType("ControlButton");
    for (const char* pcButton : {"BtnGallery", kGalleryIniControl}) {
        SCOPED_TRACE(pcButton);
        SgAVObject* pkButton = spRoot->GetObjectByName(pcButton);
        ASSERT_NE(pkButton, nullptr);
        const float fX = pkButton->GetTranslate().x;
        CVeskMenuControl kControl(pcButton, &kType);
        kControl.SetNode(pkButton, CVeskGameObject::VIZ_NONE);
        kControl.ReadAnimations(nullptr);
        ASSERT_NE(kControl.GetAnimationManager()->FindAnimation("Enabled_TO_Focussed"), nullptr);
        CVeskMenuAnimationManager* pkManager = kControl.GetAnimationManager();
        // The transition runs first and the looping Focussed state waits behind it.
        pkManager->QueueRef(new CVeskMenuAnimationNameRef("Enabled_TO_Focussed", false, false, false));
        pkManager->QueueRef(new CVeskMenuAnimationNameRef("Focussed", true, true, false));
        // Frames 20 to 30 in 0.2 s: half way after the first 0.1 s, at the end after the second.
        const float afFrames[] = {25.0f, 30.0f, 30.0f};
        // After 0.1 s the transition is half way, at frame 25; after 0.2 s it reaches frame 30;
        // the third update holds Focussed at frame 30.
        for (float fFrame : afFrames) {
            pkManager->Update(Step(0.1f));
            EXPECT_NEAR(pkButton->GetTranslate().x, fX + kGalleryTrackSlide * fFrame, 1e-3f) << fFrame;
        }
        EXPECT_STREQ(static_cast<CVeskMenuAnimationNameRef*>(pkManager->GetRunningRef())->GetName().GetText(),
                     "Focussed");
    }
    // Only one external INI is held by the type after both buttons have read their animations.
    EXPECT_EQ(kType.GetExternalIniCount(), 1);
}

}  // namespace CVeskMenuAnimationTestFile
