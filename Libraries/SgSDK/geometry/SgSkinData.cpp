/*
 * Holds a skin's bones in one VeskMem block of constructed SgSkinBoneData, each bone owning a
 * separate weight block, and keeps m_uiBones equal to the number of bones actually allocated.
 * FreeBones releases each bone's weights and then the block, and runs before every reallocation.
 * SetBoneWeights and RemapVertices replace a single bone's weights in place. LoadBinary reads the
 * versioned record but only skips the partition id, which LinkObject then resolves and checks
 * against the bone count; SaveBinary writes the same layout for the stream's file version.
 */
#include "Libraries/SgSDK/geometry/SgSkinData.h"

#include <cstring>
#include <new>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgSkinData, SgObject);

namespace {

constexpr unsigned int VERSION_PARTITION_LINK = SgMakeVersion(4, 0, 0, 1);
constexpr unsigned int VERSION_WEIGHTS_FLAG = SgMakeVersion(4, 1, 0, 13);
// Files of this one version end the record with a byte nothing uses.
constexpr unsigned int VERSION_TRAILING_BYTE = SgMakeVersion(4, 1, 0, 9);

// A bone record without weights: offset, bound and weight count.
constexpr size_t BONE_RECORD_BYTES = (9 + 3 + 1 + 3 + 1) * 4 + 2;
// A weight record is a 16-bit vertex index plus a 32-bit weight. A bone record is nine rotation
// floats, three translation floats, one scale, three centre floats, one radius and a 16-bit count,
// so 17 * 4 + 2 = 70 bytes. Both sizes go to CheckRemaining before anything is allocated for a
// count.
constexpr size_t WEIGHT_RECORD_BYTES = 2 + 4;

SgSkinWeight* CopyWeights(const SgSkinWeight* pkWeights, unsigned short usCount) {
    // A null source or a zero count gives null, the same state as a bone with no weights.
    if (!pkWeights || usCount == 0) return nullptr;
    auto* pkCopy = static_cast<SgSkinWeight*>(VeskMem::AllocObject(sizeof(SgSkinWeight) * usCount));
    if (pkCopy) std::memcpy(pkCopy, pkWeights, sizeof(SgSkinWeight) * usCount);
    return pkCopy;
}

SgSkinBoneData* NewBones(unsigned int uiBones) {
    if (uiBones == 0) return nullptr;
    auto* pkBones = static_cast<SgSkinBoneData*>(VeskMem::AllocObject(sizeof(SgSkinBoneData) * uiBones));
    if (pkBones) {
        // Each bone is placement-constructed, so it starts with identity rotation, unit scale and
        // no weights instead of raw memory.
        for (unsigned int i = 0; i < uiBones; ++i) new (&pkBones[i]) SgSkinBoneData();
    }
    return pkBones;
}

bool WeightsEqual(const SgSkinBoneData& a, const SgSkinBoneData& b) {
    if (a.m_usVerts != b.m_usVerts) return false;
    // Two null arrays with equal counts compare equal; a null array and a non-null one do not.
    if (!a.m_pkWeights || !b.m_pkWeights) return a.m_pkWeights == b.m_pkWeights;
    for (unsigned int i = 0; i < a.m_usVerts; ++i) {
        if (a.m_pkWeights[i].m_usVert != b.m_pkWeights[i].m_usVert ||
            a.m_pkWeights[i].m_fWeight != b.m_pkWeights[i].m_fWeight) {
            return false;
        }
    }
    return true;
}

}  // namespace

SgSkinData::SgSkinData(const SgTransform& kSkin, unsigned int uiBones, SgSkinPartition* pkPartition)
    : m_spPartition(pkPartition), m_kSkin(kSkin) {
    m_pkBones = NewBones(uiBones);
    // If the allocation fails, the count stays zero, so the loops over bones never index a null
    // block.
    m_uiBones = m_pkBones ? uiBones : 0;
}

SgSkinData::~SgSkinData() {
    m_spPartition = nullptr;
    FreeBones();
}

SgObject* SgSkinData::CreateObject() { return new SgSkinData; }

void SgSkinData::FreeBones() {
    // Each bone's weights are freed first, while m_pkBones still points at the bones.
    for (unsigned int i = 0; i < m_uiBones; ++i) VeskMem::FreeObject(m_pkBones[i].m_pkWeights);
    VeskMem::FreeObject(m_pkBones);
    m_pkBones = nullptr;
    m_uiBones = 0;
}

