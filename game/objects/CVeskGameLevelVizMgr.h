#pragma once
// The visibility manager a level hands its objects to: only the operations the level and its
// objects call. The managers themselves (the chunk visibility of race tracks) derive from it.
#include "Libraries/vesksupport2/CVeskRC.h"

class SgNode;
class CVeskGameObject;
struct CVeskGameFrameInfo;

class CVeskGameLevelVizMgr : public CVeskRC {
public:
    // Called when the level takes the manager, with the scene's root and the caller's argument.
    virtual void Init(SgNode* /*pkRoot*/, const CVeskGameFrameInfo* /*pkInfo*/) {}
    // An object with a node and a visibility mode joins the manager.
    virtual void AddObject(CVeskGameObject* /*pkObject*/) {}
    // An object leaves the manager (when it had a node and a mode).
    virtual void RemoveObject(CVeskGameObject* /*pkObject*/) {}
    // The object leaves the manager for good; the object forgets the manager.
    virtual void DetachObject(CVeskGameObject* /*pkObject*/) {}
};
