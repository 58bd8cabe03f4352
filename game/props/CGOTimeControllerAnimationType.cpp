/*
 * Creates the time-controller animation object for a scene node: without a node nothing is made;
 * otherwise the object is named from the type name and created count, bound to the node, set up
 * from the node and its settings, and given the node as its extra node.
 */
#include "game/props/CGOTimeControllerAnimationType.h"

#include "game/props/CGOTimeControllerAnimation.h"

CGOTimeControllerAnimationType::~CGOTimeControllerAnimationType() = default;

CVeskGameObject* CGOTimeControllerAnimationType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    auto* pkObject =
        new CGOTimeControllerAnimation(VeskString::Format("%s_%d", TYPE_NAME, GetCreatedCount()), this);
    pkObject->SetNode(pkNode, pkObject->GetVizMode());
    pkObject->Setup(pkNode, kDescription.m_pkIni);
    pkObject->SetExtraNode(pkNode, true);
    return pkObject;
}