bool SgSkinData::SetBoneWeights(unsigned int uiBone, const SgSkinWeight* pkWeights, unsigned short usCount) {
    // A bone index out of range is refused before anything is allocated.
    if (uiBone >= m_uiBones) return false;
    SgSkinWeight* pkCopy = CopyWeights(pkWeights, usCount);
    // A copy was asked for but could not be made, so the bone keeps its old weights untouched.
    // Null or zero input instead clears the bone.
    if (pkWeights && usCount && !pkCopy) return false;
    SgSkinBoneData& kBone = m_pkBones[uiBone];
    VeskMem::FreeObject(kBone.m_pkWeights);
    kBone.m_pkWeights = pkCopy;
    // pkCopy is null for null or zero input, so the count and the array stay in step.
    kBone.m_usVerts = pkCopy ? usCount : 0;
    return true;
}

void SgSkinData::RemapVertices(const int* piOldToNew, unsigned int uiOldCount) {
    if (!piOldToNew) return;
    for (unsigned int i = 0; i < m_uiBones; ++i) {
        SgSkinBoneData& kBone = m_pkBones[i];
        if (!kBone.m_pkWeights) continue;
        // The first pass counts the survivors, so the new array is allocated once at its exact
        // size. Example: uiOldCount 6, table {0, 1, 1, -1, 2, -1}, weights on vertices 0, 2, 3 and
        // 7. Vertex 0 becomes 0 and vertex 2 becomes 1; vertex 3 maps to -1 and vertex 7 is beyond
        // the table. That gives usKept 2.
        unsigned short usKept = 0;
        for (unsigned int j = 0; j < kBone.m_usVerts; ++j) {
            const SgSkinWeight& kWeight = kBone.m_pkWeights[j];
            if (kWeight.m_usVert < uiOldCount && piOldToNew[kWeight.m_usVert] >= 0) ++usKept;
        }
        SgSkinWeight* pkNew = nullptr;
        // With no survivors pkNew stays null, so the bone ends with no array and a zero count.
        if (usKept) {
            pkNew = static_cast<SgSkinWeight*>(VeskMem::AllocObject(sizeof(SgSkinWeight) * usKept));
            // Without memory the bone keeps its weights rather than losing them.
            if (!pkNew) continue;
            unsigned short usAt = 0;
            for (unsigned int j = 0; j < kBone.m_usVerts; ++j) {
                const SgSkinWeight& kWeight = kBone.m_pkWeights[j];
                if (kWeight.m_usVert >= uiOldCount || piOldToNew[kWeight.m_usVert] < 0) continue;
                // The new index is narrowed to 16 bits, the width of m_usVert.
                pkNew[usAt].m_usVert = static_cast<unsigned short>(piOldToNew[kWeight.m_usVert]);
                pkNew[usAt].m_fWeight = kWeight.m_fWeight;
                ++usAt;
            }
        }
        VeskMem::FreeObject(kBone.m_pkWeights);
        kBone.m_pkWeights = pkNew;
        kBone.m_usVerts = usKept;
    }
}

// ---- Scene-file record

void SgSkinData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // The previous bones and weights go first, so nothing of the old contents survives the load.
    FreeBones();
    const unsigned int uiVersion = kStream.GetFileVersion();
    m_kSkin.m_Rotate.LoadBinary(kStream);
    m_kSkin.m_Translate.LoadBinary(kStream);
    m_kSkin.m_fScale = kStream.ReadF32();
    const unsigned int uiBones = kStream.ReadU32();
    // The partition id is only consumed here; LinkObject takes the resolved partition for it.
    if (uiVersion >= VERSION_PARTITION_LINK) kStream.ReadLinkID();
    const bool bWeights = uiVersion >= VERSION_WEIGHTS_FLAG ? kStream.ReadU8() != 0 : true;

    // A count the remaining bytes cannot hold leads to no allocation, and the skin ends with no
    // bones.
    if (uiBones && kStream.CheckRemaining(uiBones, BONE_RECORD_BYTES)) {
        m_pkBones = NewBones(uiBones);
        if (!m_pkBones) {
            kStream.MarkDamaged();
            return;
        }
        // The count is set as soon as the block exists, so a later FreeBones also frees a partly
        // loaded skin.
        m_uiBones = uiBones;
        // Stops at the first read fault; the bones after it keep their defaults.
        for (unsigned int i = 0; i < uiBones && !kStream.HasReadFault(); ++i) {
            SgSkinBoneData& kBone = m_pkBones[i];
            kBone.m_kRotate.LoadBinary(kStream);
            kBone.m_kTranslate.LoadBinary(kStream);
            kBone.m_fScale = kStream.ReadF32();
            kBone.m_kBound.m_kCenter.LoadBinary(kStream);
            kBone.m_kBound.m_fRadius = kStream.ReadF32();
            kBone.m_usVerts = kStream.ReadU16();
            // In a record without weights the count is still kept while the array stays null.
            if (!bWeights || kBone.m_usVerts == 0) continue;
            // If the remaining bytes cannot hold this bone's weights, loading stops. The bone
            // keeps its count with a null array, and the later bones stay default.
            if (!kStream.CheckRemaining(kBone.m_usVerts, WEIGHT_RECORD_BYTES)) break;
            kBone.m_pkWeights = static_cast<SgSkinWeight*>(VeskMem::AllocObject(sizeof(SgSkinWeight) * kBone.m_usVerts));
            if (!kBone.m_pkWeights) {
                kStream.MarkDamaged();
                break;
            }
            for (unsigned int j = 0; j < kBone.m_usVerts; ++j) {
                kBone.m_pkWeights[j].m_usVert = kStream.ReadU16();
                kBone.m_pkWeights[j].m_fWeight = kStream.ReadF32();
            }
        }
    }
    // The unused byte is read and dropped only for this one version, so the stream sits at the
    // next record.
    if (uiVersion == VERSION_TRAILING_BYTE) kStream.ReadU8();
}

