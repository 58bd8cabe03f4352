/*
 * Tests for the menu cursor, which is loaded from the kit's cursor scene into the mouse level that
 * the menu level owns. SetUp writes the scene file, and LoadCursor parses it, hands it to the
 * mouse level and creates its objects at once. TimeRecorder controllers attached to the cursor's
 * axis nodes capture the times the cursor drives them with, and QueuedNames reads the animation
 * queue as comparable values. StartInput must run before LoadCursor so the scripted mouse position
 * is in the input manager when the cursor first updates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"
#include "input/CVeskMouseDevice.h"
#include "menu/CVeskMenuMouse.h"
#include "menu/CVeskMenuMouseLevel.h"
#include "menu/animation/CVeskMenuAnimationNameRef.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/menu/MenuWindowFixture.h"
#include "tests/shell/FontTestSupport.h"
#include "tools/menudata/PelvorMenuFiles.h"
#include "tools/menudata/PelvorMenuGallery.h"

namespace CVeskMenuMouseTestFile {

using namespace MenuTest;

namespace {

// A time controller that keeps every time passed to Update. It accepts any target, so it can hang
// on a plain axis node.
class TimeRecorder : public SgTimeController {
public:
    void Update(float fTime) override { m_kTimes.push_back(fTime); }
    bool IsTargetTypeValid() const override { return true; }
    std::vector<float> m_kTimes;
};

// The controller is attached through SetTarget; callers hold the returned pointer in an SgPointer
// to read its times.
TimeRecorder* RecordTimes(SgNode* pkNode) {
    auto* pkRecorder = new TimeRecorder;
    pkRecorder->SetTarget(pkNode);
    return pkRecorder;
}

// The defaulted equality lets whole vectors be compared in EXPECT_EQ, and the stream operator
// below prints them on failure.
struct QueuedName {
    std::string m_kName;
    bool m_bLoop;
    bool m_bInterruptible;
    bool m_bHurry;
    bool operator==(const QueuedName&) const = default;
};

std::ostream& operator<<(std::ostream& kOut, const QueuedName& kName) {
    return kOut << kName.m_kName << (kName.m_bLoop ? " loop" : "") << (kName.m_bInterruptible ? " interruptible" : "")
                << (kName.m_bHurry ? " hurry" : "");
}

// The named references queued on the manager from index iFirst on.
std::vector<QueuedName> QueuedNames(CVeskMenuAnimationManager* pkManager, int iFirst = 0) {
    std::vector<QueuedName> kNames;
    // A null manager gives an empty vector, and queued references that are not name references are
    // skipped, so indices in the result need not match queue indices.
    for (int i = iFirst; pkManager && i < pkManager->GetQueueLength(); ++i) {
        auto* pkRef = dynamic_cast<CVeskMenuAnimationNameRef*>(pkManager->GetQueuedRef(i));
        if (pkRef)
            kNames.push_back(
                {pkRef->GetName().GetText(), pkRef->IsLooping(), pkRef->IsInterruptible(), pkRef->IsHurrying()});
    }
    return kNames;
}

// The kit's cursor scene written into a fresh game folder, loaded into the mouse level of a menu
// level inside an application whose input reads the scripted devices.
class MenuMouseTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // The scene is written to the game folder before the kit begins; if writing fails, the
        // assertion stops SetUp and the test does not run.
        ASSERT_TRUE(PelvorMenuData::WriteMenuFile(roots->Game(), kCursorPath,
                                                  PelvorMenuData::MenuSceneBytes(PelvorMenuData::CursorSceneDesc())));
        kit.Begin();
    }
    void TearDown() override {
        kit.End();
        FontTest::TearDown();
    }

    CVeskGameFrameInfo Frame(CVeskGameLevel* pkLevel) const {
        // Each frame is a 50 ms step with the application and the given level filled in.
        CVeskGameFrameInfo kInfo = Step(0.05f);
        kInfo.m_pkApplication = app;
        kInfo.m_pkLevel = pkLevel;
        return kInfo;
    }
    // Gives null if the scene created no cursor; any creation message fails the test but still
    // returns.
    CVeskMenuMouse* LoadCursor() {
        CVeskMenuMouseLevel* pkMouse = kit.spLevel->GetMouseLevel();
        CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
        VeskString kError;
        EXPECT_TRUE(spScene->Load(kCursorPath.c_str(), kError, false)) << kError.GetText();
        pkMouse->SetScene(spScene.Get());
        CVeskGameLevelStateCreateObjects kCreate(pkMouse);
        kCreate.CreateAllNow(Frame(pkMouse));
        EXPECT_EQ(kCreate.GetMessageCount(), 0);
        return pkMouse->GetCursor();
    }
    // The input manager over the scripted devices; a mouse moved by these counts reads them as
    // thousandths of its half range.
    void StartInput(int iMice, int iDX, int iDY) {
        input.SetMice(iMice);
        CVeskInputManager* pkInput = app->GetInputManager();
        pkInput->Initialize(nullptr, reinterpret_cast<HWND>(0x20));
        if (auto* pkMouse = static_cast<CVeskMouseDevice*>(pkInput->GetDevice(VeskInputMouse, 0))) {
            pkMouse->SetSensitivity(0.0f);
            // The counts are halved in integers: 500 thousandths moves 250, and -1000 moves -500.
            input.MoveMouse(iDX * 500 / 1000, iDY * 500 / 1000);
        }
        // One update applies the scripted move, so the position is read before any cursor exists.
        pkInput->Update(0.01f);
    }

    const std::string kCursorPath = std::string(PelvorMenuData::kMenuFolder) + PelvorMenuData::kCursorFile;
    MenuWindowKit kit;
};

}  // namespace

// The MOUSE type is registered in the mouse level before any scene is loaded. Removing the cursor
// object clears the level's cursor pointer.
TEST_F(MenuMouseTest, TheKitsCursorIsMadeInTheMouseLevelWithItsNodesCamerasAndDefaultLoop) {
    CVeskMenuMouseLevel* pkMouse = kit.spLevel->GetMouseLevel();
    EXPECT_NE(pkMouse->FindObjectType(VeskString("MOUSE")), nullptr);
    CVeskMenuMouse* pkCursor = LoadCursor();
    ASSERT_NE(pkCursor, nullptr);
    EXPECT_STREQ(pkCursor->GetName().GetText(), "Mouse");
    EXPECT_EQ(pkCursor->GetLevel(), pkMouse);
    EXPECT_TRUE(pkCursor->IsRenderable());
    EXPECT_STREQ(pkCursor->GetCursorName().GetText(), "Default");
    ASSERT_NE(pkCursor->GetCursorNode(), nullptr);
    EXPECT_STREQ(pkCursor->GetCursorNode()->GetName(), "CursorNode");
    EXPECT_EQ(pkCursor->GetAnimationManager()->GetSceneNode(), pkCursor->GetCursorNode());
    ASSERT_NE(pkCursor->GetXAxisNode(), nullptr);
    ASSERT_NE(pkCursor->GetYAxisNode(), nullptr);
    EXPECT_STREQ(pkCursor->GetXAxisNode()->GetName(), "XAxis");
    EXPECT_STREQ(pkCursor->GetYAxisNode()->GetName(), "YAxis");
    EXPECT_EQ(pkCursor->GetCameras().GetCount(), 1);
    // "Cursor" sets the cursor from none, then creation queues the resting loop once more.
    const std::vector<QueuedName> kExpected = {
        {"_TO_Default", false, false, true}, {"Default", true, true, false}, {"Default", true, true, false}};
    EXPECT_EQ(QueuedNames(pkCursor->GetAnimationManager()), kExpected);

    CVeskObjectRef kHandle(pkCursor);
    pkMouse->RemoveObjectNow(kHandle);
    EXPECT_EQ(pkMouse->GetCursor(), nullptr);
}

// Each case restarts the kit to get a fresh cursor and skips the queue entries left by creation.
// Held pressed, both sides of the transition and the resting loop take the "_Pressed" suffix.
TEST_F(MenuMouseTest, SetCursorQueuesTheTransitionThenTheRestingLoopEachPressedWhenHeld) {
    struct Case {
        bool m_bPressed;
        std::vector<QueuedName> m_kQueued;
    };
    for (const Case& kCase : {Case{false, {{"Default_TO_Busy", false, false, true}, {"Busy", true, true, false}}},
                              Case{true,
                                   {{"Default_Pressed_TO_Busy_Pressed", false, false, true},
                                    {"Busy_Pressed", true, true, false}}}}) {
        SCOPED_TRACE(kCase.m_bPressed);
        kit.End();
        kit.Begin();
        CVeskMenuMouse* pkCursor = LoadCursor();
        ASSERT_NE(pkCursor, nullptr);
        CVeskMenuAnimationManager* pkManager = pkCursor->GetAnimationManager();
        const int iBefore = pkManager->GetQueueLength();
        pkCursor->SetPressed(kCase.m_bPressed);
        pkCursor->SetCursor("Busy");
        EXPECT_EQ(QueuedNames(pkManager, iBefore), kCase.m_kQueued);
        EXPECT_STREQ(pkCursor->GetCursorName().GetText(), "Busy");
    }
}

// The axis nodes take the mouse position as times: x at (x + 1) / 60 s, y at (1 - y) / 60 s.
TEST_F(MenuMouseTest, TheAxisNodesRestAtOneSixtiethWithoutAMouseAndFollowAScriptedOne) {
    struct Case {
        const char* m_pcName;
        int m_iMice;
        int m_iX, m_iY;  // thousandths of the half range, y down
        float m_fXTime, m_fYTime;
    };
    for (const Case& kCase : {Case{"no input manager", -1, 0, 0, 1.0f / 60.0f, 1.0f / 60.0f},
                              Case{"no mouse", 0, 500, 500, 1.0f / 60.0f, 1.0f / 60.0f},
                              Case{"at (0.5, -0.5)", 1, 500, 500, 0.025f, 0.025f},
                              Case{"top left", 1, -1000, -1000, 0.0f, 0.0f}}) {
        SCOPED_TRACE(kCase.m_pcName);
        if (kCase.m_iMice >= 0) StartInput(kCase.m_iMice, kCase.m_iX, kCase.m_iY);
        CVeskMenuMouse* pkCursor = LoadCursor();
        ASSERT_NE(pkCursor, nullptr);
        SgPointer<TimeRecorder> spX = RecordTimes(pkCursor->GetXAxisNode());
        SgPointer<TimeRecorder> spY = RecordTimes(pkCursor->GetYAxisNode());
        pkCursor->Update(Frame(kit.spLevel->GetMouseLevel()));
        // The y axis hangs below the x axis, so it sees the x time first.
        ASSERT_FALSE(spX->m_kTimes.empty());
        ASSERT_FALSE(spY->m_kTimes.empty());
        EXPECT_NEAR(spX->m_kTimes.back(), kCase.m_fXTime, 1e-6f);
        EXPECT_NEAR(spY->m_kTimes.back(), kCase.m_fYTime, 1e-6f);
        app->GetInputManager()->Reset();
        kit.End();
        kit.Begin();
    }
}

// The window's camera comes from one attached to the kit root. Both renderers write to one shared
// log, so the order of their frames can be compared.
TEST_F(MenuMouseTest, TheCursorDrawsInPassZeroBeforeTheWindowsAndStandsStillUntilItsLevelStarts) {
    CVeskMenuMouse* pkCursor = LoadCursor();
    ASSERT_NE(pkCursor, nullptr);
    CVeskMenuWindow* pkWindow = kit.MakeWindow("Visible=1\n");
    ASSERT_NE(pkWindow, nullptr);
    kit.spRoot->AttachChild(new SgCamera);
    pkWindow->CollectCameras(kit.spRoot);

    std::vector<std::string> kLog;
    SgPointer<RecordingRenderer> spCursorRenderer = new RecordingRenderer;
    SgPointer<RecordingRenderer> spWindowRenderer = new RecordingRenderer;
    spCursorRenderer->SetSharedLog(&kLog, "cursor");
    spWindowRenderer->SetSharedLog(&kLog, "window");
    ASSERT_EQ(pkCursor->GetCameras().GetCount(), 1);
    ASSERT_EQ(pkWindow->GetCameras().GetCount(), 1);
    pkCursor->GetCameras().GetAt(0)->GetCamera()->SetRenderer(spCursorRenderer);
    pkWindow->GetCameras().GetAt(0)->GetCamera()->SetRenderer(spWindowRenderer);
    SgPointer<TimeRecorder> spX = RecordTimes(pkCursor->GetXAxisNode());
    auto FramesBegun = [&](const std::string& kWho) {
        return std::count(kLog.begin(), kLog.end(), kWho + ": BeginFrame()");
    };

    // Not started: the menu level neither updates its mouse level nor, so, draws the cursor.
    for (int i = 0; i < 3; ++i) {
        kit.spLevel->Update(Frame(kit.spLevel.Get()));
        kit.spLevel->Render(Frame(kit.spLevel.Get()), 0);
        kit.spLevel->Render(Frame(kit.spLevel.Get()), 1);
    }
    EXPECT_TRUE(spX->m_kTimes.empty());
    EXPECT_EQ(FramesBegun("cursor"), 0);
    // The window began three frames over six Render calls, once for each pass 0, while the
    // unstarted mouse level drew nothing.
    EXPECT_EQ(FramesBegun("window"), 3);

    CVeskMenuMouseLevel* pkMouse = kit.spLevel->GetMouseLevel();
    pkMouse->InitializeTypes(Frame(pkMouse));
    kit.spLevel->Update(Frame(kit.spLevel.Get()));
    EXPECT_TRUE(spX->m_kTimes.empty()) << "started, but its objects are not created";
    // Only after FinishObjectCreation does the menu level's Update reach the cursor, and with no
    // input the x axis rests at 1/60 s.
    pkMouse->FinishObjectCreation(Frame(pkMouse));
    kLog.clear();
    kit.spLevel->Update(Frame(kit.spLevel.Get()));
    ASSERT_FALSE(spX->m_kTimes.empty());
    EXPECT_NEAR(spX->m_kTimes.back(), 1.0f / 60.0f, 1e-6f);
    kit.spLevel->Render(Frame(kit.spLevel.Get()), 0);
    ASSERT_EQ(FramesBegun("cursor"), 1);
    ASSERT_EQ(FramesBegun("window"), 1);
    // In pass 0 the cursor's frame ends before the window's frame begins.
    EXPECT_LT(std::find(kLog.begin(), kLog.end(), "cursor: EndFrame()") - kLog.begin(),
              std::find(kLog.begin(), kLog.end(), "window: BeginFrame()") - kLog.begin());
    kLog.clear();
    kit.spLevel->Render(Frame(kit.spLevel.Get()), 1);
    EXPECT_EQ(FramesBegun("cursor"), 0) << "pass 1 draws nothing";
    // The cameras outlive the log.
    spCursorRenderer->SetSharedLog(nullptr, "");
    spWindowRenderer->SetSharedLog(nullptr, "");
}

}  // namespace CVeskMenuMouseTestFile
