#pragma once
// Position keys of an animated point, as one shared object. Controllers share it through
// reference counts, so a clone of a controller animates the same keys: cloning returns the object
// itself.
//
// Record: the object record, the key count (u32) and, when it is not 0, the key type (u32) and
// the key records.
#include "Libraries/SgSDK/animation/SgKeyChannel.h"
#include "Libraries/SgSDK/core/SgObject.h"

struct SgAnimRange;

class SgPosData : public SgObject {
    SG_DECLARE_RTTI
public:
    SgPosData() = default;
    ~SgPosData() override;

    static SgObject* CreateObject();

    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The array (owned by the object), its count and key type.
    SgAnimKey* GetKeys(unsigned int& ruiCount, unsigned int& ruiType) const {
        ruiCount = m_kKeys.m_uiNumKeys;
        ruiType = m_kKeys.m_uiKeyType;
        return m_kKeys.m_pkKeys;
    }
    // Frees the current array and takes the given one; null or a count of 0 empties the channel.
    void ReplaceKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
        m_kKeys.Replace(SG_KEYS_POS, pkKeys, uiCount, uiType);
    }
    // Keys at the range's ends (SgInsertKeysAtRange); nothing without keys. The array may move:
    // holders of lookup indices start them over.
    void InsertKeysAtRange(const SgAnimRange& kRange);

private:
    SgKeyChannel m_kKeys;
};
