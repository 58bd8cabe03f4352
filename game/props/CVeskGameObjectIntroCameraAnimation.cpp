/*
 * Plays an intro camera path once. Setup hides every direct child of the path node and binds the
 * node as the base animation does. It also sets the node's own keyframe controller to application
 * time, clamped at its ends. On its first update the object takes that controller's last key time
 * as the end. From then on it waits until Start is called, then advances its own time by each
 * frame step and updates the node at that time until the end is reached. The type names each
 * object after its node and the created count.
 */
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// The node's own keyframe controller, or null.
SgTimeController* OwnKeyframeController(SgAVObject* pkNode) {
    // Walks the node's controller list and returns the first keyframe controller it finds; a null
    // node gives null.
    for (SgTimeController* pkController = pkNode ? pkNode->GetControllers() : nullptr; pkController;
         pkController = pkController->GetNext()) {
        if (pkController->IsKindOf(&SgKeyframeController::ms_RTTI)) return pkController;
    }
    return nullptr;
}

// The child is drawn fully transparent: the path's markers are not to be seen.
void MakeInvisible(SgAVObject* pkChild) {
    // A material and an alpha property are attached when the child lacks them, so the zero alpha
    // takes effect either way.
    auto* pkMaterial = static_cast<SgMaterialProperty*>(pkChild->GetProperty(SgProperty::MATERIAL));
    if (!pkMaterial) {
        pkMaterial = new SgMaterialProperty;
        pkChild->AttachProperty(pkMaterial);
    }
    pkMaterial->SetAlpha(0.0f);
    auto* pkAlpha = static_cast<SgAlphaProperty*>(pkChild->GetProperty(SgProperty::ALPHA));
    if (!pkAlpha) {
        pkAlpha = new SgAlphaProperty;
        pkChild->AttachProperty(pkAlpha);
    }
    // Source-alpha blending with a material alpha of 0 draws nothing of the child.
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    pkChild->UpdateProperties();
}

}  // namespace

CVeskGameObjectIntroCameraAnimation::~CVeskGameObjectIntroCameraAnimation() = default;

void CVeskGameObjectIntroCameraAnimation::Setup(SgAVObject* pkNode) {
    // Only a grouping node has children to hide; for any other node this step is skipped.
    if (auto* pkParent = SgDynamicCast<SgNode>(pkNode)) {
        for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i) {
            if (SgAVObject* pkChild = pkParent->GetAt(i)) MakeInvisible(pkChild);
        }
    }
    CVeskRaceGameObjectAnimation::Setup(pkNode);
    // These calls come after the base Setup, so whatever it set on this controller is replaced.
    if (SgTimeController* pkOwn = OwnKeyframeController(pkNode)) {
        pkOwn->SetAnimType(SgTimeController::APP_TIME);
        pkOwn->SetCycleType(SgTimeController::CLAMP);
        pkOwn->SetActive(true);
    }
}

void CVeskGameObjectIntroCameraAnimation::Update(const CVeskGameFrameInfo& kInfo) {
    SgAVObject* pkNode = GetNode();
    if (HasFlag(FLAG_NEVER_UPDATED)) {
        SgTimeController* pkOwn = OwnKeyframeController(pkNode);
        // Without a keyframe controller the end is 0, so the time never advances.
        m_fEndTime = pkOwn ? pkOwn->GetHiKeyTime() : 0.0f;
    }
    // For example, with end 10 and step 0.5, time 9.8 becomes 10.3 and the next check stops it, so
    // the time can pass the end by up to one step.
    if (!m_bStarted || !(m_fTime < m_fEndTime)) return;
    m_fTime += kInfo.m_fFrameStep;
    if (pkNode) pkNode->Update(m_fTime, true);
}

CVeskGameObjectIntroCameraAnimationType::~CVeskGameObjectIntroCameraAnimationType() = default;

CVeskGameObject* CVeskGameObjectIntroCameraAnimationType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectIntroCameraAnimation(kName, this);
}

CVeskGameObject* CVeskGameObjectIntroCameraAnimationType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    auto* pkObject = static_cast<CVeskGameObjectIntroCameraAnimation*>(
        NewInstance(VeskString::Format("%s_%d", GetObjectNameForMessage(pkNode).GetText(), GetCreatedCount())));
    pkObject->Setup(pkNode);
    return pkObject;
}
