/*
 * Creates a menu text object for a described scene node, or returns null when there is no node.
 * The object's name comes from the INI's [General] Name, and the geometry is bound before the
 * properties are read and the text is generated.
 */
#include "menu/text/CVeskMenuTextType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "menu/text/CVeskMenuText.h"

CVeskMenuTextType::~CVeskMenuTextType() = default;

CVeskGameObject* CVeskMenuTextType::CreateObject(CVeskGameObjectDescription kDescription) {
    if (!kDescription.m_spNode) return nullptr;
    VeskString kName;
    // The default name is "Text" followed by the type's count, so a count of 3 gives "Text3".
    const VeskString kDefault = VeskString::Format("Text%d", GetCreatedCount());
    if (kDescription.m_pkIni) kDescription.m_pkIni->GetString(kName, "General", "Name", kDefault.GetText());
    else kName = kDefault;
    auto* pkText = new CVeskMenuText(kName, this);
    pkText->SetNode(kDescription.m_spNode, CVeskGameObject::VIZ_NONE);
    pkText->GetGenerator().BindGeometry(kDescription.m_spNode);
    pkText->ReadProperties(kDescription.m_pkIni);
    pkText->GetGenerator().Generate();
    return pkText;
}
