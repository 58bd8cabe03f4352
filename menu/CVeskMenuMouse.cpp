/*
 * Makes and runs the menu's mouse cursor. The type builds the cursor from a scene node. It reads
 * animations before properties, gathers the scene's cameras, queues the resting "Default" loop and
 * hands the cursor to a mouse level. Each update puts the first mouse device's position on the two
 * axis nodes' time lines, then advances the animation manager. Rendering draws pass 0 through the
 * current camera. A cursor change goes through the manager's queue as a one-shot transition
 * followed by the new resting loop.
 */
#include "menu/CVeskMenuMouse.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "input/CVeskDirectInputDevice.h"
#include "input/CVeskInputManager.h"
#include "menu/CVeskMenuMouseLevel.h"
#include "menu/animation/CVeskMenuAnimationNameRef.h"
#include "shell/CVeskSgApplication.h"

constinit const SgRuntimeType CVeskMenuMouse::ms_RTTI("CVeskMenuMouse", &CVeskMenuNode::ms_RTTI);

CVeskMenuMouse::CVeskMenuMouse(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuNode(kName, pkType) {}

CVeskMenuMouse::~CVeskMenuMouse() = default;

SgNode* CVeskMenuMouse::FindNode(const VeskString& kName) const {
    SgAVObject* pkNode = GetNode();
    return pkNode ? SgDynamicCast<SgNode>(pkNode->GetObjectByName(kName.GetText())) : nullptr;
}

void CVeskMenuMouse::SetupFromProperties(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    SetCursor(pkSection->GetStringOrAdd("Cursor", "Default"));
    m_spCursorNode = FindNode(pkSection->GetStringOrAdd("CursorNode", "none"));
    // From here the manager's animations act on the cursor node instead of the object's own node,
    // which ReadAnimations had set.
    if (m_spCursorNode && GetAnimationManager()) GetAnimationManager()->SetSceneNode(m_spCursorNode);
    m_spXAxis = FindNode(pkSection->GetStringOrAdd("XAxis", "none"));
    m_spYAxis = FindNode(pkSection->GetStringOrAdd("YAxis", "none"));
}

VeskString CVeskMenuMouse::WithPressed(const VeskString& kName) const {
    // Reads the pressed flag at call time: with it set, "Hand" becomes "Hand_Pressed".
    return m_bPressed ? kName + "_Pressed" : kName;
}

void CVeskMenuMouse::SetCursor(const VeskString& kName) {
    CVeskMenuAnimationManager* pkManager = GetAnimationManager();
    // This is built before the name changes, because it needs the old name: from "Default" to
    // "Hand" it is "Default_TO_Hand", or "Default_Pressed_TO_Hand_Pressed" while pressed.
    const VeskString kTransition = WithPressed(m_kCursorName) + "_TO_" + WithPressed(kName);
    if (pkManager) pkManager->QueueRef(new CVeskMenuAnimationNameRef(kTransition, false, false, true));
    m_kCursorName = kName;
    if (pkManager) pkManager->QueueRef(new CVeskMenuAnimationNameRef(WithPressed(kName), true, true, false));
}

void CVeskMenuMouse::CollectCameras(SgRenderer* pkRenderer) {
    // Cleared first, so the list holds only this scene's cameras, and none when the object's node
    // is not an SgNode.
    m_kCameras.Clear();
    if (SgNode* pkRoot = SgDynamicCast<SgNode>(GetNode())) m_kCameras.Attach(pkRoot, pkRenderer, false);
}

void CVeskMenuMouse::Update(const CVeskGameFrameInfo& kInfo) {
    // Reset each frame, so without a mouse device, or with one that is not a DirectInput device,
    // both axes get 0, the middle of -1..1.
    m_fX = 0.0f;
    m_fY = 0.0f;
    CVeskSgApplication* pkApplication = kInfo.m_pkApplication ? kInfo.m_pkApplication : GetVeskApplication();
    CVeskInputManager* pkInput = pkApplication ? pkApplication->GetInputManager() : nullptr;
    if (pkInput && pkInput->HasDevice(VeskInputMouse, 0)) {
        if (auto* pkMouse = dynamic_cast<CVeskDirectInputDevice*>(pkInput->GetDevice(VeskInputMouse, 0)))
            pkMouse->GetPosition(&m_fX, &m_fY);
    }
    // x -1 gives time 0 and x 1 gives 2 × 0.016666668, a thirtieth of a second; y is turned
    // around, so y 1 gives 0 and y -1 gives a thirtieth.
    if (m_spXAxis) m_spXAxis->Update((m_fX + 1.0f) * AXIS_TIME_SCALE);
    if (m_spYAxis) m_spYAxis->Update((1.0f - m_fY) * AXIS_TIME_SCALE);
    // Animations advance only after the axes have placed the cursor for this frame.
    if (GetAnimationManager()) GetAnimationManager()->Update(kInfo);
    CVeskMenuNode::Update(kInfo);
}

void CVeskMenuMouse::Render(const CVeskGameFrameInfo&, int iPass) {
    if (iPass != 0) return;
    CVeskSgCamera* pkCamera = m_kCameras.GetCurrent();
    if (pkCamera && pkCamera->GetCamera()) pkCamera->GetCamera()->Render();
}

void CVeskMenuMouse::DetachRelations() {
    m_spCursorNode = nullptr;
    m_spXAxis = nullptr;
    m_spYAxis = nullptr;
    // Each camera lets go of the scene root that holds it as its wrapper goes.
    m_kCameras.Clear();
    CVeskMenuNode::DetachRelations();
}

CVeskMenuMouseType::~CVeskMenuMouseType() = default;

CVeskGameObject* CVeskMenuMouseType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    CVeskRCPtr<CVeskIniFile> spParsed;
    VeskString kName;
    CVeskIniFile* pkIni = DescribeNode(kDescription, "Mouse%d", spParsed, kName);
    auto* pkMouse = new CVeskMenuMouse(kName, this);
    pkMouse->SetNode(pkNode);
    pkMouse->ReadAnimations(pkIni);
    pkMouse->ReadProperties(pkIni);
    pkMouse->SetRenderable(true);
    CVeskSgApplication* pkApplication =
        kDescription.m_pkApplication ? kDescription.m_pkApplication : GetVeskApplication();
    // Without an application there is no renderer, so the cursor gets no cameras and draws
    // nothing.
    pkMouse->CollectCameras(pkApplication ? pkApplication->GetRenderer() : nullptr);
    if (CVeskMenuAnimationManager* pkManager = pkMouse->GetAnimationManager())
        pkManager->QueueRef(new CVeskMenuAnimationNameRef("Default", true, true, false));
    if (auto* pkLevel = dynamic_cast<CVeskMenuMouseLevel*>(kDescription.m_pkLevel)) pkLevel->SetCursor(pkMouse);
    return pkMouse;
}
