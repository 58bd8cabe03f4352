#include "menu/CVeskMenuTextGenerator.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskIniSection.h"

void CVeskMenuTextGenerator::ReadSettings(const CVeskIniSection* pkSection) {
    if (pkSection && pkSection->FindEntry("Text")) SetText(pkSection->GetString("Text", ""));
}

void CVeskMenuTextGenerator::SetText(const VeskString& kText) {
    if (strcmp(kText.GetText(), m_kText.GetText()) == 0) return;
    m_kText = kText;
    m_bChanged = true;
}

void CVeskMenuTextGenerator::Generate() {
    if (!m_bChanged) return;
    m_bChanged = false;
    ++m_iGenerations;
}
