#pragma once
// Effects that move through the world (the trail's tube, a planetoid) hang their node directly
// under the level's scene root, so that its local transform is its world transform.
class CVeskGameObject;
class SgAVObject;
class SgNode;
struct CVeskGameFrameInfo;

// The scene root of the frame's level, else of the object's level; null without one.
SgNode* GetEffectSceneRoot(const CVeskGameFrameInfo& kInfo, const CVeskGameObject* pkObject);
// Moves the node under the root when it is not there yet, then updates it. With bKeepWorld it stays
// where it was in the world; without, its local transform becomes the identity. True when moved.
bool MoveUnderSceneRoot(SgAVObject* pkNode, SgNode* pkRoot, bool bKeepWorld);
