#pragma once
// A window built over a menu data kit scene in memory: a control of the registered type on every
// typed node (kinds not registered stand in as plain controls, free text nodes get none), a field
// for every named node, every control shown at once.
#include <string>

#include "tests/menu/MenuWindowFixture.h"
#include "tools/menudata/PelvorMenuScene.h"

namespace MenuTest {

class MenuSceneWindowTest : public MenuWindowTest {
protected:
    void TearDown() override {
        scene = nullptr;
        MenuWindowTest::TearDown();
    }
    // False when the scene has no root.
    bool BuildWindow(const PelvorMenuData::MenuSceneDesc& kDesc);
    // The control of the field of that name, or null.
    CVeskMenuControl* Control(const char* pcName) const;

    SgPointer<SgNode> scene;
};

}  // namespace MenuTest
