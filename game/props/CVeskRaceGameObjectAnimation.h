#pragma once
// A node whose keyframe animation loops on the game clock; any event stops its first controller.
#include "game/objects/CVeskGameObject.h"

class CVeskRaceGameObjectAnimation : public CVeskGameObject {
public:
    CVeskRaceGameObjectAnimation(const VeskString& kName, CVeskGameObjectType* pkType)
        : CVeskGameObject(kName, pkType) {}
    ~CVeskRaceGameObjectAnimation() override;

    // Binds the node, updates it once and makes every keyframe controller of the subtree (but not
    // of a node named "Scene Root") loop on the application clock, active.
    void Setup(SgAVObject* pkNode);
    // The node's controllers play at the frame time.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Stops the node's first time controller; the event goes no further.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
};
