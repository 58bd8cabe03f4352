#pragma once
// Loads an overlay scene into its level and draws it through the scene's own camera, over
// whatever the frame has drawn so far.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskSgScene.h"

class CAppOverlayLevel;
class CVGOOverlayElement;
struct CVeskGameFrameInfo;

class COverlayController : public CVeskRC {
public:
    // The overlay scenes' textures load at this quality, whatever the game's setting.
    static constexpr int OVERLAY_TEXTURE_QUALITY = 2;

    // The level owns the controller.
    explicit COverlayController(CAppOverlayLevel* pkLevel);
    ~COverlayController() override;

    // The scene becomes the level's and all its objects are created at once; the overlay elements
    // among them are kept. True only when the scene loaded and has a camera; on failure the
    // reason is logged.
    virtual bool Load(const char* pcScenePath, const CVeskGameFrameInfo& kDescription);
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // The scene through its camera, its viewport's depth cleared first when asked; nothing
    // without a camera.
    virtual void Render(bool bClear);

    CAppOverlayLevel* GetLevel() const { return m_pkLevel; }
    CVeskSgScene* GetScene() const { return m_spScene.Get(); }
    SgCamera* GetCamera() const { return m_spCamera; }
    int GetElementCount() const { return m_kElements.GetCount(); }
    // Null when the element has gone.
    CVGOOverlayElement* GetElement(int iIndex) const;

private:
    CAppOverlayLevel* m_pkLevel;
    CVeskRCPtr<CVeskSgScene> m_spScene;
    SgPointer<SgCamera> m_spCamera;
    CVeskArray<CVeskObjectRef> m_kElements;
};
