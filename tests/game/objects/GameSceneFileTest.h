#pragma once
// Fixture of the object types that load scene files of their own: an empty game data folder, a
// framework application (for its data folders, without windows), and a level with a scene root.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "shell/CVeskSgApplication.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/shell/SceneTestSupport.h"

class GameSceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spRoot = MakeNode("Scene Root");
        SetSceneRoot(*m_spLevel, m_spRoot);
    }
    void TearDown() override {
        m_spLevel = nullptr;
        delete m_pkApplication;
        CPhysicalGlobalOptions::Destroy();
    }

    // Writes the objects as the file's top-level objects into the game's "vrf" folder.
    void WriteVrf(const std::string& kName, std::initializer_list<SgObject*> kTop) {
        std::filesystem::create_directories(m_kRoots.Game() + "/data/vrf");
        WriteSceneFile(m_kRoots, "data/vrf/" + kName, kTop);
    }
    CVeskGameFrameInfo Info() {
        CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        kInfo.m_pkApplication = m_pkApplication;
        return kInfo;
    }
    CVeskGameObjectDescription Description(SgNode* pkNode, CVeskIniFile* pkIni) {
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = pkNode;
        kDescription.m_pkIni = pkIni;
        kDescription.m_pkLevel = m_spLevel.Get();
        kDescription.m_pkApplication = m_pkApplication;
        return kDescription;
    }

    SceneDataRoots m_kRoots;
    CVeskSgApplication* m_pkApplication = new CVeskSgApplication(3, "Pelvor", "Pelvor.ini", 640, 480);
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    SgPointer<SgNode> m_spRoot;
    TestLog m_kLog;
};
