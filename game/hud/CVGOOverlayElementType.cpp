/*
 * Builds an element for a scene node: the element class comes from the virtual NewElement, and the
 * node, animations and properties are then read onto it.
 */
#include "game/hud/CVGOOverlayElementType.h"

#include "game/hud/CVGOOverlayElement.h"

CVGOOverlayElementType::~CVGOOverlayElementType() = default;

CVGOOverlayElement* CVGOOverlayElementType::CreateElement(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    CVGOOverlayElement* pkElement =
        NewElement(VeskString::Format("%s_%d", pkNode->GetName() ? pkNode->GetName() : "", GetCreatedCount()));
    if (!pkElement) return nullptr;
    pkElement->SetNode(pkNode, CVeskGameObject::VIZ_NONE);
    pkElement->ReadAnimations(kDescription.m_pkIni);
    pkElement->ReadProperties(kDescription.m_pkIni);
    return pkElement;
}

CVGOOverlayElement* CVGOOverlayElementType::NewElement(const VeskString& kName) {
    return new CVGOOverlayElement(kName, this);
}
