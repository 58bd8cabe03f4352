#pragma once
// The list of every live object of a kind (textures, blit sources), oldest first, linked through
// the objects' own m_pkListPrevious and m_pkListNext (the kind makes this class its friend).
template <class T>
class SgLiveList {
public:
    T* GetHead() const { return m_pkHead; }
    T* GetTail() const { return m_pkTail; }

    void Append(T* pkItem) {
        pkItem->m_pkListPrevious = m_pkTail;
        pkItem->m_pkListNext = nullptr;
        if (m_pkTail) {
            m_pkTail->m_pkListNext = pkItem;
        } else {
            m_pkHead = pkItem;
        }
        m_pkTail = pkItem;
    }

    void Remove(T* pkItem) {
        if (pkItem->m_pkListPrevious) {
            pkItem->m_pkListPrevious->m_pkListNext = pkItem->m_pkListNext;
        } else if (m_pkHead == pkItem) {
            m_pkHead = pkItem->m_pkListNext;
        }
        if (pkItem->m_pkListNext) {
            pkItem->m_pkListNext->m_pkListPrevious = pkItem->m_pkListPrevious;
        } else if (m_pkTail == pkItem) {
            m_pkTail = pkItem->m_pkListPrevious;
        }
        pkItem->m_pkListPrevious = nullptr;
        pkItem->m_pkListNext = nullptr;
    }

private:
    T* m_pkHead = nullptr;
    T* m_pkTail = nullptr;
};
