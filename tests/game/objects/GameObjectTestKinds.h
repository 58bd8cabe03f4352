#pragma once
// Test kinds of game objects and types that write what happens to them into a shared log, and
// small scenes for levels: node trees carrying INI text, written as a scene file and loaded back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectVizInfo.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"

using TestLog = std::vector<std::string>;

class TestGameObject : public CVeskGameObject {
public:
    TestGameObject(const char* pcName, CVeskGameObjectType* pkType, TestLog* pkLog)
        : CVeskGameObject(pcName, pkType), m_pkLog(pkLog) {}

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;
    void OnVisibilityChanged() override;
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    void OnLevelCreated() override;

    // Marks itself for removal in its next update.
    bool m_bRemoveInUpdate = false;
    bool m_bInViewRange = true;
    intptr_t m_iLastEventValue = 0;

private:
    void Log(const std::string& kLine);
    TestLog* m_pkLog;
};

// Creates a TestGameObject bound to the node, named after it, renderable.
class TestGameObjectType : public CVeskGameObjectType {
public:
    TestGameObjectType(const char* pcName, TestLog* pkLog) : CVeskGameObjectType(pcName), m_pkLog(pkLog) {}
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void OnObjectsCreated(const CVeskGameFrameInfo& kInfo) override;

    // The frame information OnObjectsCreated received.
    CVeskGameFrameInfo m_kCreatedInfo;

private:
    TestLog* m_pkLog;
};

// A node named pcName whose INI text is pcIni (none for null), with the children appended.
SgPointer<SgNode> MakeNode(const char* pcName, const char* pcIni = nullptr,
                           std::initializer_list<SgAVObject*> kChildren = {});
// The tree written as a scene file and loaded back: what the level reads in the game.
SgPointer<SgNode> ThroughSceneFile(SgNode* pkRoot);
// The level's scene with the root.
void SetSceneRoot(CVeskGameLevel& kLevel, SgNode* pkRoot);

// Membership of the level's lists, read by walking them.
bool InUpdateList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject);
bool InRenderList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject);
bool InVisibilityList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject);
bool InPendingList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject);
int PendingListLength(const CVeskGameLevel& kLevel);

// Frame information for the level at the time with the step.
CVeskGameFrameInfo FrameInfo(CVeskGameLevel* pkLevel, float fTime = 0.0f, float fStep = 0.02f);

// A level with a registered test type, stepped a frame at a time.
class GameLevelTest : public ::testing::Test {
protected:
    void TearDown() override { CPhysicalGlobalOptions::Destroy(); }

    TestGameObject* Make(const char* pcName) { return new TestGameObject(pcName, m_pkType, &m_kLog); }
    TestGameObject* Add(const char* pcName, bool bRenderable = false);
    // Update, then both render passes.
    void Frame(float fStep = 0.02f);

    TestLog m_kLog;
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    TestGameObjectType* m_pkType = new TestGameObjectType("Test", &m_kLog);
    bool m_bRegistered = m_spLevel->RegisterObjectType(m_pkType);
    float m_fTime = 0.0f;
};

// The INI disk fixture, also dropping the physics options a test read.
class GameIniDiskTest : public IniDiskTest {
protected:
    void TearDown() override {
        IniDiskTest::TearDown();
        CPhysicalGlobalOptions::Destroy();
    }
};

// A visibility manager that writes "<name> <operation> <object>" into the log for the operations
// the level, the objects and the wrappers reach, and does nothing else.
class TestVizMgr : public CVeskGameLevelVizMgr {
public:
    TestVizMgr(const char* pcName, TestLog& kLog) : CVeskGameLevelVizMgr(pcName), m_kLog(kLog) {}

    void Initialize(SgPointer<SgNode> spRoot, const CVeskGameFrameInfo*) override {
        Log(std::string("init ") + (spRoot.Get() ? spRoot->GetName() : "none"));
    }
    void Finalize() override { Log("finalize"); }
    void ReservedHook1(CVeskRCPtr<CVeskRC>) override {}
    void ReservedHook2(CVeskRCPtr<CVeskRC>) override {}
    void ApplyNodeInfo(SgPointer<SgAVObject>, const CVeskGameLevelNodeInfo&) override {}
    void Cull(SgPointer<SgCamera>, CVeskGameObjectVizInfo*, const CVeskGameFrameInfo*) override { LogPass("cull"); }
    void Prepare(SgPointer<SgCamera>, const CVeskGameFrameInfo*) override { LogPass("prepare"); }
    void Render(SgPointer<SgCamera>, const CVeskGameFrameInfo*) override { LogPass("render"); }
    void DoUpdateDynamicObject(CVeskGameObject* pkObject) override { Log("move", pkObject); }
    void AddObject(CVeskGameObject* pkObject) override { Log("add", pkObject); }
    void RemoveObject(CVeskGameObject* pkObject) override { Log("remove", pkObject); }
    CVeskGameObjectVizInfo* CreateVizInfo() override { return new CVeskGameObjectVizInfo; }
    void GetShadowReceivers(const SgPoint3&, const SgPoint3&, float, int, CShadowSkinTriangles**, int* piCount,
                            const CVeskGameObjectVizInfo*) override {
        *piCount = 0;
    }
    void GetRoadNodesNear(const SgPoint3&, const SgPoint3&, float, int, SgNode**, int* piCount,
                          const CVeskGameObjectVizInfo*) override {
        *piCount = 0;
    }
    CEffectCone* CreateEffectCone(CVeskRC* pkOwner) override { return new CEffectCone(pkOwner); }
    void UpdateEffectCone(CEffectCone*) override {}
    void RemoveEffectCone(CEffectCone*) override {}
    void ReloadSettings() override {}
    float GetCameraCeiling(const SgAVObject*) override { return 0.0f; }
    int SampleTrackColor(const SgPoint3&, SgColorA*, unsigned char*, SgPoint3*, const CVeskGameObjectVizInfo*) override {
        return -1;
    }

private:
    void Log(const std::string& kWhat, CVeskGameObject* pkObject = nullptr) {
        m_kLog.push_back(GetName().GetText() + (" " + kWhat) + (pkObject ? std::string(" ") + pkObject->GetName().GetText() : ""));
    }
    void LogPass(const char* pcWhat) { Log(std::string(pcWhat) + " pass " + std::to_string(GetPass())); }
    TestLog& m_kLog;
};
