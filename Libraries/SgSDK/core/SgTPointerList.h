#pragma once
// Doubly linked list with a count, a head and a tail; every node is its own allocation.
// T is a plain pointer or an SgPointer (one reference per node).
#include <new>

#include "Libraries/vesksupport2/VeskMem.h"

template <class T>
class SgTPointerList : public CVeskHeapObject {
public:
    struct Node {
        T m_item{};
        Node* m_pkNext = nullptr;
        Node* m_pkPrev = nullptr;
    };
    // Iteration position: the node GetNext or GetPrev returns next, null past either end.
    using Position = Node*;

    SgTPointerList() = default;
    ~SgTPointerList() { RemoveAll(); }

    SgTPointerList(const SgTPointerList&) = delete;
    SgTPointerList& operator=(const SgTPointerList&) = delete;

    // False when the node cannot be had.
    bool AddHead(const T& kItem) {
        void* pvMemory = VeskMem::Alloc(sizeof(Node));
        if (!pvMemory) return false;
        Node* pkNode = new (pvMemory) Node;
        pkNode->m_item = kItem;
        pkNode->m_pkNext = m_pkHead;
        if (m_pkHead) {
            m_pkHead->m_pkPrev = pkNode;
        } else {
            m_pkTail = pkNode;
        }
        m_pkHead = pkNode;
        ++m_uiCount;
        return true;
    }
    bool AddTail(const T& kItem) {
        void* pvMemory = VeskMem::Alloc(sizeof(Node));
        if (!pvMemory) return false;
        Node* pkNode = new (pvMemory) Node;
        pkNode->m_item = kItem;
        pkNode->m_pkPrev = m_pkTail;
        if (m_pkTail) {
            m_pkTail->m_pkNext = pkNode;
        } else {
            m_pkHead = pkNode;
        }
        m_pkTail = pkNode;
        ++m_uiCount;
        return true;
    }

    // Unlinks and frees the node at the position, returns its item and moves the position to the
    // following node.
    T RemovePos(Position& pos) {
        Node* pkNode = pos;
        if (!pkNode) return T();
        if (pkNode->m_pkPrev) {
            pkNode->m_pkPrev->m_pkNext = pkNode->m_pkNext;
        } else {
            m_pkHead = pkNode->m_pkNext;
        }
        if (pkNode->m_pkNext) {
            pkNode->m_pkNext->m_pkPrev = pkNode->m_pkPrev;
        } else {
            m_pkTail = pkNode->m_pkPrev;
        }
        pos = pkNode->m_pkNext;
        T kItem = pkNode->m_item;
        FreeNode(pkNode);
        --m_uiCount;
        return kItem;
    }

    void RemoveAll() {
        while (Node* pkNode = m_pkHead) {
            m_pkHead = pkNode->m_pkNext;
            FreeNode(pkNode);
        }
        m_pkTail = nullptr;
        m_uiCount = 0;
    }

    Position GetHeadPos() const { return m_pkHead; }
    Position GetTailPos() const { return m_pkTail; }

    T GetNext(Position& pos) const {
        if (!pos) return T();
        const Node* pkNode = pos;
        pos = pkNode->m_pkNext;
        return pkNode->m_item;
    }
    T GetPrev(Position& pos) const {
        if (!pos) return T();
        const Node* pkNode = pos;
        pos = pkNode->m_pkPrev;
        return pkNode->m_item;
    }

    unsigned int GetSize() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }

private:
    static void FreeNode(Node* pkNode) {
        pkNode->~Node();
        VeskMem::Free(pkNode, sizeof(Node));
    }

    unsigned int m_uiCount = 0;
    Node* m_pkHead = nullptr;
    Node* m_pkTail = nullptr;
};
