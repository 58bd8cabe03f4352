/*
 * Creates text elements through the animable path, then binds the text generator to the element's
 * node, reads the properties again and generates the first text.
 */
#include "game/hud/CVGOOverlayElementAnimableTextType.h"

#include "game/hud/CVGOOverlayElementAnimableText.h"

CVGOOverlayElementAnimableTextType::~CVGOOverlayElementAnimableTextType() = default;

CVeskGameObject* CVGOOverlayElementAnimableTextType::CreateObject(CVeskGameObjectDescription kDescription) {
    // The cast relies on this type's NewElement, called inside CreateAnimable, making a
    // CVGOOverlayElementAnimableText.
    auto* pkElement = static_cast<CVGOOverlayElementAnimableText*>(CreateAnimable(kDescription));
    if (!pkElement) return nullptr;
    pkElement->m_kTextGenerator.BindGeometry(pkElement->GetNode());
    pkElement->ReadProperties(kDescription.m_pkIni);
    pkElement->m_kTextGenerator.Generate();
    return pkElement;
}

CVGOOverlayElement* CVGOOverlayElementAnimableTextType::NewElement(const VeskString& kName) {
    return new CVGOOverlayElementAnimableText(kName, this);
}
