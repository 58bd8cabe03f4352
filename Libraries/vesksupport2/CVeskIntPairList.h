#pragma once
// A named table of names and numbers, through which enumerations are written in INI files. Names
// are looked up without regard to case; the first match counts.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIntPair.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIntPairList : public CVeskRC {
public:
    explicit CVeskIntPairList(const VeskString& name) : m_kName(name) {}
    ~CVeskIntPairList() override;

    const VeskString& GetName() const { return m_kName; }
    int GetCount() const { return m_kPairs.GetCount(); }
    CVeskIntPair* GetAt(int index) const { return m_kPairs.GetAt(index)->Get(); }
    const CVeskArray<CVeskRCPtr<CVeskIntPair>>& GetPairs() const { return m_kPairs; }

    // Appends the pair with a reference of the list's own; false when no room could be had.
    bool Add(CVeskIntPair* pair);
    // Makes a pair of the name and value and appends it.
    bool Add(const char* name, int32_t value);

    // Index of the first pair with that name (ignoring case), or -1.
    int IndexOf(const char* name) const;
    int FindName(const char* name) const { return IndexOf(name); }
    // Index of the first pair with that value, or -1.
    int FindValue(int32_t value) const;
    // The value of the first pair with that name (ignoring case), or notFound.
    int32_t FindValueByName(const char* name, int32_t notFound = -1) const;

private:
    VeskString m_kName;
    CVeskArray<CVeskRCPtr<CVeskIntPair>> m_kPairs;
};
