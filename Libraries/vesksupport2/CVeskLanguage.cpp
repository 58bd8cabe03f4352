/*
 * Keeps the language texts as heap CText objects in an array sorted by identifier. Load inserts
 * into the array and GetText finds texts by searching it. The table owns the texts: Clear deletes
 * them, and the destructor calls Clear. One instance is made lazily and is destroyed only through
 * DestroyInstance.
 */
#include "Libraries/vesksupport2/CVeskLanguage.h"

#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskStringPool.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"

namespace {
CVeskLanguage* s_pkInstance = nullptr;
}

CVeskLanguage::CVeskLanguage() : m_kTexts(CompareText, 0, true) {}

CVeskLanguage* CVeskLanguage::GetInstance() {
    if (!s_pkInstance) s_pkInstance = new CVeskLanguage;
    return s_pkInstance;
}

void CVeskLanguage::DestroyInstance() {
    // Resetting the pointer lets a later GetInstance build a fresh table, and a second
    // DestroyInstance deletes null.
    delete s_pkInstance;
    s_pkInstance = nullptr;
}

CVeskLanguage::~CVeskLanguage() { Clear(); }

int CVeskLanguage::CompareText(CText* const& element, const int32_t& identifier) {
    return element->iIdentifier < identifier ? -1 : (element->iIdentifier > identifier ? 1 : 0);
}

void CVeskLanguage::Clear() {
    // The array holds raw owning pointers, so each text is deleted before the array is emptied.
    for (int i = 0; i < m_kTexts.GetCount(); ++i) delete m_kTexts[i];
    m_kTexts.Clear(true);
}

void CVeskLanguage::Load(CVeskIniFile* file) {
    if (!file) return;
    const CVeskIniSection* section = file->GetOrAddSection("TEXT");
    for (int i = 0; i < section->GetEntryCount(); ++i) {
        const VeskString& entry = *section->GetEntry(i);
        // A key that is not a number reads as identifier 0 through atoi, so "abc" and "0" collide
        // and only the first of them is kept.
        const int32_t identifier = atoi(VeskIniEntryKey(entry).GetText());
        bool found = false;
        const int index = m_kTexts.Search(identifier, &found);
        // An identifier already present, from this file or an earlier Load, is skipped; otherwise
        // the search's index is where the new text keeps the array sorted.
        if (found) continue;
        CText* text = new CText(identifier, VeskIniEntryValue(entry));
        if (!text || !m_kTexts.InsertAt(index, 1, text)) VeskLowLevelAbort("CVeskLanguage: out of memory", __FILE__, __LINE__);
    }
    const CVeskRCPtr<CVeskStringPool> pool(new CVeskStringPool);
    if (pool.IsNull()) return;
    // Sharing runs over the whole table, so texts from earlier loads are pooled together with the
    // new ones.
    for (int i = 0; i < m_kTexts.GetCount(); ++i) m_kTexts[i]->kText = pool->Share(m_kTexts[i]->kText);
}

const VeskString& CVeskLanguage::GetText(int32_t identifier) const {
    static const VeskString s_kEmpty;
    bool found = false;
    const int index = m_kTexts.Search(identifier, &found);
    // The reference points into a heap CText, so later inserts don't move it; it lasts until Clear
    // deletes that text.
    return found ? m_kTexts[index]->kText : s_kEmpty;
}
