#pragma once
// Named moments of an animation sequence: each key is a time and a text (or none). A sequence
// holds them; old-style sequence files carry them as the first extra data of their root object.
#include "Libraries/SgSDK/core/SgExtraData.h"

struct SgTextKey {
    float m_fTime = 0.0f;
    // Owned; null when the key has no text.
    char* m_pcText = nullptr;
};

class SgTextKeyExtraData : public SgExtraData {
    SG_DECLARE_RTTI
public:
    SgTextKeyExtraData() = default;
    ~SgTextKeyExtraData() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the extra-data record, the key count, then per key the time and the text (length
    // and characters, length 0 for none).
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // False whenever either object carries a raw data block.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    unsigned int GetNumKeys() const { return m_uiNumKeys; }
    // Null past the last key.
    const SgTextKey* GetKeyAt(unsigned int uiIndex) const {
        return uiIndex < m_uiNumKeys ? &m_pkKeys[uiIndex] : nullptr;
    }
    // Replaces the keys with copies of the times and texts; false, and the keys unchanged, when
    // storage cannot be had.
    bool SetKeys(const SgTextKey* pkKeys, unsigned int uiCount);

private:
    void FreeKeys();
    // Room for the keys, every text none; false when storage cannot be had.
    bool AllocateKeys(unsigned int uiCount);

    unsigned int m_uiNumKeys = 0;
    SgTextKey* m_pkKeys = nullptr;
};
