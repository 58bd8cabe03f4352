#pragma once
// The rear-view mirror of a single player: the level seen backwards from above the player's car,
// drawn into a texture and shown in a strip at the top of the screen, behind a frame and under a
// shine. The visibility property owns one and draws it after the main view of each frame.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskSgCamera.h"

class CVeskCameraProperty;
class CVeskGameLevelVizMgr;
class CVeskGameObject;
class CVeskGameObjectVizInfo;
class CVeskSgTextureCache;
struct CVeskGameFrameInfo;

// [Optimize] "RearViewMirrorAllowed" of the application INI, read (and written when missing) on
// the first call; later calls answer from the kept value.
bool IsRearViewMirrorAllowed();
// The options menu's switch: overrides the kept value without writing the INI.
void SetRearViewMirrorAllowed(bool bAllowed);

class CVeskRearViewMirror {
public:
    static constexpr const char* SHINE_IMAGE = "ImgMirrorShine.vrf";
    static constexpr const char* BORDER_IMAGE = "ImgMirrorBorder.Vrf";
    static constexpr float SHINE_ALPHA = 0.4f;
    static constexpr float VEIL_ALPHA = 0.1f;
    static constexpr float DETAIL_FACTOR = 0.35f;

    // What the visibility property lends the mirror for one frame.
    struct Scene {
        CVeskGameLevelVizMgr* m_pkVizMgr = nullptr;
        CVeskGameObjectVizInfo* m_pkVizInfo = nullptr;
        CVeskCameraProperty* m_pkMarkers = nullptr;
        // The player's car: the mirror looks back from it and never shows it.
        CVeskGameObject* m_pkVehicle = nullptr;
        // (0, 0, 0) for none: the fog colour, else a pale blue, stands in.
        SgPoint3 m_kBackgroundColor{0.0f, 0.0f, 0.0f};
    };

    CVeskRearViewMirror() = default;
    ~CVeskRearViewMirror();
    CVeskRearViewMirror(const CVeskRearViewMirror&) = delete;
    CVeskRearViewMirror& operator=(const CVeskRearViewMirror&) = delete;

    // 1 up to 640 pixels, 2 below 1024, 3 from 1024 on.
    static int QualityForWidth(unsigned int uiWidth);
    // The shine's alpha for the world y of the car's forward axis: 0.2 facing -y, 0.4 facing +y.
    static float ShineAlphaForFacing(float fForwardY);
    static float FarPlaneForQuality(int iQuality);

    // Makes the cameras, the render target and the layers from the main camera's renderer and the
    // images the race's texture cache holds; false when the mirror cannot be drawn (not allowed, no
    // renderer, no render target). A failed set-up is final: the caller does not try again.
    bool SetUp(CVeskSgCamera* pkMainCamera, CVeskSgTextureCache* pkTextureCache);
    bool IsSetUp() const { return m_spCamera.IsValid(); }
    // One frame of the mirror after the main view; nothing before a successful set-up.
    void Draw(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkMainCamera, const Scene& kScene);

    // The renderer lets go of the render target; the visibility property does this before it lets
    // go of everything else.
    void PurgeTexture();

    CVeskSgCamera* GetCamera() const { return m_spCamera.Get(); }
    SgCamera* GetScreenCamera() const { return m_spScreenCamera; }
    SgCamera* GetBorderCamera() const { return m_spBorderCamera; }
    SgCamera* GetBorderImageCamera() const { return m_spBorderImageCamera; }
    SgCamera* GetShineCamera() const { return m_spShineCamera; }
    SgRenderedTexture* GetTexture() const { return m_spTexture; }
    SgMaterialProperty* GetShineMaterial() const { return m_spShineMaterial; }
    SgRenderer* GetRenderer() const { return m_spRenderer; }
    int GetQuality() const { return m_iQuality; }

private:
    bool CreateTexture(SgRenderer* pkRenderer);
    void CreateScreen();
    void CreateShine(SgTexture* pkImage);
    void CreateBorder();
    void CreateBorderImage(SgTexture* pkImage);
    void SetUpFrustum(const SgFrustum& kMain);
    // The car's node with the camera placed behind and above it looking back.
    void Place(SgAVObject* pkCarNode);

    CVeskRCPtr<CVeskSgCamera> m_spCamera;
    SgPointer<SgCamera> m_spScreenCamera;
    SgPointer<SgCamera> m_spBorderCamera;
    SgPointer<SgCamera> m_spBorderImageCamera;
    SgPointer<SgCamera> m_spShineCamera;
    SgPointer<SgRenderedTexture> m_spTexture;
    SgPointer<SgMaterialProperty> m_spShineMaterial;
    // The renderer the target was made on, held so that the target can be given back to it
    // whatever order the race lets go of things in.
    SgPointer<SgRenderer> m_spRenderer;
    int m_iQuality = 1;
};
