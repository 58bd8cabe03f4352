/*
 * Reads and writes the chunk definitions record that follows the scene-object record. LoadBinary
 * takes the version from the head word, and the version decides whether sample lists and their
 * flag bytes are present. It checks each count against the bytes left before reserving for it,
 * then fills the definitions in file order. SaveBinary writes only the newest layout, so a list
 * loaded in an older one is saved back as version -4.
 */
#include "game/track/SgVeskChunkListStreamable.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "shell/SgVeskStreamCount.h"

SG_IMPLEMENT_RTTI(SgVeskChunkListStreamable, SgAVObject);

namespace {

// The fewest bytes each definition takes: the start point, plus the 4-byte sample count when
// samples are present.
constexpr size_t kStartBytes = 12;
// Three 16-bit coordinates and three colour bytes make 3 × 2 + 3 = 9, or 10 with the flag.
constexpr size_t kSampleBytesWithoutFlag = 9;

}  // namespace

SgVeskChunkListStreamable::~SgVeskChunkListStreamable() = default;

SgObject* SgVeskChunkListStreamable::CreateObject() { return new SgVeskChunkListStreamable; }

void SgVeskChunkListStreamable::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    m_kDefinitions.Clear(true);
    const int32_t iHead = kStream.ReadI32();
    int32_t iCount = iHead;
    // A head of 0 or more is the count itself, so the list reads as version -1 with no samples; a
    // head of -4 is followed by the count and brings samples with flags.
    m_iVersion = NO_VERSION;
    if (iHead < 0) {
        m_iVersion = iHead;
        iCount = kStream.ReadI32();
    }
    const bool bSamples = m_iVersion <= -2;
    const bool bFlags = m_iVersion <= -4;
    if (iCount < 0) {
        kStream.MarkDamaged();
        return;
    }
    if (!SgVeskCheckCount(kStream, static_cast<uint64_t>(iCount), kStartBytes + (bSamples ? 4 : 0))) return;
    m_kDefinitions.Reserve(iCount);
    for (int32_t i = 0; i < iCount; ++i) {
        CVeskChunkDef kDef;
        kDef.m_iIndex = i;
        kDef.m_kStart.LoadBinary(kStream);
        if (bSamples) {
            const int32_t iSamples = kStream.ReadI32();
            const size_t uiSampleBytes = kSampleBytesWithoutFlag + (bFlags ? 1 : 0);
            if (iSamples > 0) {
                if (!SgVeskCheckCount(kStream, static_cast<uint64_t>(iSamples), uiSampleBytes)) return;
                kDef.m_spColors = new CChunkColorList;
                CVeskArray<CChunkColorSample>& kSamples = kDef.m_spColors->m_kSamples;
                kSamples.Reserve(iSamples);
                for (int32_t k = 0; k < iSamples; ++k) {
                    CChunkColorSample kSample;
                    // The words are read unsigned and cast back, so 0xFFFF comes out as -1.
                    kSample.x = static_cast<int16_t>(kStream.ReadU16());
                    kSample.y = static_cast<int16_t>(kStream.ReadU16());
                    kSample.z = static_cast<int16_t>(kStream.ReadU16());
                    kSample.r = kStream.ReadU8();
                    kSample.g = kStream.ReadU8();
                    kSample.b = kStream.ReadU8();
                    kSample.flag = bFlags ? kStream.ReadU8() : 0;
                    kSamples.Add(kSample);
                }
            }
        }
        // A failed sample check returns before this, and the definitions read so far stay in the
        // list.
        m_kDefinitions.Add(kDef);
    }
}

void SgVeskChunkListStreamable::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    kStream.WriteI32(SAVE_VERSION);
    kStream.WriteI32(m_kDefinitions.GetCount());
    for (int i = 0; i < m_kDefinitions.GetCount(); ++i) {
        const CVeskChunkDef& kDef = m_kDefinitions[i];
        kDef.m_kStart.SaveBinary(kStream);
        const CChunkColorList* pkColors = kDef.m_spColors.Get();
        // A definition without a colour list is written with a sample count of 0, which a load
        // reads back as no list.
        const int iSamples = pkColors ? pkColors->m_kSamples.GetCount() : 0;
        kStream.WriteI32(iSamples);
        for (int k = 0; k < iSamples; ++k) {
            const CChunkColorSample& kSample = pkColors->m_kSamples[k];
            kStream.WriteU16(static_cast<uint16_t>(kSample.x));
            kStream.WriteU16(static_cast<uint16_t>(kSample.y));
            kStream.WriteU16(static_cast<uint16_t>(kSample.z));
            kStream.WriteU8(kSample.r);
            kStream.WriteU8(kSample.g);
            kStream.WriteU8(kSample.b);
            kStream.WriteU8(kSample.flag);
        }
    }
}
