/*
 * Renders the level as seen backwards from above the player's car into an off-screen texture, then
 * draws that texture as a strip of the main view with a frame and an optional shine over it. SetUp
 * must run first: it sizes the target from the screen width, builds up to four screen cameras that
 * each carry flat polygons (the mirror picture, a translucent veil, the four-part frame image, the
 * shine) and fits the mirror camera's frustum to the main one. Draw then places the mirror camera
 * each frame, renders the level into the target with thicker fog and the car hidden, and draws the
 * layers over the main view. A per-state flag, read once from the INI, decides whether any of this
 * is allowed.
 */
#include "game/cameras/properties/CVeskRearViewMirror.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/cameras/CCamerasState.h"
#include "game/cameras/properties/CVeskCameraProperty.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/vehicles/CVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgTextureCache.h"

namespace {

// Every viewport cleared below clears both the colour buffer and the depth buffer.
constexpr unsigned int kClearBackAndDepth = SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER;
// Half a degree in radians: the view angles are full openings in degrees.
constexpr float kHalfDegree = 0.008726646f;
// The mirror looks from this far above the car to a point this far behind it.
constexpr float kLift = 15.0f;
constexpr float kLookBack = 100.0f;
// Below this width no smaller render target is tried.
constexpr unsigned int kMinTargetWidth = 65;
// Added to the level fog's depth for the mirror and clamped to 1: a depth of 0.3 becomes 0.8, and
// a depth of 0.7 becomes 1.
constexpr float kFogDepthRaise = 0.5f;

// The strip that the mirror picture fills, in viewport fractions.
const SgRect<float> kScreenPort(0.33f, 0.77f, 0.97f, 0.81f);
const SgRect<float> kBorderPort(0.3225f, 0.7775f, 0.976f, 0.804f);
// The same pale blue as the veil; it is the background when the scene gives none and the level has
// no fog.
const SgColor kNoBackground(0.8f, 0.8f, 0.9f);
const SgColor kVeilColor(0.8f, 0.8f, 0.9f);
const SgColor kBlack(0.0f, 0.0f, 0.0f);
const SgColor kWhite(1.0f, 1.0f, 1.0f);

// The corners of a unit square, in the order that every UV table here follows.
const SgPoint3 kMirrorCorners[4] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
// The target is drawn upside down and back to front: both coordinates run against the corners.
const SgPoint2 kScreenUV[4] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
// The shine image is mapped straight, corner for corner.
const SgPoint2 kShineUV[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// The border image shown whole in each quarter, mirrored so that the quarters make a symmetric
// frame; they overlap by 0.02 so that no seam shows.
struct BorderQuarter {
    SgPoint3 m_akCorners[4];
    SgPoint2 m_akUV[4];
};
// Quarter one sits at the origin; the others flip its UVs across u, across both, and across v, so
// in the second quarter u runs from 0.98 down to 0.02 as x rises.
const BorderQuarter kBorderQuarters[4] = {
    {{{0.0f, 0.0f, 0.0f}, {0.51f, 0.0f, 0.0f}, {0.51f, 0.51f, 0.0f}, {0.0f, 0.51f, 0.0f}},
     {{0.02f, 0.02f}, {0.98f, 0.02f}, {0.98f, 0.98f}, {0.02f, 0.98f}}},
    {{{0.49f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.51f, 0.0f}, {0.49f, 0.51f, 0.0f}},
     {{0.98f, 0.02f}, {0.02f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}}},
    {{{0.49f, 0.49f, 0.0f}, {1.0f, 0.49f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.49f, 1.0f, 0.0f}},
     {{0.98f, 0.98f}, {0.02f, 0.98f}, {0.02f, 0.02f}, {0.98f, 0.02f}}},
    {{{0.0f, 0.49f, 0.0f}, {0.51f, 0.49f, 0.0f}, {0.51f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
     {{0.02f, 0.98f}, {0.98f, 0.98f}, {0.98f, 0.02f}, {0.02f, 0.02f}}},
};

// A camera with only a viewport, used to draw flat screen polygons; it is updated at once so it is
// ready before its first polygon is attached.
SgPointer<SgCamera> NewScreenCamera(const SgRect<float>& kPort) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetViewport(kPort);
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    return spCamera;
}

SgZBufferProperty* NewDepthOff() {
    auto* pkDepth = new SgZBufferProperty;
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(false);
    return pkDepth;
}

// Source-alpha over inverse-source-alpha blending; with bTest the alpha test is also on, set to
// always pass with reference 0.
SgAlphaProperty* NewBlending(bool bTest) {
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetAlphaTesting(bTest);
    if (bTest) {
        pkAlpha->SetTestMode(SgAlphaProperty::TEST_ALWAYS);
        pkAlpha->SetTestRef(0);
    }
    return pkAlpha;
}

// One base texture with bilinear filtering; the apply mode is passed through as given.
SgTexturingProperty* NewTexturing(unsigned int uiApplyMode, SgTexture* pkTexture) {
    auto* pkTexturing = new SgTexturingProperty;
    pkTexturing->SetApplyMode(uiApplyMode);
    pkTexturing->SetBaseTexture(pkTexture);
    pkTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
    return pkTexturing;
}

// Ambient, diffuse and emittance all take the one colour, and the alpha is set separately.
SgMaterialProperty* NewMaterial(const SgColor& kColor, float fAlpha) {
    auto* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetAmbientColor(kColor);
    pkMaterial->SetDiffuseColor(kColor);
    pkMaterial->SetEmittance(kColor);
    pkMaterial->SetAlpha(fAlpha);
    return pkMaterial;
}

// The polygon is attached to the camera before it is returned, so callers only set its properties.
SgScreenPolygon* NewPolygon(SgCamera* pkCamera, const SgPoint3* pkCorners, const SgPoint2* pkUV) {
    auto* pkPolygon = new SgScreenPolygon(4, pkCorners, pkUV, nullptr);
    pkCamera->AttachScreenPolygon(pkPolygon);
    return pkPolygon;
}

// The near plane is never closer than the engine's far-to-near ratio lets it be.
void KeepNearPlane(SgFrustum& kFrustum) {
    // Example: a far plane of 2000 with a ratio of 1000 lifts any near plane below 2 up to 2; a
    // ratio of 0 or less leaves the near plane alone.
    const float fRatio = SgCamera::GetFarNearRatio();
    if (fRatio > 0.0f) kFrustum.m_fNear = std::max(kFrustum.m_fNear, kFrustum.m_fFar / fRatio);
}

// Null when there is no cache or the cache lacks the image under the "bitmaps" data path; callers
// then skip that layer.
SgTexture* FindImage(CVeskSgTextureCache* pkCache, const char* pcName) {
    if (!pkCache) return nullptr;
    return pkCache->FindTexture(CVeskSgApplication::DataPath("bitmaps", pcName).GetText());
}

}  // namespace

// The state's value is negative until the first read and 1 or 0 afterwards; a missing INI or
// section counts as allowed.
bool IsRearViewMirrorAllowed() {
    int& riAllowed = CCamerasState::Get().m_iRearViewMirrorAllowed;
    if (riAllowed < 0) {
        CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
        CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("Optimize") : nullptr;
        riAllowed = (pkSection ? pkSection->GetBoolOrAdd("RearViewMirrorAllowed", true) : true) ? 1 : 0;
    }
    return riAllowed == 1;
}

void SetRearViewMirrorAllowed(bool bAllowed) {
    // Called first so the INI is read, and its default written when missing, before the override;
    // without it the override would stop the INI from ever being read.
    IsRearViewMirrorAllowed();
    CCamerasState::Get().m_iRearViewMirrorAllowed = bAllowed ? 1 : 0;
}

// The target is purged while the renderer, texture and camera are still held, since PurgeTexture
// needs all three; the camera is released last.
CVeskRearViewMirror::~CVeskRearViewMirror() {
    PurgeTexture();
    m_spShineMaterial = nullptr;
    m_spTexture = nullptr;
    m_spShineCamera = nullptr;
    m_spBorderImageCamera = nullptr;
    m_spBorderCamera = nullptr;
    m_spScreenCamera = nullptr;
    m_spCamera.Release();
}

int CVeskRearViewMirror::QualityForWidth(unsigned int uiWidth) {
    if (uiWidth <= 640) return 1;
    // E.g. 640 gives 1, 800 gives 2, and 1024 or 1920 give 3.
    return uiWidth < 1024 ? 2 : 3;
}

float CVeskRearViewMirror::ShineAlphaForFacing(float fForwardY) {
    // Linear between the ends: y = 0 gives d = 1 and (0.5 + 1) * 0.2 = 0.3; y at or below -1 gives
    // 0.2, and y at or above 1 gives 0.4.
    const float d = fForwardY + 1.0f;
    if (d >= 2.0f) return 0.4f;
    if (d > 0.0f) return (d * 0.5f + 1.0f) * 0.2f;
    return 0.2f;
}

float CVeskRearViewMirror::FarPlaneForQuality(int iQuality) {
    // 1250 for quality 1 or below, 2000 for quality 2, and 3000 for anything higher.
    if (iQuality <= 1) return 1250.0f;
    return iQuality == 2 ? 2000.0f : 3000.0f;
}

void CVeskRearViewMirror::PurgeTexture() {
    // Purges only after a set-up that made the camera; the renderer is dropped in every case, so a
    // second call does nothing.
    if (m_spRenderer && m_spTexture && m_spCamera.IsValid()) m_spRenderer->PurgeTexture(m_spTexture);
    m_spRenderer = nullptr;
}

bool CVeskRearViewMirror::SetUp(CVeskSgCamera* pkMainCamera, CVeskSgTextureCache* pkTextureCache) {
    if (!IsRearViewMirrorAllowed()) return false;
    SgCamera* pkMain = pkMainCamera ? pkMainCamera->GetCamera() : nullptr;
    SgRenderer* pkRenderer = pkMain ? pkMain->GetRenderer() : nullptr;
    if (!pkRenderer) return false;
    // The quality decides both the size of the target and the far plane.
    m_iQuality = QualityForWidth(pkRenderer->GetScreenWidth());

    m_spCamera = new CVeskSgCamera(new SgCamera, false);
    m_spScreenCamera = NewScreenCamera(kScreenPort);
    m_spBorderCamera = NewScreenCamera(kBorderPort);
    // If no target size works, the camera stays made, so IsSetUp answers true, but Draw still
    // stops at its texture check.
    if (!CreateTexture(pkRenderer)) return false;
    // The renderer is held only after a target was made on it.
    m_spRenderer = pkRenderer;

    CreateScreen();
    // The shine and the frame image are optional: a missing image only drops that layer.
    if (SgTexture* pkShine = FindImage(pkTextureCache, SHINE_IMAGE)) CreateShine(pkShine);
    CreateBorder();
    if (SgTexture* pkBorder = FindImage(pkTextureCache, BORDER_IMAGE)) CreateBorderImage(pkBorder);
    SetUpFrustum(pkMain->GetFrustum());
    return true;
}

bool CVeskRearViewMirror::CreateTexture(SgRenderer* pkRenderer) {
    const SgTexture::LoadOptions kOptions{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
    // Quality 3 starts at 512 by 256 and the others at 256 by 128; each failure halves both sizes,
    // with a last try at 64 wide (256, 128, 64), after which the set-up fails.
    unsigned int uiWidth = m_iQuality == 3 ? 512 : 256;
    unsigned int uiHeight = uiWidth / 2;
    for (;;) {
        m_spTexture = SgRenderedTexture::Create(uiWidth, uiHeight, pkRenderer, kOptions);
        if (m_spTexture || uiWidth < kMinTargetWidth) break;
        uiWidth /= 2;
        uiHeight /= 2;
    }
    return m_spTexture != nullptr;
}

void CVeskRearViewMirror::CreateScreen() {
    // Maps the rendered target onto the strip with depth test and write off, so depth never hides
    // it behind the main view.
    SgScreenPolygon* pkPolygon = NewPolygon(m_spScreenCamera, kMirrorCorners, kScreenUV);
    SgPropertyState* pkState = pkPolygon->GetPropertyState();
    pkState->SetProperty(NewDepthOff());
    pkState->SetProperty(NewTexturing(0, m_spTexture));
}

void CVeskRearViewMirror::CreateShine(SgTexture* pkImage) {
    m_spShineCamera = NewScreenCamera(kScreenPort);
    SgScreenPolygon* pkPolygon = NewPolygon(m_spShineCamera, kMirrorCorners, kShineUV);
    SgPropertyState* pkState = pkPolygon->GetPropertyState();
    // An opaque shine would need neither blending nor modulation.
    const bool bBlend = SHINE_ALPHA < 0.99f;
    if (bBlend) pkState->SetProperty(NewBlending(false));
    pkState->SetProperty(NewDepthOff());
    // Kept so that Draw can change the shine's alpha each frame.
    m_spShineMaterial = NewMaterial(kWhite, SHINE_ALPHA);
    pkState->SetProperty(m_spShineMaterial);
    pkState->SetProperty(NewTexturing(bBlend ? 2 : 0, pkImage));
}

void CVeskRearViewMirror::CreateBorder() {
    // An untextured, blended veil over the frame's port in pale blue at VEIL_ALPHA; Draw shows it
    // only when there is no shine.
    SgScreenPolygon* pkPolygon = NewPolygon(m_spBorderCamera, kMirrorCorners, nullptr);
    SgPropertyState* pkState = pkPolygon->GetPropertyState();
    pkState->SetProperty(NewBlending(false));
    pkState->SetProperty(NewDepthOff());
    pkState->SetProperty(NewMaterial(kVeilColor, VEIL_ALPHA));
}

void CVeskRearViewMirror::CreateBorderImage(SgTexture* pkImage) {
    m_spBorderImageCamera = NewScreenCamera(kBorderPort);
    // One set of properties is shared by all four quarters; the local pointers keep them alive
    // until they are attached.
    const SgPointer<SgAlphaProperty> spAlpha = NewBlending(true);
    const SgPointer<SgZBufferProperty> spDepth = NewDepthOff();
    const SgPointer<SgTexturingProperty> spTexturing = NewTexturing(0, pkImage);
    for (const BorderQuarter& kQuarter : kBorderQuarters) {
        SgScreenPolygon* pkPolygon = NewPolygon(m_spBorderImageCamera, kQuarter.m_akCorners, kQuarter.m_akUV);
        SgPropertyState* pkState = pkPolygon->GetPropertyState();
        pkState->SetProperty(spAlpha);
        pkState->SetProperty(spDepth);
        pkState->SetProperty(spTexturing);
    }
}

void CVeskRearViewMirror::SetUpFrustum(const SgFrustum& kMain) {
    SgCamera* pkCamera = m_spCamera->GetCamera();
    SgFrustum kFrustum = kMain;
    // Each call clamps the near plane again to the current far plane before setting the frustum,
    // so it runs after every change below.
    auto Apply = [&]() {
        KeepNearPlane(kFrustum);
        pkCamera->SetFrustum(kFrustum);
        pkCamera->InvalidateScreenPolygons();
        pkCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    };
    Apply();
    kFrustum.m_fFar = FarPlaneForQuality(m_iQuality);
    Apply();
    float fHorizontal = 0.0f;
    float fVertical = 0.0f;
    // GetFieldOfView gives full openings in degrees; the half-angle tangents make the frustum
    // symmetric, e.g. a 60 degree vertical opening gives a top of tan 30° ≈ 0.577 and a bottom of
    // -0.577.
    CVeskSgCamera::GetFieldOfView(kFrustum, fHorizontal, fVertical);
    kFrustum.m_fTop = std::tan(fVertical * kHalfDegree);
    kFrustum.m_fBottom = -kFrustum.m_fTop;
    kFrustum.m_fRight = std::tan(fHorizontal * kHalfDegree);
    kFrustum.m_fLeft = -kFrustum.m_fRight;
    Apply();
}

void CVeskRearViewMirror::Place(SgAVObject* pkCarNode) {
    SgCamera* pkCamera = m_spCamera->GetCamera();
    SgPoint3 kForward;
    SgPoint3 kUp;
    // Column 1 of the car's world rotation serves as its forward axis and column 2 as its up axis.
    pkCarNode->GetWorldRotate().GetCol(1, kForward);
    pkCarNode->GetWorldRotate().GetCol(2, kUp);
    // Example: a car at the origin facing +y with up +z puts the camera at (0, 0, 15), looking at
    // (0, -100, 15).
    const SgPoint3 kPosition = pkCarNode->GetWorldTranslate() + kUp * kLift;
    pkCamera->SgAVObject::SetTranslate(kPosition);
    // The world transform is refreshed before LookAtWorldPoint, so the aim starts from the new
    // position, and again after it, so the new rotation is in the world transform before
    // rendering.
    pkCamera->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
    pkCamera->LookAtWorldPoint(kPosition - kForward * kLookBack, kUp);
    pkCamera->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
}

void CVeskRearViewMirror::Draw(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkMainCamera, const Scene& kScene) {
    // The texture check also covers a set-up whose target could not be made.
    if (!IsSetUp() || !m_spTexture) return;
    SgCamera* pkMain = pkMainCamera ? pkMainCamera->GetCamera() : nullptr;
    SgRenderer* pkRenderer = pkMain ? pkMain->GetRenderer() : nullptr;
    SgAVObject* pkCarNode = kScene.m_pkVehicle ? kScene.m_pkVehicle->GetNode() : nullptr;
    // Without the car there is nowhere to look back from.
    if (!pkRenderer || !pkCarNode) return;
    SgCamera* pkCamera = m_spCamera->GetCamera();

    pkCamera->SetLODAdjust(DETAIL_FACTOR);
    Place(pkCarNode);
    if (m_spShineMaterial) {
        SgPoint3 kForward;
        pkCarNode->GetWorldRotate().GetCol(1, kForward);
        // Setting the alpha advances the material's revision, which the renderer watches.
        m_spShineMaterial->SetAlpha(ShineAlphaForFacing(kForward.y));
    }

    // The renderer and the scene are taken from the main camera each frame, and every existing
    // layer is pointed at the same renderer.
    pkCamera->SetRenderer(pkRenderer);
    pkCamera->SetScene(pkMain->GetScene());
    for (SgCamera* pkLayer : {m_spScreenCamera.Get(), m_spBorderCamera.Get(), m_spBorderImageCamera.Get(), m_spShineCamera.Get()})
        if (pkLayer) pkLayer->SetRenderer(pkRenderer);

    // Fog thickened for the mirror: its far plane is much nearer than the main view's.
    CVeskSgScene* pkLevelScene = kInfo.m_pkLevel ? kInfo.m_pkLevel->GetScene() : nullptr;
    SgNode* pkLevelRoot = pkLevelScene ? pkLevelScene->GetRoot() : nullptr;
    SgFogProperty* pkFog = pkLevelRoot ? SgDynamicCast<SgFogProperty>(pkLevelRoot->GetProperty(SgProperty::FOG)) : nullptr;
    // The old depth and the on/off state are kept so they can be restored after the level render;
    // fog is forced on even if the level had it off.
    const float fFogDepth = pkFog ? pkFog->GetDepth() : 0.0f;
    const bool bFogOn = pkFog && pkFog->GetFog();
    if (pkFog) {
        pkFog->SetFog(true);
        pkFog->SetDepth(std::clamp(fFogDepth + kFogDepthRaise, 0.0f, 1.0f));
    }

    SgColor kBackground(kScene.m_kBackgroundColor.x, kScene.m_kBackgroundColor.y, kScene.m_kBackgroundColor.z);
    // A black scene background counts as none: the fog colour is used instead, or the pale blue
    // when there is no fog.
    if (kScene.m_kBackgroundColor == SgPoint3(0.0f, 0.0f, 0.0f)) kBackground = pkFog ? pkFog->GetFogColor() : kNoBackground;

    // A black rectangle behind the frame.
    pkRenderer->SetBackgroundColor(kBlack);
    m_spBorderCamera->ClearViewport(kClearBackAndDepth);

    // A refused switch may still have put the target on the stack; it comes off again in any case.
    const int iTargets = pkRenderer->GetRenderTargetCount();
    const bool bTarget = pkRenderer->PushRenderTarget(m_spTexture);
    if (bTarget) {
        pkRenderer->SetBackgroundColor(kBackground);
        // The target is cleared to the background colour, and the colour is then set back to
        // black.
        pkCamera->ClearViewport(kClearBackAndDepth);
        pkRenderer->SetBackgroundColor(kBlack);

        auto* pkCar = dynamic_cast<CVehicle*>(kScene.m_pkVehicle);
        // Only a car that was visible is hidden and shown again, so a car that was already hidden
        // stays hidden.
        const bool bHideCar = pkCar && pkCar->IsVisible();
        if (bHideCar) pkCar->SetVisible(false);
        // Without a visibility manager the target holds only the cleared background.
        if (kScene.m_pkVizMgr) {
            const SgPointer<SgCamera> spCamera = pkCamera;
            kScene.m_pkVizMgr->CullForCamera(spCamera, kScene.m_pkVizInfo, &kInfo);
            kScene.m_pkVizMgr->PrepareCamera(spCamera, &kInfo);
            kScene.m_pkVizMgr->RenderForCamera(spCamera, &kInfo);
        }
        if (bHideCar) pkCar->SetVisible(true);
        // Fog is restored before the markers draw, so they see the level's own fog.
        if (pkFog) {
            pkFog->SetDepth(fFogDepth);
            pkFog->SetFog(bFogOn);
        }
        if (kScene.m_pkMarkers) kScene.m_pkMarkers->OnRender(kInfo, 0, m_spCamera.Get());
    } else if (pkFog) {
        pkFog->SetDepth(fFogDepth);
        pkFog->SetFog(bFogOn);
    }
    if (pkRenderer->GetRenderTargetCount() > iTargets) pkRenderer->PopRenderTarget();

    // The layers draw over the main view after the target is popped: the picture, then the frame
    // image, then the shine, or the veil when there is no shine.
    m_spScreenCamera->Render();
    if (m_spBorderImageCamera) m_spBorderImageCamera->Render();
    if (m_spShineCamera)
        m_spShineCamera->Render();
    else
        m_spBorderCamera->Render();
}
