#pragma once
// Small pieces of track scenes for the visibility and batching tests.
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tests/game/objects/GameObjectTestKinds.h"

// One triangle of the size around the point (in its parent's space), each corner in the colour.
inline SgTriShape* TriangleAt(const SgPoint3& kAt, float fSize, const SgColorA& kColor = SgColorA(1, 1, 1, 1)) {
    SgTriShapeData* pkData = new SgTriShapeData(
        3,
        OwnedArray({SgPoint3(kAt.x - fSize, kAt.y - fSize, kAt.z), SgPoint3(kAt.x + fSize, kAt.y - fSize, kAt.z),
                    SgPoint3(kAt.x, kAt.y + fSize, kAt.z)}),
        nullptr, OwnedArray({kColor, kColor, kColor}), nullptr, 1, OwnedIndices({0, 1, 2}));
    return new SgTriShape(pkData);
}

constexpr float kTwoPi = 6.2831853f;

// A ring of chunks whose starts lie on a circle about the origin, counter-clockwise, with the
// chunk list and one empty root per chunk.
class RaceTrack {
public:
    RaceTrack(int iCount, float fRadius) : m_iCount(iCount), m_fRadius(fRadius) {
        m_spRoot = MakeNode("Track");
        SgPointer<SgNode> spGroup = MakeNode("Chunks");
        SgVeskChunkListStreamable* pkList = new SgVeskChunkListStreamable;
        pkList->SetName("ChunkDefList");
        for (int i = 0; i < iCount; ++i) {
            CVeskChunkDef kDef;
            kDef.m_iIndex = i;
            kDef.m_kStart = Start(static_cast<float>(i));
            pkList->GetDefinitions().Add(kDef);
        }
        spGroup->AttachChild(pkList);
        for (int i = 0; i < iCount; ++i) spGroup->AttachChild(MakeNode(VeskString::Format("ChunkRoot[%d]", i).GetText()));
        m_spRoot->AttachChild(spGroup);
    }

    // The point of the ring at chunk position f (whole numbers are chunk starts).
    SgPoint3 Start(float fChunk) const {
        const float fAngle = kTwoPi * fChunk / static_cast<float>(m_iCount);
        return SgPoint3(m_fRadius * std::cos(fAngle), m_fRadius * std::sin(fAngle), 0.0f);
    }

    int m_iCount;
    float m_fRadius;
    SgPointer<SgNode> m_spRoot;
};

// A camera at the point looking along the direction (z up).
inline SgPointer<SgCamera> MakeCamera(const SgPoint3& kPosition, const SgPoint3& kDirection) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    SgPoint3 kDir = kDirection;
    kDir.Unitize();
    const SgPoint3 kUp(0.0f, 0.0f, 1.0f);
    SgMatrix3 kRotate;
    kRotate.SetCols(kDir, kUp, kDir.Cross(kUp));
    spCamera->SetRotate(kRotate);
    spCamera->SetTranslate(kPosition);
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000000.0f));
    spCamera->Update(0.0f);
    return spCamera;
}

// The direction turned counter-clockwise by the angle about z.
inline SgPoint3 Turned(const SgPoint3& kDirection, float fRadians) {
    const float c = std::cos(fRadians), s = std::sin(fRadians);
    return SgPoint3(c * kDirection.x - s * kDirection.y, s * kDirection.x + c * kDirection.y, 0.0f);
}


// A level with a race manager over a track scene, its INI written as "track.ini" in the game
// folder.
class RaceTrackLevelTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        CVeskGameObjectsState::ResetForTests();
    }
    void TearDown() override {
        m_spManager = nullptr;
        m_spLevel = nullptr;
        CVeskGameObjectsState::ResetForTests();
        GameIniDiskTest::TearDown();
    }

    // The level takes the track scene and a manager reading the INI text as "track.ini".
    void Load(RaceTrack& kTrack, const std::string& kTrackIni, bool bRaceMode = true) {
        // A copy saved by an earlier load would stand in front of the new text.
        std::filesystem::remove(user + "/track.ini");
        Put(game + "/track.ini", kTrackIni);
        kTrack.m_spRoot->Update(0.0f, true);
        SetSceneRoot(*m_spLevel, kTrack.m_spRoot);
        CVeskRaceChunkVizMgrParams kParams;
        kParams.m_bRaceMode = bRaceMode;
        m_spManager = new CVeskRaceChunkVizMgr(kParams);
        m_spManager->SetIniName("track.ini");
        const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        m_spLevel->SetVizMgr(m_spManager.Get(), &kInfo);
    }
    CVeskRaceChunkSystem* System() const { return m_spManager->GetChunkSystem(); }

    void Cull(SgCamera* pkCamera, float fTime = 1.0f) {
        const CVeskGameFrameInfo kFrame = FrameInfo(m_spLevel.Get(), fTime);
        m_spManager->CullForCamera(pkCamera, m_spCameraInfo.Get(), &kFrame);
    }
    std::set<int> Shown() const {
        std::set<int> k;
        for (int i = 0; i < System()->GetChunkCount(); ++i)
            if (!System()->GetChunk(i)->m_bHidden) k.insert(i);
        return k;
    }
    static std::set<int> Range(int iFirst, int iLast, int iCount) {
        std::set<int> k;
        for (int i = iFirst; i <= iLast; ++i) k.insert((i + 10 * iCount) % iCount);
        return k;
    }
    // A camera just past chunk c's start, looking at the angle to the track direction there.
    SgPointer<SgCamera> CameraAt(const RaceTrack& kTrack, int iChunk, float fDegrees) {
        const SgPointer<SgCamera> spProbe = MakeCamera(kTrack.Start(static_cast<float>(iChunk) + 0.01f), SgPoint3(1, 0, 0));
        Cull(spProbe);
        const SgPoint3 kTrackDirection = System()->GetTrackDirection();
        return MakeCamera(kTrack.Start(static_cast<float>(iChunk) + 0.01f), Turned(kTrackDirection, fDegrees * kTwoPi / 360.0f));
    }
    // A game object of the level bound to a new node at the point.
    TestGameObject* AddObject(const char* pcName, const SgPoint3& kAt, int iMode, const char* pcIni = nullptr) {
        SgPointer<SgNode> spNode = MakeNode(pcName, pcIni);
        spNode->AttachChild(TriangleAt(SgPoint3(0, 0, 0), 1.0f));
        spNode->SetTranslate(kAt);
        TestGameObject* pkObject = new TestGameObject(pcName, m_pkType, &m_kLog);
        pkObject->SetNode(spNode, iMode);
        m_spLevel->AddObject(pkObject);
        spNode->Update(0.0f);
        return pkObject;
    }
    static CVeskRaceGameObjectVizInfo* Info(const CVeskGameObject* pkObject) {
        return dynamic_cast<CVeskRaceGameObjectVizInfo*>(pkObject->GetVizInfo());
    }
    int ListCount(int iChunk) const { return System()->GetChunk(iChunk)->m_kObjects.GetCount(); }

    TestLog m_kLog;
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    TestGameObjectType* m_pkType = new TestGameObjectType("Test", &m_kLog);
    bool m_bRegistered = m_spLevel->RegisterObjectType(m_pkType);
    CVeskRCPtr<CVeskRaceChunkVizMgr> m_spManager;
    CVeskRCPtr<CVeskRaceGameObjectVizInfo> m_spCameraInfo = new CVeskRaceGameObjectVizInfo;
};
