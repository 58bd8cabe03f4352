#pragma once
// A CVeskArray kept in the order of a compare callback, searched by bisection. The callback
// compares an element with a key and returns a negative number, 0 or a positive number.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"

template <class T, class K = T>
class CVeskSortedArray : public CVeskArray<T> {
public:
    using CompareFunc = int (*)(const T& element, const K& key);

    // Bits of the flags word.
    static constexpr uint32_t FLAG_DESCENDING = 1u << 0;
    static constexpr uint32_t FLAG_UNIQUE = 1u << 1;

    explicit CVeskSortedArray(CompareFunc compare = nullptr, int order = 0, bool unique = false)
        : m_pfnCompare(compare) {
        SetOrder(order);
        SetUnique(unique);
    }

    void SetCompare(CompareFunc compare) { m_pfnCompare = compare; }
    CompareFunc GetCompare() const { return m_pfnCompare; }
    // 0 = ascending by the callback's sign, anything else descending.
    void SetOrder(int order) { SetFlag(FLAG_DESCENDING, order != 0); }
    int GetOrder() const { return (m_uiFlags & FLAG_DESCENDING) ? 1 : 0; }
    // Set: an element equal to one present is not inserted.
    void SetUnique(bool unique) { SetFlag(FLAG_UNIQUE, unique); }
    bool IsUnique() const { return (m_uiFlags & FLAG_UNIQUE) != 0; }

    // The index of an equal element (found set; with duplicates, whichever the bisection meets
    // first) or the index at which the key would be inserted (found cleared).
    int Search(const K& key, bool* found) const { return Bisect(key, 0, this->GetCount() - 1, found); }

    // The same answers, but for 9 or more elements the two ends are tried before bisecting the
    // elements between them.
    int SearchEndsFirst(const K& key, bool* found) const {
        const int count = this->GetCount();
        if (count < 9) return Search(key, found);
        int c = Compare(*this->GetAt(0), key);
        if (c == 0) return Result(0, true, found);
        if (c > 0) return Result(0, false, found);
        c = Compare(*this->GetAt(count - 1), key);
        if (c == 0) return Result(count - 1, true, found);
        if (c < 0) return Result(count, false, found);
        return Bisect(key, 1, count - 2, found);
    }

    // Inserts the element at its place unless an equal one is present; returns whether it did.
    bool InsertUnique(const T& element) {
        bool found = false;
        const int index = Search(element, &found);
        if (found) return false;
        return this->InsertAt(index, 1, element) != nullptr;
    }

    // Inserts the element at its place; returns the index, or -1 when the unique flag refused it
    // (or no room could be had).
    int InsertSorted(const T& element) {
        bool found = false;
        const int index = Search(element, &found);
        if (found && IsUnique()) return -1;
        return this->InsertAt(index, 1, element) ? index : -1;
    }

private:
    void SetFlag(uint32_t flag, bool set) { m_uiFlags = set ? (m_uiFlags | flag) : (m_uiFlags & ~flag); }

    // The callback's sign, turned round for descending order, so that the bisection reads the
    // same both ways.
    int Compare(const T& element, const K& key) const {
        const int c = m_pfnCompare(element, key);
        const int sign = c < 0 ? -1 : (c > 0 ? 1 : 0);
        return (m_uiFlags & FLAG_DESCENDING) ? -sign : sign;
    }

    static int Result(int index, bool found, bool* foundOut) {
        if (foundOut) *foundOut = found;
        return index;
    }

    int Bisect(const K& key, int lo, int hi, bool* found) const {
        if (this->GetCount() == 0) return Result(0, false, found);
        int mid = lo;
        bool movedLo = false;
        while (lo <= hi) {
            mid = lo + (hi - lo) / 2;
            const int c = Compare(*this->GetAt(mid), key);
            if (c == 0) return Result(mid, true, found);
            movedLo = c < 0;
            if (movedLo)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return Result(movedLo ? mid + 1 : mid, false, found);
    }

    CompareFunc m_pfnCompare;
    uint32_t m_uiFlags = 0;
};
