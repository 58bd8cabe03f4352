/*
 * Fills and searches the pair list. Pairs are appended in order, and each lookup walks them from
 * the front, so with duplicate names or values the earliest pair wins.
 */
#include "Libraries/vesksupport2/CVeskIntPairList.h"

#include "Libraries/vesksupport2/VeskStringHelpers.h"

CVeskIntPairList::~CVeskIntPairList() = default;

bool CVeskIntPairList::Add(CVeskIntPair* pair) {
    // Holds a fresh pair (count 0) alive while the array grows, whatever becomes of the append.
    const CVeskRCPtr<CVeskIntPair> held(pair);
    return m_kPairs.Add(held) != nullptr;
}

bool CVeskIntPairList::Add(const char* name, int32_t value) {
    CVeskIntPair* pair = new CVeskIntPair(VeskString(name), value);
    // A failed append returns false while the pair was already passed to Add, which held it
    // through its own counted reference.
    return pair && Add(pair);
}

int CVeskIntPairList::IndexOf(const char* name) const {
    for (int i = 0; i < m_kPairs.GetCount(); ++i) {
        const CVeskIntPair* pair = GetAt(i);
        // Null entries are skipped rather than read.
        if (pair && StrCmpFlag(pair->GetName().GetText(), name, 0) == 0) return i;
    }
    return -1;
}

int CVeskIntPairList::FindValue(int32_t value) const {
    for (int i = 0; i < m_kPairs.GetCount(); ++i) {
        const CVeskIntPair* pair = GetAt(i);
        if (pair && pair->GetValue() == value) return i;
    }
    return -1;
}

int32_t CVeskIntPairList::FindValueByName(const char* name, int32_t notFound) const {
    const int index = IndexOf(name);
    // IndexOf only returns indices of non-null pairs, so reading the value here is not reached
    // with a null pair.
    return index >= 0 ? GetAt(index)->GetValue() : notFound;
}
