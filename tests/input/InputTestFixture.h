#pragma once
// An input manager over scripted DirectInput devices on the US keyboard layout, stepped at a
// frame time the test chooses.
#include <gtest/gtest.h>

#include "input/CVeskInputManager.h"
#include "input/CVeskInputState.h"
#include "input/CVeskKeyboardDevice.h"
#include "platform/dinput/DInputScriptedSource.h"
#include "platform/win32/Win32Keyboard.h"

class InputTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DInputSetSource(&m_kSource);
        Win32SetKeyboardLayoutLookup(&Win32UsKeyboardLayout);
    }
    void TearDown() override {
        m_kManager.Reset();
        CVeskInputState::ResetForTests();
        DInputSetSource(nullptr);
        Win32KeyboardResetForTests();
    }

    void Start() { m_kManager.Initialize(nullptr, m_pWindow); }

    // One frame at the next time step.
    void Step(float frameTime = 0.01f) {
        m_fTime += frameTime;
        m_kManager.Update(m_fTime);
    }

    CVeskKeyboardDevice* Keyboard() {
        return static_cast<CVeskKeyboardDevice*>(m_kManager.GetDevice(VeskInputKeyboard, 0));
    }

    // Presses or releases the key of a key index.
    void SetKey(int keyIndex, bool down) { m_kSource.SetKey(CVeskKeyboardDevice::GetScanCode(keyIndex), down); }

    DInputScriptedSource m_kSource;
    CVeskInputManager m_kManager;
    HWND m_pWindow = reinterpret_cast<HWND>(0x20);
    float m_fTime = 0.0f;
};
