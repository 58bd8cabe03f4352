#pragma once
// A game application without windows whose input manager reads scripted devices, stepped frame
// by frame; the action handlers find its input manager as the application's.
#include <gtest/gtest.h>

#include "game/app/CGame.h"
#include "input/CVeskInputManager.h"
#include "input/CVeskKeyboardDevice.h"
#include "tests/shell/VeskAppTestSupport.h"

class ActionHandlerTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        game = new CGame;
    }
    void TearDown() override {
        delete game;
        CVeskSgApplicationTest::TearDown();
    }

    // The devices the scripted source offers now are created.
    void StartInput() { Manager()->Initialize(nullptr, reinterpret_cast<HWND>(0x20)); }
    CVeskInputManager* Manager() { return game->GetInputManager(); }
    CVeskKeyboardDevice* Keyboard() {
        return static_cast<CVeskKeyboardDevice*>(Manager()->GetDevice(VeskInputKeyboard, 0));
    }
    // Presses or releases the key of a keyboard key index.
    void SetKey(int iKeyIndex, bool bDown) { input.SetKey(CVeskKeyboardDevice::GetScanCode(iKeyIndex), bDown); }
    // One frame of the input manager.
    void Frame(float fStep = 0.01f) {
        m_fTime += fStep;
        Manager()->Update(m_fTime);
    }

    CGame* game = nullptr;
    float m_fTime = 0.0f;
};
