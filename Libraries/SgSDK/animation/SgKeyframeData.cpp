/*
 * Keeps the rotation, position and scale channels of a transform animation in one object. Loading,
 * saving, comparing and the destructor go over the three channels in that order, each with its own
 * content kind: rotation, position, or float for scale. Cloning returns the object itself, so
 * every clone of a controller shares one set of keys. SetRotKeys overwrites the channel's array
 * pointer, count and type without freeing what the channel held.
 */
#include "Libraries/SgSDK/animation/SgKeyframeData.h"

#include <initializer_list>
#include <utility>

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgKeyframeData, SgObject);

SgKeyframeData::~SgKeyframeData() {
    m_kRot.Delete(SG_KEYS_ROT);
    m_kPos.Delete(SG_KEYS_POS);
    m_kScale.Delete(SG_KEYS_FLOAT);
}

SgObject* SgKeyframeData::CreateObject() { return new SgKeyframeData; }

// Returning this instead of a copy means every clone shares these keys, so a change made through
// one controller's data is seen by all of them.
SgObject* SgKeyframeData::CreateClone() { return this; }

void SgKeyframeData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // The channel order and content kinds must match SaveBinary, since the record has no tags that
    // tell the channels apart.
    m_kRot.Load(kStream, SG_KEYS_ROT, "SgKeyframeData rotation keys");
    m_kPos.Load(kStream, SG_KEYS_POS, "SgKeyframeData position keys");
    m_kScale.Load(kStream, SG_KEYS_FLOAT, "SgKeyframeData scale keys");
}

void SgKeyframeData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    m_kRot.Save(kStream, SG_KEYS_ROT);
    m_kPos.Save(kStream, SG_KEYS_POS);
    m_kScale.Save(kStream, SG_KEYS_FLOAT);
}

bool SgKeyframeData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    // The cast assumes the base comparison has already returned false for an object of another
    // class.
    const SgKeyframeData& kOther = *static_cast<const SgKeyframeData*>(pkObject);
    return m_kRot.IsEqual(kOther.m_kRot, SG_KEYS_ROT) && m_kPos.IsEqual(kOther.m_kPos, SG_KEYS_POS) &&
           m_kScale.IsEqual(kOther.m_kScale, SG_KEYS_FLOAT);
}

void SgKeyframeData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiNumRotKeys", m_kRot.m_uiNumKeys));
    kStrings.Add(SgViewerString("m_uiNumPosKeys", m_kPos.m_uiNumKeys));
    kStrings.Add(SgViewerString("m_uiNumScaleKeys", m_kScale.m_uiNumKeys));
}

void SgKeyframeData::ReplaceRotKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
    m_kRot.Replace(SG_KEYS_ROT, pkKeys, uiCount, uiType);
}

void SgKeyframeData::ReplacePosKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
    m_kPos.Replace(SG_KEYS_POS, pkKeys, uiCount, uiType);
}

void SgKeyframeData::ReplaceScaleKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
    m_kScale.Replace(SG_KEYS_FLOAT, pkKeys, uiCount, uiType);
}

void SgKeyframeData::SetRotKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
    // A null array and a zero count both give an empty channel with key type 0, so the channel
    // never holds a count without an array. For example, (keys, 0, type) stores count 0, a null
    // array and type 0.
    const bool bEmpty = !pkKeys || uiCount == 0;
    m_kRot.m_uiNumKeys = bEmpty ? 0 : uiCount;
    m_kRot.m_pkKeys = bEmpty ? nullptr : pkKeys;
    m_kRot.m_uiKeyType = bEmpty ? 0 : uiType;
}

void SgKeyframeData::DeleteRotKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
    // Touches no channel: it only frees the given array as rotation content of the given type.
    SgDeleteKeys(SG_KEYS_ROT, uiType, pkKeys, uiCount);
}

void SgKeyframeData::InsertKeysAtRange(const SgAnimRange& kRange) {
    for (auto [pkChannel, uiContent] :
         {std::pair{&m_kRot, SG_KEYS_ROT}, std::pair{&m_kPos, SG_KEYS_POS}, std::pair{&m_kScale, SG_KEYS_FLOAT}}) {
        // Empty channels are skipped, so a range never adds keys to a channel without keys; either
        // a zero count or a null array marks a channel as empty.
        if (pkChannel->m_uiNumKeys == 0 || !pkChannel->m_pkKeys) continue;
        SgInsertKeysAtRange(uiContent, pkChannel->m_uiKeyType, pkChannel->m_pkKeys, pkChannel->m_uiNumKeys, kRange);
    }
}
