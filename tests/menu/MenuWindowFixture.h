#pragma once
// A menu level with one window built in memory: scene nodes carrying their INI texts, a control of
// the registered type on each, fields for every named control, as the game's window would have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "menu/CVeskMenuLevel.h"
#include "menu/CVeskMenuProperty.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlField.h"

namespace MenuTest {

class WindowType : public CVeskMenuWindowType {
public:
    WindowType() : CVeskMenuWindowType(VeskString("AppWindow")) {}
    CVeskMenuWindow* CreateWindow() override { return nullptr; }
    CVeskMenuControl* CreateControl(const VeskString& kName) override {
        auto* pkWindow = new CVeskMenuWindow(kName, this);
        for (auto& spField : *pkFields) pkWindow->AddField(spField.get());
        return pkWindow;
    }
    std::vector<std::unique_ptr<CVeskMenuControlField>>* pkFields = nullptr;
};

class PlainType : public CVeskMenuControlType {
public:
    PlainType() : CVeskMenuControlType("ControlForm") {}
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControl(kName, this); }
};

inline CVeskGameFrameInfo Step(float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// The property changes queued on the control, as "Name=0|1" for booleans.
std::vector<std::string> QueuedChanges(CVeskMenuControl* pkControl);

// The builder; fixtures with an application of their own use it directly.
class MenuWindowKit {
public:
    void Begin() {
        spLevel = new CVeskMenuLevel;
        spLevel->RegisterControlTypes();
        windowType.pkFields = &fields;
    }
    void End() {
        spLevel.Release();
        fields.clear();
        roots.clear();
        controls.clear();
    }

    // A field for every control name the window will hold, before the window is made.
    void Fields(const std::vector<std::string>& kNames);
    // The window on a fresh root whose [Properties] text is given.
    CVeskMenuWindow* MakeWindow(const std::string& kProperties, const char* pcName = "Win");
    // A control of the registered type (or the form type for "ControlForm") below the parent
    // control, with its [Properties] text and the standard state animations.
    CVeskMenuControl* Add(const char* pcType, const std::string& kName, const std::string& kProperties,
                          CVeskMenuControl* pkParent = nullptr);
    CVeskMenuControlInteractive* Interactive(const std::string& kName) const;
    void Play(float fSeconds, float fStep = 0.05f);

    CVeskRCPtr<CVeskMenuLevel> spLevel;
    WindowType windowType;
    PlainType formType;
    std::vector<std::unique_ptr<CVeskMenuControlField>> fields;
    SgPointer<SgNode> spRoot;
    std::vector<SgPointer<SgNode>> roots;
    CVeskMenuWindow* pkWindow = nullptr;
    std::vector<CVeskMenuControl*> controls;
};

class MenuWindowTest : public ::testing::Test, public MenuWindowKit {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
};

}  // namespace MenuTest
