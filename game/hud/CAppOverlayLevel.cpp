/*
 * Owns one player's overlay controller and forwards the level's frame to it. CreateController
 * registers the overlay object types and makes the controller, and LoadOverlay then has the
 * controller load the scene file. Without a controller, LoadOverlay loads nothing and Update and
 * Render draw only the base level. Each frame, Update runs the base level and then the controller.
 * Render finds a renderer, first through the controller's camera and then through the application,
 * and takes its accumulator off with AccumulatorDetach for the whole call. The destructor puts the
 * accumulator back on every way out.
 */
#include "game/hud/CAppOverlayLevel.h"

#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "game/hud/CVGOOverlayElementAnimableTextType.h"
#include "game/hud/CVGOOverlayElementAnimableType.h"
#include "game/hud/CVeskGameObjectLocatorType.h"
#include "game/objects/CVeskGameObjectType.h"
#include "menu/text/CVeskMenuTextType.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Takes the renderer's accumulator off while it lives and puts it back when it goes.
class AccumulatorDetach {
public:
    // With a null renderer nothing is taken off, and the destructor has nothing to put back.
    explicit AccumulatorDetach(SgRenderer* pkRenderer) : m_spRenderer(pkRenderer) {
        if (!m_spRenderer) return;
        m_spAccumulator = m_spRenderer->GetAccumulator();
        m_spRenderer->SetAccumulator(nullptr);
    }
    ~AccumulatorDetach() {
        if (m_spRenderer) m_spRenderer->SetAccumulator(m_spAccumulator);
    }
    AccumulatorDetach(const AccumulatorDetach&) = delete;
    AccumulatorDetach& operator=(const AccumulatorDetach&) = delete;

private:
    // Kept so that the destructor restores the accumulator on the same renderer it was taken from.
    SgPointer<SgRenderer> m_spRenderer;
    SgPointer<SgAccumulator> m_spAccumulator;
};

}  // namespace

CAppOverlayLevel::CAppOverlayLevel() : CVeskGameLevel(false, nullptr) {}

// The controller's element handles go before the level's objects do.
CAppOverlayLevel::~CAppOverlayLevel() { m_spController = nullptr; }

void CAppOverlayLevel::Suspend() {}
void CAppOverlayLevel::Resume(void*) {}

void CAppOverlayLevel::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel::Update(kInfo);
    if (m_spController.IsValid()) m_spController->Update(kInfo);
}

void CAppOverlayLevel::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    // The controller's camera comes first; the application's renderer is the fallback when there
    // is no controller, camera or camera renderer.
    SgCamera* pkCamera = m_spController.IsValid() ? m_spController->GetCamera() : nullptr;
    SgRenderer* pkRenderer = pkCamera ? pkCamera->GetRenderer() : nullptr;
    if (!pkRenderer) {
        CVeskSgApplication* pkApplication = GetVeskApplication();
        pkRenderer = pkApplication ? pkApplication->GetRenderer() : nullptr;
    }
    // A named object, so it lives to the end of the function: the controller's draw and the base
    // level's draw both run with the accumulator off.
    const AccumulatorDetach kDetach(pkRenderer);
    // Only pass 0 draws the overlay scene, and it clears depth first, so the scene is not hidden
    // by the depth of what was drawn before.
    if (iPass == 0 && m_spController.IsValid()) m_spController->Render(true);
    CVeskGameLevel::Render(kInfo, iPass);
}

void CAppOverlayLevel::RegisterObjectTypes() {
    CVeskGameObjectType* const apkTypes[] = {new CVeskMenuTextType, new CVGOOverlayElementAnimableType,
                                            new CVGOOverlayElementAnimableTextType, new CVeskGameObjectLocatorType};
    // A type already registered (a second call) stays the level's; the refused copy goes.
    for (CVeskGameObjectType* pkType : apkTypes)
        if (!RegisterObjectType(pkType)) delete pkType;
}

void CAppOverlayLevel::CreateController(CVeskIniFile* pkSettings, CVeskGameObject* pkVehicle) {
    // The types are registered before any scene loads, so that the scene's objects can find their
    // types when they are created.
    RegisterObjectTypes();
    m_spController = new CAppOverlayControllerIndicators(this);
    m_spController->SetVehicle(pkSettings, pkVehicle);
}

bool CAppOverlayLevel::LoadOverlay(const char* pcFileName, const CVeskGameFrameInfo& kDescription,
                                   const int* /*piSplitScreenLayout*/) {
    // With no controller the call does nothing, yet it still reports success.
    if (!m_spController.IsValid()) return true;
    // A null file name becomes an empty name inside the "Vrf" folder.
    const VeskString kPath = CVeskSgApplication::DataPath("Vrf", pcFileName ? pcFileName : "");
    if (!m_spController->Load(kPath.GetText(), kDescription)) return true;
    if (SgCamera* pkCamera = m_spController->GetCamera()) pkCamera->SetViewport(SgRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    return true;
}
