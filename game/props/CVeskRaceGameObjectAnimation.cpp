/*
 * Drives a node's keyframe animation from the game clock. Setup binds the node, updates it at time
 * zero and switches every keyframe controller in its subtree to loop on application time. After
 * that, Update moves the node to each frame's time, and any event stops the first controller.
 */
#include "game/props/CVeskRaceGameObjectAnimation.h"

#include <cstring>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

void LoopRaceKeyframeControllers(SgAVObject* pkObject) {
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    // A node named "Scene Root" keeps its own controllers as they are, but its children are still
    // visited.
    if (!pkNode->GetName() || strcmp(pkNode->GetName(), "Scene Root") != 0) {
        for (SgTimeController* pkController = pkNode->GetControllers(); pkController;
             pkController = pkController->GetNext()) {
            if (!pkController->IsKindOf(&SgKeyframeController::ms_RTTI)) continue;
            pkController->SetAnimType(SgTimeController::APP_TIME);
            pkController->SetCycleType(SgTimeController::LOOP);
            pkController->SetActive(true);
        }
    }
    // Recursion only goes through SgNode children. A leaf's controllers are never changed, because
    // the cast at the top fails for it.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) LoopRaceKeyframeControllers(pkNode->GetAt(i));
}

}  // namespace

CVeskRaceGameObjectAnimation::~CVeskRaceGameObjectAnimation() = default;

void CVeskRaceGameObjectAnimation::Setup(SgAVObject* pkNode) {
    SetNode(pkNode, GetVizMode());
    if (!pkNode) return;
    pkNode->Update(0.0f, true);
    LoopRaceKeyframeControllers(pkNode);
}

void CVeskRaceGameObjectAnimation::Update(const CVeskGameFrameInfo& kInfo) {
    if (SgAVObject* pkNode = GetNode()) pkNode->Update(kInfo.m_fTime, true);
}

void CVeskRaceGameObjectAnimation::HandleEvent(intptr_t, const VeskString&) {
    SgAVObject* pkNode = GetNode();
    if (SgTimeController* pkFirst = pkNode ? pkNode->GetControllers() : nullptr) pkFirst->Stop();
}
