/*
 * Tests how CVeskGameState dispatches input over a chain of states. The fixture builds root, A and
 * B, each an AskedState that logs every question it gets and answers with m_bHandles. Each
 * Dispatch call may start at any state of the chain, but asking always begins at the root and goes
 * down through current children. It stops at the first state that handles the event. A state whose
 * blocking flags cover that input is still asked, but no state below it is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameState.h"

namespace {

using AskLog = std::vector<std::string>;

// Answers what it is told to and logs every question.
class AskedState : public CVeskGameState {
public:
    // Passes 0 as the state number. A state built with a parent becomes that parent's current
    // child, and the log is held by reference.
    AskedState(const char* pcName, CVeskGameState* pkParent, AskLog& kLog)
        : CVeskGameState(0, pkParent), m_pcName(pcName), m_kLog(kLog) {}

    bool OnKeyDown(CVeskInputDevice*, CVeskIOProperty*, const CVeskGameFrameInfo&) override { return Ask("key"); }
    bool OnMouseButtonDown(CVeskInputDevice*, CVeskIOProperty*, const CVeskGameFrameInfo&) override {
        return Ask("mouse");
    }
    bool OnJoystickButtonUp(CVeskInputDevice*, int, CVeskIOProperty*, const CVeskGameFrameInfo&) override {
        return Ask("joystick");
    }
    bool OnActionStart(CVeskBindedAction*, const CVeskGameFrameInfo&) override { return Ask("action"); }

    // Every overridden handler returns this value; true ends the dispatch at this state.
    bool m_bHandles = false;

private:
    bool Ask(const char* pcKind) {
        m_kLog.push_back(std::string(m_pcName) + ":" + pcKind);
        return m_bHandles;
    }
    const char* m_pcName;
    AskLog& m_kLog;
};

class CVeskGameStateTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Parents and children hold each other: the chain is ended from the top.
        m_spA->SetCurrentChild(nullptr);
        m_spRoot->SetCurrentChild(nullptr);
    }

    AskLog m_kLog;
    CVeskGameFrameInfo m_kTime;
    // Members are built in declaration order, so each state's parent already exists when the state
    // is made.
    CVeskRCPtr<AskedState> m_spRoot = new AskedState("root", nullptr, m_kLog);
    CVeskRCPtr<AskedState> m_spA = new AskedState("A", m_spRoot.Get(), m_kLog);
    CVeskRCPtr<AskedState> m_spB = new AskedState("B", m_spA.Get(), m_kLog);
};

}  // namespace

TEST_F(CVeskGameStateTest, TheRootIsAskedFirstWhereverTheEventStarts) {
    EXPECT_EQ(m_spRoot->GetCurrentChild(), m_spA.Get());
    EXPECT_EQ(m_spB->GetParent(), m_spA.Get());
    // Starting from B still asks the root first; nobody handles the key, so the result is false.
    EXPECT_FALSE(CVeskGameState::DispatchKeyDown(m_spB.Get(), nullptr, nullptr, m_kTime));
    EXPECT_EQ(m_kLog, (AskLog{"root:key", "A:key", "B:key"}));

    m_kLog.clear();
    m_spA->m_bHandles = true;
    EXPECT_TRUE(CVeskGameState::DispatchKeyDown(m_spRoot.Get(), nullptr, nullptr, m_kTime));
    // A handles the key, so B is never asked.
    EXPECT_EQ(m_kLog, (AskLog{"root:key", "A:key"}));
}

TEST_F(CVeskGameStateTest, AKeyboardBlockStopsKeysButNotTheMouseNorActions) {
    m_spA->SetBlockingFlags(CVeskGameState::BLOCK_KEYBOARD);
    EXPECT_FALSE(CVeskGameState::DispatchKeyDown(m_spB.Get(), nullptr, nullptr, m_kTime));
    EXPECT_FALSE(CVeskGameState::DispatchMouseButtonDown(m_spB.Get(), nullptr, nullptr, m_kTime));
    // The keyboard block stops keys below A but lets mouse and joystick events reach B.
    EXPECT_FALSE(CVeskGameState::DispatchJoystickButtonUp(m_spB.Get(), nullptr, 1, nullptr, m_kTime));
    m_spA->SetBlockingFlags(0x7);
    m_spB->m_bHandles = true;
    // Even with mask 0x7 set on A, the action reaches B, which handles it.
    EXPECT_TRUE(CVeskGameState::DispatchActionStart(m_spB.Get(), nullptr, m_kTime));
    EXPECT_EQ(m_kLog, (AskLog{"root:key", "A:key", "root:mouse", "A:mouse", "B:mouse", "root:joystick", "A:joystick",
                              "B:joystick", "root:action", "A:action", "B:action"}));
}

TEST_F(CVeskGameStateTest, ALoneStateIsAskedAlone) {
    CVeskRCPtr<AskedState> spLone = new AskedState("lone", nullptr, m_kLog);
    EXPECT_FALSE(CVeskGameState::DispatchKeyDown(spLone.Get(), nullptr, nullptr, m_kTime));
    // AskedState does not override OnKeyUp, so KeyUp logs nothing and gives false.
    EXPECT_FALSE(CVeskGameState::DispatchKeyUp(spLone.Get(), nullptr, nullptr, m_kTime));
    EXPECT_EQ(m_kLog, (AskLog{"lone:key"}));
    EXPECT_FALSE(CVeskGameState::DispatchKeyDown(nullptr, nullptr, nullptr, m_kTime));
}

TEST_F(CVeskGameStateTest, ANewParentTakesTheStateFromTheOldOne) {
    // Reparenting to root makes B root's current child and clears A's.
    m_spB->SetParent(5, m_spRoot.Get());
    EXPECT_EQ(m_spB->GetNumber(), 5);
    EXPECT_EQ(m_spRoot->GetCurrentChild(), m_spB.Get());
    EXPECT_EQ(m_spA->GetCurrentChild(), nullptr);
    // A null parent only changes the number.
    m_spB->SetParent(6, nullptr);
    EXPECT_EQ(m_spB->GetNumber(), 6);
    EXPECT_EQ(m_spB->GetParent(), m_spRoot.Get());
}
