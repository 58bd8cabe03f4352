#include "menu/CVeskMenuNode.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"

CVeskMenuNode::~CVeskMenuNode() { ClearAnimations(); }

void CVeskMenuNode::SetupFromProperties(CVeskIniSection*) {}

void CVeskMenuNode::ClearAnimations() {
    for (int i = 0; i < m_kAnimations.GetCount(); ++i) delete m_kAnimations[i];
    m_kAnimations.Clear(true);
}

void CVeskMenuNode::ReadAnimations(CVeskIniFile* pkIni) {
    ClearAnimations();
    const CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("Animations") : nullptr;
    if (!pkSection) return;
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        const VeskString& kEntry = *pkSection->GetEntry(i);
        const int iItems = VeskIniEntryListCount(kEntry);
        auto* pkAnimation = new CVeskMenuAnimation;
        pkAnimation->m_kName = VeskIniEntryKey(kEntry);
        pkAnimation->m_iStartFrame = iItems > 0 ? VeskIniEntryListInt(kEntry, 0) : 0;
        pkAnimation->m_iEndFrame = iItems > 1 ? VeskIniEntryListInt(kEntry, 1) : pkAnimation->m_iStartFrame;
        pkAnimation->m_fDuration = iItems > 2 ? static_cast<float>(VeskIniEntryListInt(kEntry, 2)) * 0.01f : 0.0f;
        m_kAnimations.Add(pkAnimation);
    }
}

void CVeskMenuNode::ReadProperties(CVeskIniFile* pkIni) {
    SetupFromProperties(pkIni ? pkIni->FindSection("Properties") : nullptr);
}
