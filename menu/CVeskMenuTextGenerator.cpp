/*
 * Holds a menu text with a change flag. SetText and SetTextID raise the flag only when the content
 * really differs, and Generate clears it and counts one generation.
 */
#include "menu/CVeskMenuTextGenerator.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"

void CVeskMenuTextGenerator::ReadSettings(const CVeskIniSection* pkSection) {
    if (pkSection && pkSection->FindEntry("Text")) SetText(pkSection->GetString("Text", ""));
}

void CVeskMenuTextGenerator::SetText(const VeskString& kText) {
    // Content is compared, not identity: equal text leaves the flag, so Generate counts nothing.
    if (strcmp(kText.GetText(), m_kText.GetText()) == 0) return;
    m_kText = kText;
    m_bChanged = true;
}

void CVeskMenuTextGenerator::SetTextID(int32_t iTextId) {
    const CVeskLanguage* pkLanguage = CVeskLanguage::GetInstance();
    SetText(pkLanguage ? pkLanguage->GetText(iTextId) : VeskString());
}

void CVeskMenuTextGenerator::Generate() {
    if (!m_bChanged) return;
    m_bChanged = false;
    ++m_iGenerations;
}
