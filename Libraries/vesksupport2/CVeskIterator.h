#pragma once
// The abstract walk over a collection that the game's menus use, and its implementation over a
// CVeskArray.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"

template <class T>
class CVeskIterator : public CVeskObject {
public:
    // Virtual so that an iterator held through this base can be deleted through it.
    virtual ~CVeskIterator() = default;
    virtual T Current() const = 0;
    virtual bool IsDone() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
};

// Starts before the first element: call First before reading.
template <class T>
class CVeskArrayIterator : public CVeskIterator<T> {
public:
    explicit CVeskArrayIterator(const CVeskArray<T>& array) : m_pkArray(&array) {}

    // A copy of the current element; an empty element when the walk is not on one (before First
    // or past the end).
    T Current() const override {
        if (m_iIndex < 0 || m_iIndex >= m_pkArray->GetCount()) return T();
        return *m_pkArray->GetAt(m_iIndex);
    }
    bool IsDone() const override { return m_iIndex >= m_pkArray->GetCount(); }
    void First() override { m_iIndex = 0; }
    void Next() override { ++m_iIndex; }

    int GetIndex() const { return m_iIndex; }
    const CVeskArray<T>& GetArray() const { return *m_pkArray; }

private:
    const CVeskArray<T>* m_pkArray;
    int m_iIndex = -1;
};
