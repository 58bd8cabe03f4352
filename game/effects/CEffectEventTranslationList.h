#pragma once
// The event words an effect renames before it acts on them and passes them on, read from the node's
// "EffectEvents" section (from word = to word). A word is renamed once: the list is not followed
// from one entry to the next, so "A=B" and "B=C" turn A into B.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection;

class CEffectEventTranslation : public CVeskRC {
public:
    CEffectEventTranslation(const VeskString& kFrom, const VeskString& kTo) : m_kFrom(kFrom), m_kTo(kTo) {}

    VeskString m_kFrom;
    VeskString m_kTo;
};

class CEffectEventTranslationList : public CVeskRC {
public:
    // The index of the entry whose from word equals the word in any letter case, or -1.
    int Find(const VeskString& kWord) const;
    // Appends every entry of the section whose from word is not there yet, in the section's order;
    // returns how many were added.
    int AddFromSection(const CVeskIniSection& kSection);
    // The word the list turns the word into; the word itself when no entry names it.
    VeskString Translate(const VeskString& kWord) const;

    int GetCount() const { return m_kEntries.GetCount(); }
    const CEffectEventTranslation* GetEntry(int iIndex) const { return m_kEntries[iIndex].Get(); }

private:
    CVeskArray<CVeskRCPtr<CEffectEventTranslation>> m_kEntries;
};

// The section's entries added to the list, which is made when the section has entries and there is
// none yet; returns how many were added.
int ReadEventTranslations(CVeskRCPtr<CEffectEventTranslationList>& spList, const CVeskIniSection* pkSection);
// The word after the list (null: unchanged).
VeskString TranslateEventWord(const CEffectEventTranslationList* pkList, const VeskString& kWord);
