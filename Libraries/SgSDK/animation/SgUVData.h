#pragma once
// The keys of a texture-coordinate animation, as one object that the UV controllers of clones
// share: four float channels (U and V offset, U and V tiling) and the values last applied to the
// shared coordinates, which the next application starts from.
//
// Record: the object record, then for each channel in the order U offset, V offset, U tiling,
// V tiling: the key count (u32) and, when it is not 0, the key type (u32) and the key records.
#include "Libraries/SgSDK/animation/SgKeyChannel.h"
#include "Libraries/SgSDK/core/SgObject.h"

struct SgAnimRange;

class SgUVData : public SgObject {
    SG_DECLARE_RTTI
public:
    // The channels in stream order.
    enum Channel : unsigned int {
        U_OFFSET = 0,
        V_OFFSET = 1,
        U_TILING = 2,
        V_TILING = 3,
        CHANNEL_COUNT = 4,
    };

    SgUVData() = default;
    ~SgUVData() override;

    static SgObject* CreateObject();

    // Shared, never copied: the object itself.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The four channels' keys; not the values last applied.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The channel's array (owned by the object), its count and key type.
    SgAnimKey* GetKeys(Channel eChannel, unsigned int& ruiCount, unsigned int& ruiType) const {
        const SgKeyChannel& kChannel = m_akChannels[eChannel];
        ruiCount = kChannel.m_uiNumKeys;
        ruiType = kChannel.m_uiKeyType;
        return kChannel.m_pkKeys;
    }
    // Frees the channel's array and takes the given float keys; null or a count of 0 empties it.
    void ReplaceKeys(Channel eChannel, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);
    // Keys at the range's ends on every channel that has keys.
    void InsertKeysAtRange(const SgAnimRange& kRange);

    // Values last applied, by channel.
    float GetAppliedValue(Channel eChannel) const { return m_afApplied[eChannel]; }
    void SetAppliedValue(Channel eChannel, float fValue) { m_afApplied[eChannel] = fValue; }
    // Offsets 0, tilings 1: coordinates as the model data stores them.
    void ResetAppliedValues();

private:
    SgKeyChannel m_akChannels[CHANNEL_COUNT];
    float m_afApplied[CHANNEL_COUNT] = {0.0f, 0.0f, 1.0f, 1.0f};
};
