/*
 * Extra data holding one float weight per vertex in a buffer it owns, allocated and freed through
 * VeskMem. SetWeights is the one place the buffer is replaced. Cloning and loading go through
 * SetWeights, and the destructor goes through FreeWeights.
 */
#include "Libraries/SgSDK/core/SgVertWeightsExtraData.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgVertWeightsExtraData, SgExtraData);

SgVertWeightsExtraData::~SgVertWeightsExtraData() { FreeWeights(); }

SgObject* SgVertWeightsExtraData::CreateObject() { return new SgVertWeightsExtraData; }

SgObject* SgVertWeightsExtraData::CreateClone() {
    SgVertWeightsExtraData* pkClone = new SgVertWeightsExtraData;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->SetWeights(m_pfWeights, m_usVertexCount);
    return pkClone;
}

void SgVertWeightsExtraData::FreeWeights() {
    VeskMem::FreeObject(m_pfWeights);
    m_pfWeights = nullptr;
    m_usVertexCount = 0;
}

bool SgVertWeightsExtraData::SetWeights(const float* pfWeights, unsigned short usCount) {
    // The new buffer is filled before the old one is freed. A failed allocation therefore leaves
    // the old weights in place, and the source may be the current array itself.
    float* pfCopy = nullptr;
    if (usCount) {
        pfCopy = static_cast<float*>(VeskMem::AllocObject(sizeof(float) * usCount));
        if (!pfCopy) return false;
        if (pfWeights) {
            memcpy(pfCopy, pfWeights, sizeof(float) * usCount);
        } else {
            memset(pfCopy, 0, sizeof(float) * usCount);
        }
    }
    FreeWeights();
    m_pfWeights = pfCopy;
    m_usVertexCount = usCount;
    return true;
}

void SgVertWeightsExtraData::LoadBinary(SgStream& kStream) {
    SgExtraData::LoadBinary(kStream);
    const unsigned short usCount = kStream.ReadU16();
    // A zero count, or a count for which the stream's remaining-size check fails, leaves the
    // weights as they were.
    if (!usCount || !kStream.CheckRemaining(usCount, sizeof(float))) return;
    // The buffer is allocated zero-filled and then overwritten from the stream.
    if (!SetWeights(nullptr, usCount)) {
        kStream.MarkDamaged();
        return;
    }
    kStream.ReadF32Array(m_pfWeights, usCount);
}

void SgVertWeightsExtraData::SaveBinary(SgStream& kStream) {
    SgExtraData::SaveBinary(kStream);
    kStream.WriteU16(m_usVertexCount);
    kStream.WriteF32Array(m_pfWeights, m_usVertexCount);
}

bool SgVertWeightsExtraData::IsEqual(const SgObject* pkObject) const {
    if (!SgExtraData::IsEqual(pkObject)) return false;
    const SgVertWeightsExtraData* pkOther = SgDynamicCast<SgVertWeightsExtraData>(pkObject);
    if (!pkOther || m_usVertexCount != pkOther->m_usVertexCount) return false;
    // When both counts are zero, the loop never touches either array.
    for (unsigned short i = 0; i < m_usVertexCount; ++i) {
        if (m_pfWeights[i] != pkOther->m_pfWeights[i]) return false;
    }
    return true;
}

void SgVertWeightsExtraData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgExtraData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
