#pragma once
// Singly linked list whose first node lives inside the owner, so that the common lists of zero or
// one item (properties, effects, culling callbacks) allocate nothing. Every node holds an item
// except the first node of an empty list. T is a plain pointer or an SgPointer; lists of
// SgPointers hold one reference per node. Null items are never stored.
#include <new>

#include "Libraries/vesksupport2/VeskMem.h"

template <class T>
class SgTList : public CVeskHeapObject {
public:
    struct Node {
        T m_item{};
        Node* m_pkNext = nullptr;
    };
    // Iteration position: the node GetNext returns next, null after the last.
    using Position = const Node*;

    SgTList() = default;
    ~SgTList() { RemoveAll(); }

    SgTList(const SgTList&) = delete;
    SgTList& operator=(const SgTList&) = delete;

    // The first node takes the new item; its old item moves to a new node right behind it.
    void AddHead(const T& kItem) {
        if (!kItem) return;
        if (m_kFirst.m_item) {
            Node* pkNode = NewNode(m_kFirst.m_item);
            if (!pkNode) return;
            pkNode->m_pkNext = m_kFirst.m_pkNext;
            m_kFirst.m_pkNext = pkNode;
        }
        m_kFirst.m_item = kItem;
    }

    void AddTail(const T& kItem) {
        if (!kItem) return;
        Node* pkLast = &m_kFirst;
        while (pkLast->m_pkNext) pkLast = pkLast->m_pkNext;
        if (!pkLast->m_item) {
            pkLast->m_item = kItem;
            return;
        }
        pkLast->m_pkNext = NewNode(kItem);
    }

    // Removes the first node holding the item. When that is the first node, it takes over the
    // second node's item and link and the second node is freed.
    void Remove(const T& kItem) {
        if (!kItem || !m_kFirst.m_item) return;
        if (m_kFirst.m_item == kItem) {
            Node* pkSecond = m_kFirst.m_pkNext;
            if (pkSecond) {
                m_kFirst.m_item = pkSecond->m_item;
                m_kFirst.m_pkNext = pkSecond->m_pkNext;
                FreeNode(pkSecond);
            } else {
                m_kFirst.m_item = T();
            }
            return;
        }
        for (Node* pkPrev = &m_kFirst; pkPrev->m_pkNext; pkPrev = pkPrev->m_pkNext) {
            Node* pkNode = pkPrev->m_pkNext;
            if (pkNode->m_item == kItem) {
                pkPrev->m_pkNext = pkNode->m_pkNext;
                FreeNode(pkNode);
                return;
            }
        }
    }

    void RemoveAll() {
        while (Node* pkNode = m_kFirst.m_pkNext) {
            m_kFirst.m_pkNext = pkNode->m_pkNext;
            FreeNode(pkNode);
        }
        m_kFirst.m_item = T();
    }

    Position GetHeadPos() const { return m_kFirst.m_item ? &m_kFirst : nullptr; }

    // The item at the position (for SgPointer items a new reference); the position moves on.
    T GetNext(Position& pos) const {
        if (!pos) return T();
        const Node* pkNode = pos;
        pos = pkNode->m_pkNext;
        return pkNode->m_item;
    }

    unsigned int GetSize() const {
        unsigned int uiCount = 0;
        for (const Node* pkNode = &m_kFirst; pkNode; pkNode = pkNode->m_pkNext) {
            if (pkNode->m_item) ++uiCount;
        }
        return uiCount;
    }
    bool IsEmpty() const { return !m_kFirst.m_item; }

    bool Contains(const T& kItem) const {
        if (!kItem) return false;
        for (const Node* pkNode = &m_kFirst; pkNode; pkNode = pkNode->m_pkNext) {
            if (pkNode->m_item == kItem) return true;
        }
        return false;
    }

private:
    static Node* NewNode(const T& kItem) {
        void* pvMemory = VeskMem::Alloc(sizeof(Node));
        if (!pvMemory) return nullptr;
        Node* pkNode = new (pvMemory) Node;
        pkNode->m_item = kItem;
        return pkNode;
    }
    static void FreeNode(Node* pkNode) {
        pkNode->~Node();
        VeskMem::Free(pkNode, sizeof(Node));
    }

    Node m_kFirst;
};
