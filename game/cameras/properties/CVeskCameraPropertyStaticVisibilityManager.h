#pragma once
// Runs the level's visibility passes for the camera in pass 0: cull, prepare, draw (shadows
// included), then the rear-view mirror. The level's geometry is drawn only from here, so a phase
// without this property shows no level at all.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"
#include "game/cameras/properties/CVeskRearViewMirror.h"
#include "game/objects/CVeskGameObjectVizInfo.h"
#include "shell/CVeskSgTextureCache.h"

class CVeskGameLevelVizMgr;
class CVeskGameObject;

class CVeskCameraPropertyStaticVisibilityManager : public CVeskCameraPropertyStatic {
public:
    static constexpr const char* PROPERTY_NAME = "VizManager";

    // The manager belongs to the level, which outlives its directors; the director's visibility
    // record places the camera among the level's chunks.
    CVeskCameraPropertyStaticVisibilityManager(CVeskGameLevelVizMgr* pkVizMgr, CVeskGameObjectVizInfo* pkVizInfo);
    ~CVeskCameraPropertyStaticVisibilityManager() override;

    void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) override;
    // The rear-view mirror, after the main view's passes: set up on its first draw, and never
    // tried again once that failed.
    void DrawMirror(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera);
    bool SetUpMirror(CVeskSgCamera* pkCamera);
    const CVeskRearViewMirror& GetMirror() const { return m_kMirror; }

    bool IsMirrorShown() const { return m_bMirrorShown; }
    void SetMirrorShown(bool bShown) { m_bMirrorShown = bShown; }
    bool HasMirrorFailed() const { return m_bMirrorFailed; }

    // What the race set-up gives the property of its "Race" phase for the mirror.
    void SetMarkersProperty(CVeskCameraProperty* pkMarkers) { m_spMarkers = pkMarkers; }
    CVeskCameraProperty* GetMarkersProperty() const { return m_spMarkers.Get(); }
    void SetSkyBoxProperty(CVeskCameraProperty* pkSkyBox) { m_spSkyBox = pkSkyBox; }
    CVeskCameraProperty* GetSkyBoxProperty() const { return m_spSkyBox.Get(); }
    // Null for none.
    void SetVehicle(CVeskGameObject* pkVehicle);
    CVeskGameObject* GetVehicle() const;
    void SetBackgroundColor(const SgPoint3& kColor) { m_kBackgroundColor = kColor; }
    const SgPoint3& GetBackgroundColor() const { return m_kBackgroundColor; }
    void SetTextureCache(CVeskSgTextureCache* pkCache) { m_spTextureCache = pkCache; }
    CVeskSgTextureCache* GetTextureCache() const { return m_spTextureCache.Get(); }

    CVeskGameLevelVizMgr* GetVizMgr() const { return m_pkVizMgr; }
    CVeskGameObjectVizInfo* GetVizInfo() const { return m_spVizInfo.Get(); }

private:
    CVeskGameLevelVizMgr* m_pkVizMgr;
    CVeskRCPtr<CVeskGameObjectVizInfo> m_spVizInfo;
    bool m_bMirrorShown = false;
    bool m_bMirrorFailed = false;
    CVeskRCPtr<CVeskCameraProperty> m_spMarkers;
    CVeskRCPtr<CVeskCameraProperty> m_spSkyBox;
    CVeskObjectRef m_kVehicle;
    SgPoint3 m_kBackgroundColor{0.0f, 0.0f, 0.0f};
    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
    CVeskRearViewMirror m_kMirror;
};
