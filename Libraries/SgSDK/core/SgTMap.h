#pragma once
// Chained hash map. Items go at the head of their bucket's chain; iteration walks the buckets in
// ascending order and each chain from its head, so it meets the newest item of a bucket first.
// Subclasses change hashing, key equality and how an item takes and gives up its key and value
// (the string map copies its keys). Values that are SgPointers hold one reference per item.
#include <cstdint>
#include <new>
#include <type_traits>

#include "Libraries/vesksupport2/VeskMem.h"

template <class K, class V>
class SgTMap : public CVeskHeapObject {
public:
    struct Item {
        K m_key{};
        V m_val{};
        Item* m_pkNext = nullptr;
    };
    // Iteration position: the item GetNext returns next, null after the last.
    using Position = const Item*;

    explicit SgTMap(unsigned int uiHashSize = 37) : m_uiHashSize(uiHashSize ? uiHashSize : 1) {
        m_ppkHashTable = static_cast<Item**>(VeskMem::AllocObject(sizeof(Item*) * m_uiHashSize));
        if (m_ppkHashTable) {
            for (unsigned int i = 0; i < m_uiHashSize; ++i) m_ppkHashTable[i] = nullptr;
        }
    }
    // Subclasses whose ClearValue does work run RemoveAll in their own destructor, while their
    // ClearValue can still be reached.
    virtual ~SgTMap() {
        RemoveAll();
        VeskMem::FreeObject(m_ppkHashTable);
    }

    SgTMap(const SgTMap&) = delete;
    SgTMap& operator=(const SgTMap&) = delete;

    virtual unsigned int KeyToHashIndex(K key) const {
        if constexpr (std::is_pointer_v<K>) {
            return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(key) % m_uiHashSize);
        } else {
            return static_cast<unsigned int>(key) % m_uiHashSize;
        }
    }
    virtual bool IsKeysEqual(K key1, K key2) const { return key1 == key2; }
    virtual void SetValue(Item* pkItem, K key, const V& val) {
        pkItem->m_key = key;
        pkItem->m_val = val;
    }
    virtual void ClearValue(Item*) {}

    unsigned int GetCount() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }
    unsigned int GetHashSize() const { return m_uiHashSize; }

    void SetAt(K key, const V& val) {
        if (!m_ppkHashTable) return;
        const unsigned int uiBucket = KeyToHashIndex(key);
        for (Item* pkItem = m_ppkHashTable[uiBucket]; pkItem; pkItem = pkItem->m_pkNext) {
            if (IsKeysEqual(key, pkItem->m_key)) {
                ClearValue(pkItem);
                SetValue(pkItem, key, val);
                return;
            }
        }
        void* pvMemory = VeskMem::Alloc(sizeof(Item));
        if (!pvMemory) return;
        Item* pkItem = new (pvMemory) Item;
        SetValue(pkItem, key, val);
        pkItem->m_pkNext = m_ppkHashTable[uiBucket];
        m_ppkHashTable[uiBucket] = pkItem;
        ++m_uiCount;
    }

    bool GetAt(K key, V& val) const {
        const Item* pkItem = FindItem(key);
        if (!pkItem) return false;
        val = pkItem->m_val;
        return true;
    }

    bool RemoveAt(K key) {
        if (!m_ppkHashTable) return false;
        Item** ppkLink = &m_ppkHashTable[KeyToHashIndex(key)];
        for (Item* pkItem = *ppkLink; pkItem; ppkLink = &pkItem->m_pkNext, pkItem = *ppkLink) {
            if (IsKeysEqual(key, pkItem->m_key)) {
                *ppkLink = pkItem->m_pkNext;
                ClearValue(pkItem);
                FreeItem(pkItem);
                --m_uiCount;
                return true;
            }
        }
        return false;
    }

    void RemoveAll() {
        if (!m_ppkHashTable) return;
        for (unsigned int i = 0; i < m_uiHashSize; ++i) {
            while (Item* pkItem = m_ppkHashTable[i]) {
                m_ppkHashTable[i] = pkItem->m_pkNext;
                ClearValue(pkItem);
                FreeItem(pkItem);
            }
        }
        m_uiCount = 0;
    }

    Position GetFirstPos() const { return FirstItemFrom(0); }

    // Writes out the item at the position and moves the position on: along the chain, then to the
    // first item of the next non-empty bucket after the key's own bucket.
    void GetNext(Position& pos, K& key, V& val) const {
        if (!pos) return;
        const Item* pkItem = pos;
        key = pkItem->m_key;
        val = pkItem->m_val;
        pos = pkItem->m_pkNext ? pkItem->m_pkNext : FirstItemFrom(KeyToHashIndex(pkItem->m_key) + 1);
    }

protected:
    Item* FindItem(K key) const {
        if (!m_ppkHashTable) return nullptr;
        for (Item* pkItem = m_ppkHashTable[KeyToHashIndex(key)]; pkItem; pkItem = pkItem->m_pkNext) {
            if (IsKeysEqual(key, pkItem->m_key)) return pkItem;
        }
        return nullptr;
    }

private:
    const Item* FirstItemFrom(unsigned int uiBucket) const {
        if (!m_ppkHashTable) return nullptr;
        for (; uiBucket < m_uiHashSize; ++uiBucket) {
            if (m_ppkHashTable[uiBucket]) return m_ppkHashTable[uiBucket];
        }
        return nullptr;
    }
    static void FreeItem(Item* pkItem) {
        pkItem->~Item();
        VeskMem::Free(pkItem, sizeof(Item));
    }

    unsigned int m_uiCount = 0;
    unsigned int m_uiHashSize;
    Item** m_ppkHashTable = nullptr;
};
