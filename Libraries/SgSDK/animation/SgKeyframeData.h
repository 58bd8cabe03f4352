#pragma once
// The keys of a transform animation: rotation, position and scale channels, as one object that
// keyframe controllers share through reference counts (cloning returns the object itself).
//
// Record: the object record, then for rotation, position and scale in turn a key count (u32) and,
// when it is not 0, the key type (u32) and the key records. Scale keys are float keys.
#include "Libraries/SgSDK/animation/SgKeyChannel.h"
#include "Libraries/SgSDK/core/SgAnimRange.h"
#include "Libraries/SgSDK/core/SgObject.h"

class SgKeyframeData : public SgObject {
    SG_DECLARE_RTTI
public:
    SgKeyframeData() = default;
    ~SgKeyframeData() override;

    static SgObject* CreateObject();

    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Each channel's array (owned by the object), count and key type.
    SgAnimKey* GetRotKeys(unsigned int& ruiCount, unsigned int& ruiType) const {
        return Get(m_kRot, ruiCount, ruiType);
    }
    SgAnimKey* GetPosKeys(unsigned int& ruiCount, unsigned int& ruiType) const {
        return Get(m_kPos, ruiCount, ruiType);
    }
    SgAnimKey* GetScaleKeys(unsigned int& ruiCount, unsigned int& ruiType) const {
        return Get(m_kScale, ruiCount, ruiType);
    }

    // Free the channel's array (an Euler array's axes first) and take the given one; a null array
    // or a count of 0 leaves the channel empty. Scale keys are replaced through the keyframe
    // controller, which keeps its lookup index and key range in step.
    void ReplaceRotKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);
    void ReplacePosKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);
    void ReplaceScaleKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);
    // Stores rotation keys without freeing the ones held: their caller has taken them over.
    void SetRotKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);
    // Frees a rotation array, an Euler array's axes included.
    static void DeleteRotKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);

    // Gives every channel that has keys keys at the range's begin and end (rotation, position,
    // then scale).
    void InsertKeysAtRange(const SgAnimRange& kRange);

private:
    static SgAnimKey* Get(const SgKeyChannel& kChannel, unsigned int& ruiCount, unsigned int& ruiType) {
        ruiCount = kChannel.m_uiNumKeys;
        ruiType = kChannel.m_uiKeyType;
        return kChannel.m_pkKeys;
    }

    SgKeyChannel m_kRot;
    SgKeyChannel m_kPos;
    SgKeyChannel m_kScale;
};
