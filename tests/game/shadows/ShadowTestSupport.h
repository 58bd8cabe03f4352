#pragma once
// Fixtures for the CPU-clipped shadow kinds: a visibility manager that hands out a shadow skin of
// generated triangles (and road nodes), and a caster: a game object with a visibility record whose
// node hangs under a parent node that the test moves.
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/track/CShadowSkin.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObject.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "shell/CShadowSkinTriangles.h"
#include "game/shadows/CVeskSgShadowRenderer.h"

// The manager's log comes before the manager, which keeps a reference to it.
struct ShadowReceiverLog {
    TestLog m_kReceiverLog;
};

class ShadowReceiverVizMgr : private ShadowReceiverLog, public TestVizMgr {
public:
    ShadowReceiverVizMgr();

    // A list of its own for every call; one triangle per call of AddTriangle.
    CShadowSkinTriangles* AddList();
    void AddTriangle(CShadowSkinTriangles* pkList, const SgPoint3& a0, const SgPoint3& a1, const SgPoint3& a2);
    // A square of two triangles on z = height from (x0, y0) to (x1, y1), split into n x n cells.
    void AddGrid(CShadowSkinTriangles* pkList, float x0, float y0, float x1, float y1, float fHeight, int n);

    void GetShadowReceivers(const SgPoint3& kPoint, const SgPoint3& kOffset, float fRadius, int iCapacity,
                            CShadowSkinTriangles** ppkLists, int* piCount, const CVeskGameObjectVizInfo*) override;
    void GetRoadNodesNear(const SgPoint3& kPoint, const SgPoint3& kOffset, float fMargin, int iCapacity, SgNode** ppkNodes,
                          int* piCount, const CVeskGameObjectVizInfo*) override;

    CVeskRCPtr<CShadowSkin> m_spSkin;
    std::vector<CVeskRCPtr<CShadowSkinTriangles>> m_kLists;
    std::vector<SgPointer<SgNode>> m_kRoadNodes;
    // The last receiver query.
    SgPoint3 m_kQueryPoint;
    SgPoint3 m_kQueryOffset;
    float m_fQueryRadius = 0.0f;
    int m_iReceiverQueries = 0;
    int m_iRoadQueries = 0;
};

// A scene root with the caster's parent (moved by the tests) and the caster node below it, a
// caster game object with a visibility record, a shadow renderer over the manager and a sun light
// whose position is relative to the shadow's parent.
class ShadowCasterScene {
public:
    ShadowCasterScene();
    ~ShadowCasterScene();

    // Moves the caster's parent and updates the scene.
    void MoveCaster(const SgPoint3& kPosition);
    void SetSunOffset(const SgPoint3& kOffset);
    CVeskGameObject* Caster() const { return static_cast<CVeskGameObject*>(m_kCaster.Get()); }

    CVeskRCPtr<ShadowReceiverVizMgr> m_spVizMgr = new ShadowReceiverVizMgr;
    CVeskSgShadowRenderer m_kRenderer{nullptr, nullptr};
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgNode> m_spCasterParent;
    SgPointer<SgNode> m_spCasterNode;
    SgPointer<SgPointLight> m_spSun;
    CVeskObjectRef m_kCaster;
};