void SgSkinData::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    // Older files carry no partition id, so none was queued for this object.
    if (kStream.GetFileVersion() < VERSION_PARTITION_LINK) return;
    m_spPartition = kStream.GetObjectFromLinkID<SgSkinPartition>();
    // Uses m_uiBones as left by LoadBinary, so a skin whose bones failed to load is checked
    // against zero.
    if (m_spPartition && !m_spPartition->BonesBelow(m_uiBones)) kStream.MarkDamaged();
}

bool SgSkinData::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    if (m_spPartition) m_spPartition->RegisterStreamables(kStream);
    return true;
}

void SgSkinData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    const unsigned int uiVersion = kStream.GetFileVersion();
    m_kSkin.m_Rotate.SaveBinary(kStream);
    m_kSkin.m_Translate.SaveBinary(kStream);
    kStream.WriteF32(m_kSkin.m_fScale);
    kStream.WriteU32(m_uiBones);
    if (uiVersion >= VERSION_PARTITION_LINK) kStream.SaveLinkID(m_spPartition);
    // Any bone with weights makes the record carry them: judged by the first bone alone, a skin
    // whose first bone moves no vertex would lose every weight when saved.
    bool bWeights = false;
    for (unsigned int i = 0; i < m_uiBones && !bWeights; ++i) bWeights = m_pkBones[i].m_pkWeights != nullptr;
    if (uiVersion >= VERSION_WEIGHTS_FLAG) {
        kStream.WriteU8(bWeights ? 1 : 0);
    } else {
        // Older formats have no flag and always carry weights, so every bone writes a count
        // followed by that many weights.
        bWeights = true;
    }
    for (unsigned int i = 0; i < m_uiBones; ++i) {
        const SgSkinBoneData& kBone = m_pkBones[i];
        kBone.m_kRotate.SaveBinary(kStream);
        kBone.m_kTranslate.SaveBinary(kStream);
        kStream.WriteF32(kBone.m_fScale);
        kBone.m_kBound.m_kCenter.SaveBinary(kStream);
        kStream.WriteF32(kBone.m_kBound.m_fRadius);
        // A record with weights must hold as many as its count says.
        const bool bWriteWeights = bWeights && kBone.m_pkWeights;
        // When the record has weights, a bone with a count but no array writes zero, so a reader
        // never expects weights that are not written. When it has none, the count is written as it
        // is and no weights follow.
        kStream.WriteU16(bWeights && !kBone.m_pkWeights ? 0 : kBone.m_usVerts);
        if (!bWriteWeights) continue;
        for (unsigned int j = 0; j < kBone.m_usVerts; ++j) {
            kStream.WriteU16(kBone.m_pkWeights[j].m_usVert);
            kStream.WriteF32(kBone.m_pkWeights[j].m_fWeight);
        }
    }
    // Matches the unused byte LoadBinary skips for this version.
    if (uiVersion == VERSION_TRAILING_BYTE) kStream.WriteU8(0);
}

bool SgSkinData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgSkinData* pkOther = SgDynamicCast<SgSkinData>(pkObject);
    // Equal bone counts are required before the loop indexes both bone arrays.
    if (!pkOther || m_kSkin != pkOther->m_kSkin || m_uiBones != pkOther->m_uiBones) return false;
    // Only this side's partition is looked at; if this side has none, the partitions are not
    // compared.
    if (m_spPartition && !m_spPartition->IsEqual(pkOther->m_spPartition)) return false;
    for (unsigned int i = 0; i < m_uiBones; ++i) {
        const SgSkinBoneData& a = m_pkBones[i];
        const SgSkinBoneData& b = pkOther->m_pkBones[i];
        // Offsets are compared as whole transforms; bound fields are compared as exact floats.
        if (a.GetOffset() != b.GetOffset() || a.m_kBound.m_kCenter != b.m_kBound.m_kCenter ||
            a.m_kBound.m_fRadius != b.m_kBound.m_fRadius || !WeightsEqual(a, b)) {
            return false;
        }
    }
    return true;
}
