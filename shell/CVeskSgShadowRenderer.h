#pragma once
// The hub of a level's run-time lighting effects (sun light, shadow maps, corona records). For
// now it only keeps what a level hands it; the effects come with the shadow work.
#include "Libraries/vesksupport2/CVeskObject.h"

class SgCamera;
class SgRenderer;
class CVeskGameLevelVizMgr;

class CVeskSgShadowRenderer : public CVeskObjectVirtualNoCopy {
public:
    CVeskSgShadowRenderer(SgRenderer* pkRenderer, CVeskGameLevelVizMgr* pkVizMgr)
        : m_pkRenderer(pkRenderer), m_pkVizMgr(pkVizMgr) {}
    ~CVeskSgShadowRenderer() override;

    // Ages the per-camera corona records at the end of a level's first render pass.
    void ExpireCoronaRecords() { ++m_iExpireCount; }
    // The end of a camera's render pass: corona update and draw, then the frame's end.
    void UpdateCoronas(float /*fFrameStep*/, SgCamera* /*pkCamera*/) { ++m_iCameraPassCount; }
    void DrawCoronas(SgCamera* /*pkCamera*/) {}
    void NextFrame() {}
    void EndFrame() {}
    void SetVizMgr(CVeskGameLevelVizMgr* pkVizMgr) { m_pkVizMgr = pkVizMgr; }
    CVeskGameLevelVizMgr* GetVizMgr() const { return m_pkVizMgr; }
    SgRenderer* GetRenderer() const { return m_pkRenderer; }
    int GetExpireCount() const { return m_iExpireCount; }
    int GetCameraPassCount() const { return m_iCameraPassCount; }

private:
    SgRenderer* m_pkRenderer;
    CVeskGameLevelVizMgr* m_pkVizMgr;
    int m_iExpireCount = 0;
    int m_iCameraPassCount = 0;
};
