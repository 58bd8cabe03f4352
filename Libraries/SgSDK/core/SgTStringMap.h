#pragma once
// Hash map keyed by zero-terminated strings, in one of three key modes: exact bytes, letters
// without case, or paths (letters without case and '/' equal to '\'). The hash follows the mode,
// so keys that compare equal share a bucket. With copy-keys set the map keeps its own copy of
// every key; otherwise it keeps the caller's pointer, which must outlive the entry.
#include "Libraries/SgSDK/core/SgTMap.h"

enum SgStringMapMode : int {
    SG_STRINGMAP_EXACT = 0,
    SG_STRINGMAP_NOCASE = 1,
    SG_STRINGMAP_PATH = 2,
};

// h = h * 33 + c over the key's bytes (32-bit), c folded as the mode says; a null key hashes as
// the empty key.
unsigned int SgStringMapHash(const char* pcKey, SgStringMapMode eMode);
// Key equality of the mode; a null key equals the empty key.
bool SgStringMapKeysEqual(const char* pcKey1, const char* pcKey2, SgStringMapMode eMode);
// Heap copy of a key through the allocator table, freed with SgStringMapFreeKey.
char* SgStringMapCopyKey(const char* pcKey);
void SgStringMapFreeKey(const char* pcKey);

template <class V>
class SgTStringMap : public SgTMap<const char*, V> {
    using Base = SgTMap<const char*, V>;

public:
    using typename Base::Item;

    explicit SgTStringMap(unsigned int uiHashSize = 37, bool bCopyKeys = true,
                          SgStringMapMode eMode = SG_STRINGMAP_EXACT)
        : Base(uiHashSize), m_bCopy(bCopyKeys), m_eMode(eMode) {}
    ~SgTStringMap() override { Base::RemoveAll(); }

    bool GetCopyKeys() const { return m_bCopy; }
    SgStringMapMode GetMode() const { return m_eMode; }

    unsigned int KeyToHashIndex(const char* pcKey) const override {
        return SgStringMapHash(pcKey, m_eMode) % Base::GetHashSize();
    }
    bool IsKeysEqual(const char* pcKey1, const char* pcKey2) const override {
        return SgStringMapKeysEqual(pcKey1, pcKey2, m_eMode);
    }
    void SetValue(Item* pkItem, const char* pcKey, const V& val) override {
        pkItem->m_key = m_bCopy ? SgStringMapCopyKey(pcKey) : pcKey;
        pkItem->m_val = val;
    }
    void ClearValue(Item* pkItem) override {
        if (m_bCopy) SgStringMapFreeKey(pkItem->m_key);
        pkItem->m_key = nullptr;
    }

    // Replacing an entry frees its key copy before the new key is copied; a caller may pass the
    // map's own copy (a key met while iterating), so that copy is duplicated first.
    void SetAt(const char* pcKey, const V& val) {
        const Item* pkItem = m_bCopy ? Base::FindItem(pcKey) : nullptr;
        if (pkItem && pkItem->m_key == pcKey) {
            char* pcOwn = SgStringMapCopyKey(pcKey);
            Base::SetAt(pcOwn, val);
            SgStringMapFreeKey(pcOwn);
            return;
        }
        Base::SetAt(pcKey, val);
    }

private:
    bool m_bCopy;
    SgStringMapMode m_eMode;
};
