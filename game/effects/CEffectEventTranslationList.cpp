/*
 * Keeps an ordered list of word renamings read from ini sections and looks words up in it by a
 * linear scan.
 */
#include "game/effects/CEffectEventTranslationList.h"

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

int CEffectEventTranslationList::Find(const VeskString& kWord) const {
    for (int i = 0; i < m_kEntries.GetCount(); ++i)
        if (StrCmpFlag(m_kEntries[i]->m_kFrom.GetText(), kWord.GetText(), 0) == 0) return i;
    return -1;
}

int CEffectEventTranslationList::AddFromSection(const CVeskIniSection& kSection) {
    int iAdded = 0;
    for (int i = 0; i < kSection.GetEntryCount(); ++i) {
        const VeskString* pkEntry = kSection.GetEntry(i);
        if (!pkEntry) continue;
        const VeskString kFrom = VeskIniEntryKey(*pkEntry);
        // The earliest entry for a from word wins: later duplicates in the section, and words
        // already read from an earlier section, are skipped.
        if (Find(kFrom) >= 0) continue;
        m_kEntries.Add(CVeskRCPtr<CEffectEventTranslation>(new CEffectEventTranslation(kFrom, VeskIniEntryValue(*pkEntry))));
        ++iAdded;
    }
    return iAdded;
}

VeskString CEffectEventTranslationList::Translate(const VeskString& kWord) const {
    const int iIndex = Find(kWord);
    // The first match is the only one, since AddFromSection never stores a second entry that Find
    // would match.
    return iIndex < 0 ? kWord : m_kEntries[iIndex]->m_kTo;
}

int ReadEventTranslations(CVeskRCPtr<CEffectEventTranslationList>& spList, const CVeskIniSection* pkSection) {
    if (!pkSection || pkSection->GetEntryCount() == 0) return 0;
    // An empty or missing section leaves the pointer unset, which TranslateEventWord treats as no
    // renaming.
    if (!spList.IsValid()) spList = new CEffectEventTranslationList;
    return spList->AddFromSection(*pkSection);
}

VeskString TranslateEventWord(const CEffectEventTranslationList* pkList, const VeskString& kWord) {
    return pkList ? pkList->Translate(kWord) : kWord;
}
