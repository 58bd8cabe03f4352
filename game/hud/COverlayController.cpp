/*
 * Rebuilds the overlay from a scene file. Load gives the level a new scene, drops the old camera
 * and elements, and loads the file at a fixed texture quality. It then creates the level's
 * objects, keeps weak references to the overlay elements among them and takes the scene's first
 * camera. Render draws through that camera. GetElement returns null for indices out of range and
 * for elements that are gone.
 */
#include "game/hud/COverlayController.h"

#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/hud/CAppOverlayLevel.h"
#include "game/hud/CVGOOverlayElement.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"

namespace {

// Pops on every way out of the load.
class OverlayTextureQualityScope {
public:
    // The push lasts as long as the object does, so the pop also runs on both early failure
    // returns of Load.
    explicit OverlayTextureQualityScope(int iLevel) { PushTextureQuality(iLevel); }
    ~OverlayTextureQualityScope() { PopTextureQuality(); }
    OverlayTextureQualityScope(const OverlayTextureQualityScope&) = delete;
    OverlayTextureQualityScope& operator=(const OverlayTextureQualityScope&) = delete;
};

}  // namespace

COverlayController::COverlayController(CAppOverlayLevel* pkLevel) : m_pkLevel(pkLevel) {}

COverlayController::~COverlayController() { m_kElements.Clear(true); }

CVGOOverlayElement* COverlayController::GetElement(int iIndex) const {
    // A negative index or one past the count gives null and is not treated as an error.
    if (iIndex < 0 || iIndex >= m_kElements.GetCount()) return nullptr;
    return static_cast<CVGOOverlayElement*>(static_cast<CVeskGameObject*>(m_kElements[iIndex].Get()));
}

bool COverlayController::Load(const char* pcScenePath, const CVeskGameFrameInfo& kDescription) {
    // A new scene for each load is handed to the level before any object is created, so the
    // created objects belong to it.
    m_spScene = new CVeskSgScene;
    if (m_pkLevel) m_pkLevel->SetScene(m_spScene.Get());
    m_spCamera = nullptr;
    m_kElements.Clear(true);

    const OverlayTextureQualityScope kQuality(OVERLAY_TEXTURE_QUALITY);
    VeskString kError;
    if (!m_spScene->Load(pcScenePath ? pcScenePath : "", kError, false)) {
        VeskErrorLog(VeskString::Format("Overlay: %s", kError.GetText()).GetText());
        return false;
    }
    if (m_pkLevel) {
        CVeskGameLevelStateCreateObjects kCreate(m_pkLevel);
        kCreate.CreateAllNow(kDescription);
        // Every object of the level is checked, and only overlay elements are kept; objects made
        // by other types, such as locators, are skipped.
        for (int i = 0; i < m_pkLevel->GetObjectCount(); ++i) {
            if (auto* pkElement = dynamic_cast<CVGOOverlayElement*>(m_pkLevel->GetObject(i)))
                m_kElements.Add(CVeskObjectRef(pkElement));
        }
    }
    CVeskSgSceneCameraList& kCameras = m_spScene->GetCameras();
    // Only the first camera of the scene is used, and a null entry counts as none.
    if (kCameras.GetCount() > 0 && kCameras.GetAt(0)) m_spCamera = kCameras.GetAt(0)->GetCamera();
    // A scene without a camera fails the load, although its objects have already been created and
    // the scene stays the level's.
    if (!m_spCamera) {
        VeskErrorLog(VeskString::Format("Overlay: %s has no camera", pcScenePath ? pcScenePath : "").GetText());
        return false;
    }
    return true;
}

void COverlayController::Update(const CVeskGameFrameInfo&) {}

void COverlayController::Render(bool bClear) {
    // Held for the draw: the camera belongs to the scene, which the draw does not change.
    const SgPointer<SgCamera> spCamera = m_spCamera;
    if (!spCamera) return;
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME, false);
    // Only depth is cleared, so the overlay draws on top of the frame's colours without erasing
    // them.
    if (bClear) spCamera->ClearViewport(SgRenderer::CLEAR_ZBUFFER);
    spCamera->Render();
}
