#pragma once
// A table of the texts the game shows, looked up by numeric identifier. Filled from section "TEXT"
// of language INI files: key = identifier as a decimal number, value = the text. The first text
// of an identifier wins, within a file and across files loaded one after another.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;

class CVeskLanguage : public CVeskHeapObject {
public:
    CVeskLanguage();
    virtual ~CVeskLanguage();
    CVeskLanguage(const CVeskLanguage&) = delete;
    CVeskLanguage& operator=(const CVeskLanguage&) = delete;

    // The program's language table, made on first use; the game data fills it.
    static CVeskLanguage* GetInstance();
    static void DestroyInstance();

    // Adds the texts of the file's section "TEXT" (which the file gains, empty, when it lacks it).
    // Equal texts share one string buffer afterwards.
    void Load(CVeskIniFile* file);
    // The text of the identifier, or an empty string that lives for the whole run.
    const VeskString& GetText(int32_t identifier) const;
    int GetCount() const { return m_kTexts.GetCount(); }
    // Forgets every text (before another language is loaded).
    void Clear();

private:
    struct CText : public CVeskHeapObject {
        CText(int32_t id, const VeskString& text) : iIdentifier(id), kText(text) {}
        int32_t iIdentifier;
        VeskString kText;
    };

    static int CompareText(CText* const& element, const int32_t& identifier);

    CVeskSortedArray<CText*, int32_t> m_kTexts;
};
