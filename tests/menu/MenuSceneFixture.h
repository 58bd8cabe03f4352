#pragma once
// A menu level in an application whose game folder holds the menu data kit, "deffont" and its
// image, with both fonts loaded and the English texts in the language table; the kit's scenes
// load into the level's scene and windows of the kit's root type "AppWindow" are built over them.
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "menu/CVeskMenuLevel.h"
#include "tests/menu/MenuWindowFixture.h"
#include "tests/shell/FontTestSupport.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/menudata/PelvorMenuData.h"

class MenuSceneTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        ASSERT_TRUE(PelvorMenuData::WriteAll(roots->Game()));
        ASSERT_TRUE(PelvorDemoData::WriteFontIni(roots->Game()));
        ASSERT_TRUE(PelvorDemoData::WriteFontImage(roots->Game()));
        ASSERT_NE(app->GetFontMgr().GetFont("deffont.ini", app), nullptr);
        ASSERT_NE(app->GetFontMgr().GetFont("menufont.ini", app), nullptr);
        CVeskLanguage::GetInstance()->Load(
            CVeskIniFileSystem::GetDefault()->GetFile(VeskString("data/text/english/Langstrings.INI")));
        spLevel = new CVeskMenuLevel;
        spLevel->RegisterControlTypes();
        windowType.pkFields = &fields;
    }
    void TearDown() override {
        spLevel.Release();
        fields.clear();
        FontTest::TearDown();
    }
    // A field for each name, before the window is built.
    void Fields(const std::vector<std::string>& kNames) {
        for (const std::string& kName : kNames) {
            fields.push_back(std::make_unique<CVeskMenuControlField>());
            fields.back()->SetName(kName.c_str());
        }
    }
    bool Load(const char* pcFile) { return spLevel->LoadScene((std::string("data/menu/") + pcFile).c_str()); }

    CVeskRCPtr<CVeskMenuLevel> spLevel;
    MenuTest::WindowType windowType;
    std::vector<std::unique_ptr<CVeskMenuControlField>> fields;
};
