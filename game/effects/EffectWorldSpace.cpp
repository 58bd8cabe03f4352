/*
 * Hangs effect nodes directly under the level's scene root. GetEffectSceneRoot finds the root, and
 * MoveUnderSceneRoot reparents the node and then sets its local transform.
 */
#include "game/effects/EffectWorldSpace.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"

SgNode* GetEffectSceneRoot(const CVeskGameFrameInfo& kInfo, const CVeskGameObject* pkObject) {
    // The frame's level takes precedence over the object's own level.
    const CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : (pkObject ? pkObject->GetLevel() : nullptr);
    return pkLevel && pkLevel->GetScene() ? pkLevel->GetScene()->GetRoot() : nullptr;
}

bool MoveUnderSceneRoot(SgAVObject* pkNode, SgNode* pkRoot, bool bKeepWorld) {
    // A node already under the root, or the root itself, is left alone and false is returned.
    if (!pkNode || !pkRoot || pkNode->GetParent() == pkRoot || pkNode == pkRoot) return false;
    // The world transform is read before AttachChild, because reparenting changes what it would
    // report.
    const SgMatrix3 kRotate = bKeepWorld ? pkNode->GetWorldRotate() : SgMatrix3::IDENTITY;
    const SgPoint3 kTranslate = bKeepWorld ? pkNode->GetWorldTranslate() : SgPoint3::ZERO;
    const float fScale = bKeepWorld ? pkNode->GetWorldScale() : 1.0f;
    pkRoot->AttachChild(pkNode);
    // If the attach did not take, the transform is left untouched.
    if (pkNode->GetParent() != pkRoot) return false;
    pkNode->SetRotate(kRotate);
    pkNode->SetTranslate(kTranslate);
    pkNode->SetScale(fScale);
    // Updating at once makes the world transform match the new local one before the next frame.
    pkNode->Update(-1.0f, false);
    return true;
}
