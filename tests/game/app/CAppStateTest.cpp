/*
 * Tests the state tree: a state, its child state, its action handler, and the application state
 * that steps through numbered phases. The logging states and handler append "<name> <operation>"
 * entries to one shared log, so each test can compare the exact order in which a parent, its child
 * and its handler are reached. A parameterised table runs one update of a phase application for
 * each phase, finished flag and result, and checks which phase it moves to. The last tests cover
 * the null state, the base phase factories, and a state that wraps a game state and finishes with
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CAppActionHandler.h"
#include "game/app/CAppStateApplication.h"
#include "game/app/CAppStateNull.h"
#include "game/app/CAppStateWrappingGameState.h"
#include "game/app/CAppWrappingStateActionHandler.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

// The shared log is cleared by the fixture before and after each test. Tests also clear it
// mid-way, so Enter entries from set-up do not show in the comparisons.
std::vector<std::string> g_kLog;

// A state that logs every operation it gets as "<name> <operation>".
class LoggingState : public CAppState {
public:
    // iNumber is passed to the base state. bFinishInEnter makes the state mark itself finished
    // during Enter, which the first test uses to check that SetChildState still leaves the child
    // unfinished.
    LoggingState(const char* pcName, int iNumber = 0, bool bFinishInEnter = false)
        : CAppState(pcName, iNumber), m_bFinishInEnter(bFinishInEnter) {}
    void Enter() override {
        Log("Enter");
        if (m_bFinishInEnter) SetFinished(true);
    }
    void Leave() override { Log("Leave"); }
    // Each override logs before calling the base, so the state's own entry comes ahead of anything
    // the base passes on (for example "parent Update" before "child Update").
    void Update() override {
        Log("Update");
        CAppState::Update();
    }
    void Render(int iPass) override {
        Log("Render" + std::to_string(iPass));
        CAppState::Render(iPass);
    }
    void ProcessInput() override {
        Log("ProcessInput");
        CAppState::ProcessInput();
    }
    void PostUpdate() override {
        Log("PostUpdate");
        CAppState::PostUpdate();
    }

private:
    // Each entry is the state's name text, a space, then the operation, so "child" plus "Render1"
    // gives "child Render1".
    void Log(const std::string& kWhat) { g_kLog.push_back(std::string(GetName().GetText()) + " " + kWhat); }
    bool m_bFinishInEnter;
};

// Logs each call and calls no base, so only the order of handler calls shows in the log.
class LoggingHandler : public CAppActionHandler {
public:
    void Activate() override { g_kLog.push_back("handler Activate"); }
    void Deactivate() override { g_kLog.push_back("handler Deactivate"); }
    void ProcessInput() override { g_kLog.push_back("handler ProcessInput"); }
    void PostUpdate() override { g_kLog.push_back("handler PostUpdate"); }
};

// Phases are logging states numbered with the phase.
class PhaseApplication : public CAppStateApplication {
public:
    // Each factory builds a state named after its phase and numbered with the value passed in. The
    // table test reads the child's number to learn which phase it landed in.
    PhaseApplication() : CAppStateApplication("App", 0) {}
    CVeskRCPtr<CAppState> CreatePhase0(int i) override { return new LoggingState("phase0", i); }
    CVeskRCPtr<CAppState> CreatePhase1(int i) override { return new LoggingState("phase1", i); }
    CVeskRCPtr<CAppState> CreatePhase2(int i) override { return new LoggingState("phase2", i); }
    CVeskRCPtr<CAppState> CreatePhase3(int i) override { return new LoggingState("phase3", i); }
    CVeskRCPtr<CAppState> CreatePhase4(int i) override { return new LoggingState("phase4", i); }
};

class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override { g_kLog.clear(); }
    void TearDown() override { g_kLog.clear(); }
};

// The child marks itself finished inside Enter, yet after SetChildState it is unfinished and still
// gets Update right after its parent.
TEST_F(AppStateTest, AChildThatFinishesInEnterIsRunningAfterSetChildState) {
    CVeskRCPtr<CAppState> spParent = new LoggingState("parent");
    spParent->Start();
    spParent->SetChildState(new LoggingState("child", 1, true));
    ASSERT_NE(spParent->GetChildState(), nullptr);
    EXPECT_FALSE(spParent->GetChildState()->IsFinished());
    // Clears the Enter entries from Start and SetChildState so only the update's calls are
    // compared.
    g_kLog.clear();
    spParent->UpdateUnlessFinished();
    EXPECT_EQ(g_kLog, (std::vector<std::string>{"parent Update", "child Update"}));
}

TEST_F(AppStateTest, SetChildStateNullLeavesEveryChildDeepestFirstAndOnce) {
    CVeskRCPtr<CAppState> spParent = new LoggingState("parent");
    spParent->Start();
    // The child is held here so its own child and finished flag can still be read after the parent
    // drops it.
    CVeskRCPtr<CAppState> spChild = new LoggingState("child");
    spParent->SetChildState(spChild.Get());
    spChild->SetChildState(new LoggingState("grandchild"));
    g_kLog.clear();
    spParent->SetChildState(nullptr);
    EXPECT_EQ(g_kLog, (std::vector<std::string>{"grandchild Leave", "child Leave"}));
    EXPECT_EQ(spParent->GetChildState(), nullptr);
    EXPECT_EQ(spChild->GetChildState(), nullptr);
    EXPECT_TRUE(spChild->IsFinished());
}

// Start creates phase 0, and Stop must produce exactly one Leave for it, not one from the stop and
// another from the application's own Leave.
TEST_F(AppStateTest, StoppingAnApplicationStateLeavesItsPhaseOnce) {
    CVeskRCPtr<PhaseApplication> spApp = new PhaseApplication;
    spApp->Start();
    g_kLog.clear();
    spApp->Stop();
    // The application's own Leave drops the phase it has already stopped.
    EXPECT_EQ(g_kLog, (std::vector<std::string>{"phase0 Leave"}));
    EXPECT_TRUE(spApp->IsFinished());
    EXPECT_EQ(spApp->GetChildState(), nullptr);
}

// The handler's ProcessInput and PostUpdate come right after the parent's own. The finished child
// receives no call in any of the four passes.
TEST_F(AppStateTest, AFinishedChildGetsNothingWhileTheParentsHandlerRuns) {
    CVeskRCPtr<CAppState> spParent = new LoggingState("parent");
    spParent->Start();
    spParent->SetActionHandler(new LoggingHandler);
    spParent->SetChildState(new LoggingState("child"));
    spParent->GetChildState()->SetFinished(true);
    g_kLog.clear();
    spParent->ProcessInputUnlessFinished();
    spParent->UpdateUnlessFinished();
    spParent->PostUpdateUnlessFinished();
    spParent->RenderUnlessFinished(1);
    EXPECT_EQ(g_kLog, (std::vector<std::string>{"parent ProcessInput", "handler ProcessInput", "parent Update",
                                                "parent PostUpdate", "handler PostUpdate", "parent Render1"}));
    // A finished parent passes nothing on at all.
    spParent->SetFinished(true);
    g_kLog.clear();
    spParent->ProcessInputUnlessFinished();
    spParent->UpdateUnlessFinished();
    EXPECT_TRUE(g_kLog.empty());
    spParent->SetActionHandler(nullptr);
}

// Setting the handler it already has does not skip the change: it is deactivated and activated
// again. After the null set, a ref count of 1 means the state keeps no reference to it.
TEST_F(AppStateTest, SettingTheSameHandlerAgainDeactivatesAndActivatesIt) {
    CVeskRCPtr<CAppState> spState = new LoggingState("state");
    CVeskRCPtr<CAppActionHandler> spHandler = new LoggingHandler;
    spState->SetActionHandler(spHandler.Get());
    spState->SetActionHandler(spHandler.Get());
    spState->SetActionHandler(nullptr);
    EXPECT_EQ(g_kLog, (std::vector<std::string>{"handler Activate", "handler Deactivate", "handler Activate",
                                                "handler Deactivate"}));
    EXPECT_EQ(spHandler->GetRefCount(), 1);
}

TEST_F(AppStateTest, TheNullStateIsFinishedFromTheStartAndStaysSo) {
    // The two arguments become the number (4) and the result (1), as the checks below read back.
    CVeskRCPtr<CAppState> spNull = new CAppStateNull(4, 1);
    EXPECT_STREQ(spNull->GetName().GetText(), "NULL State");
    EXPECT_EQ(spNull->GetNumber(), 4);
    EXPECT_EQ(spNull->GetResult(), 1);
    spNull->Start();
    // Clearing the flag after Start has no effect; the null state still reports finished.
    spNull->SetFinished(false);
    EXPECT_TRUE(spNull->IsFinished());
}

// Each row puts the application into a phase whose state has the finished flag and result given,
// runs one update and reads where it went: the phase of the new child, -1 when the application
// finished itself, or the same phase with the same child when nothing happened.
struct PhaseRow {
    // Phase passed to GoToPhase before the update.
    int iPhase;
    bool bFinished;
    int iResult;
    int iNext;  // -1: the application finished
    // True when the update keeps the very same child object, meaning no new phase was built.
    bool bSameChild;
};

// Joins the log-clearing fixture with the row parameter.
class PhaseTableTest : public AppStateTest, public ::testing::WithParamInterface<PhaseRow> {};

TEST_P(PhaseTableTest, OneUpdateMovesByThePhaseTable) {
    const PhaseRow& kRow = GetParam();
    CVeskRCPtr<PhaseApplication> spApp = new PhaseApplication;
    spApp->Start();
    spApp->GoToPhase(kRow.iPhase);
    CAppState* pkPhase = spApp->GetChildState();
    ASSERT_NE(pkPhase, nullptr);
    pkPhase->SetFinished(kRow.bFinished);
    pkPhase->SetResult(kRow.iResult);
    // Holding a reference keeps the old phase alive, so a new child cannot reuse its address and
    // make the == check below pass by accident.
    const CVeskRCPtr<CAppState> spKept = pkPhase;
    spApp->Update();
    if (kRow.iNext < 0) {
        EXPECT_TRUE(spApp->IsFinished());
        return;
    }
    EXPECT_FALSE(spApp->IsFinished());
    ASSERT_NE(spApp->GetChildState(), nullptr);
    EXPECT_EQ(spApp->GetChildState()->GetNumber(), kRow.iNext);
    EXPECT_EQ(spApp->GetChildState() == spKept.Get(), kRow.bSameChild);
    // A new phase starts at once, unfinished.
    if (!kRow.bSameChild) {
        EXPECT_FALSE(spApp->GetChildState()->IsFinished());
    }
}

// Example rows: phase 0 finished with result 0 moves to phase 1, and with result 3 finishes the
// application. Phase 2 finished with result 5 moves to 3. Phase 4 finished ends the application,
// and unfinished it stays as it is.
INSTANTIATE_TEST_SUITE_P(
    AppStateApplication, PhaseTableTest,
    ::testing::Values(PhaseRow{0, true, 0, 1, false}, PhaseRow{0, true, 3, -1, false}, PhaseRow{0, false, 0, 0, true},
                      PhaseRow{1, true, 0, 4, false}, PhaseRow{1, true, 1, 2, false},
                      // Result 2 keeps the finished initialize state; nothing further happens.
                      PhaseRow{1, true, 2, 1, true}, PhaseRow{1, false, 1, 1, true}, PhaseRow{2, true, 5, 3, false},
                      PhaseRow{2, false, 0, 2, true},
                      // Phase 3 acts on its result alone.
                      PhaseRow{3, false, 0, 4, false}, PhaseRow{3, false, 1, 2, false}, PhaseRow{3, true, 2, 1, false},
                      PhaseRow{3, true, 3, 3, true}, PhaseRow{4, true, 0, -1, false}, PhaseRow{4, false, 0, 4, true}));

// With the base factories, Start already sets a NULL State as phase 0's child. GoToPhase with 5 or
// -1 leaves that child in place.
TEST_F(AppStateTest, TheBaseFactoriesRunThroughToTheEndAndUnknownPhasesDoNothing) {
    CVeskRCPtr<CAppStateApplication> spApp = new CAppStateApplication("App", 0);
    spApp->Start();
    ASSERT_NE(spApp->GetChildState(), nullptr);
    EXPECT_STREQ(spApp->GetChildState()->GetName().GetText(), "NULL State");
    CAppState* pkBefore = spApp->GetChildState();
    spApp->GoToPhase(5);
    spApp->GoToPhase(-1);
    EXPECT_EQ(spApp->GetChildState(), pkBefore);
    // Phase 0 gives 1, phase 1 (result 0) gives 4, and the empty phase 4 finishes the application
    // at its next update.
    const int aiExpected[] = {1, 4};
    // Each pass runs one update and checks the number of the child it leads to. Null states are
    // finished from the start, so no SetFinished call is needed between steps.
    for (int iExpected : aiExpected) {
        spApp->UpdateUnlessFinished();
        ASSERT_NE(spApp->GetChildState(), nullptr);
        EXPECT_EQ(spApp->GetChildState()->GetNumber(), iExpected);
        EXPECT_FALSE(spApp->IsFinished());
    }
    spApp->UpdateUnlessFinished();
    EXPECT_TRUE(spApp->IsFinished());
}

// Records the frame time and the render pass it last got, and marks itself finished on its second
// update.
class CountingGameState : public CVeskGameState {
public:
    CountingGameState() : CVeskGameState(0, nullptr) {}
    void Update(const CVeskGameFrameInfo& kInfo) override {
        ++m_iUpdates;
        m_fLastTime = kInfo.m_fTime;
        if (m_iUpdates == 2) SetFinished(true);
    }
    void Render(const CVeskGameFrameInfo&, int iPass) override { m_iLastPass = iPass; }
    int m_iUpdates = 0;
    int m_iLastPass = -1;
    float m_fLastTime = -1.0f;
};

// The wrapper takes its name and number, builds a handler at Start that holds the game state, and
// forwards render and update. It finishes when the game state does, and Stop removes the handler.
TEST_F(AppStateTest, TheWrappingStateRunsItsGameStateAndFinishesWithIt) {
    CVeskRCPtr<CountingGameState> spGame = new CountingGameState;
    CVeskRCPtr<CAppStateWrappingGameState> spState = new CAppStateWrappingGameState(spGame.Get(), 3);
    EXPECT_STREQ(spState->GetName().GetText(), "AppStateWrappingVeskGameState");
    EXPECT_EQ(spState->GetNumber(), 3);
    spState->Start();
    auto* pkHandler = dynamic_cast<CAppWrappingStateActionHandler*>(spState->GetActionHandler());
    ASSERT_NE(pkHandler, nullptr);
    EXPECT_EQ(pkHandler->GetGameState(), spGame.Get());
    spState->RenderUnlessFinished(1);
    EXPECT_EQ(spGame->m_iLastPass, 1);
    spState->UpdateUnlessFinished();
    EXPECT_FALSE(spState->IsFinished());
    // The frame info given on the first update carries time 0.
    EXPECT_EQ(spGame->m_fLastTime, 0.0f);
    spState->UpdateUnlessFinished();
    EXPECT_TRUE(spState->IsFinished());
    spState->Stop();
    EXPECT_EQ(spState->GetActionHandler(), nullptr);
    // After the wrapper is released, a ref count of 1 shows that neither it nor its handler still
    // holds the game state.
    spState.Release();
    EXPECT_EQ(spGame->GetRefCount(), 1);
}

}  // namespace
