/*
 * Owns the morph targets as one raw array of Target allocated through VeskMem and built with
 * placement new; each target has its own vertex array and float key channel. SetTargets makes the
 * array and FreeTargets unmakes it; both the destructor and a failed allocation go through
 * FreeTargets. LoadBinary checks that the file can hold the data, sizes the array with SetTargets,
 * then fills keys and vertices per target in the order SaveBinary writes them. ReplaceTargetKeys
 * and InsertKeysAtRange change the channels and reset each touched target's cached lookup index.
 */
#include "Libraries/SgSDK/animation/SgMorphData.h"

#include <new>

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgMorphData, SgObject);

namespace {

// A target's key count and key type.
constexpr size_t TARGET_KEY_FIELDS = 8;
// Three f32 components of 4 bytes each per vertex.
constexpr size_t VERTEX_BYTES = 12;

}  // namespace

SgMorphData::~SgMorphData() { FreeTargets(); }

SgObject* SgMorphData::CreateObject() { return new SgMorphData; }

// The same object comes back, so the original and the clone share every target.
SgObject* SgMorphData::CreateClone() { return this; }

void SgMorphData::FreeTargets() {
    for (unsigned int i = 0; i < m_uiNumTargets; ++i) {
        // The channel is freed with its key kind named; the Target destructor is then run by hand
        // because the array was built with placement new, not new[].
        m_pkTargets[i].m_kKeys.Delete(SG_KEYS_FLOAT);
        VeskMem::FreeObject(m_pkTargets[i].m_pkVertices);
        m_pkTargets[i].~Target();
    }
    VeskMem::FreeObject(m_pkTargets);
    m_pkTargets = nullptr;
    // The counts are zeroed so that a later FreeTargets, SetTargets or the destructor sees an
    // empty array.
    m_uiNumTargets = 0;
    m_uiNumVertsPerTarget = 0;
}

bool SgMorphData::SetTargets(unsigned int uiTargets, unsigned int uiVertices) {
    FreeTargets();
    // Zero targets is a success that leaves the data empty.
    if (uiTargets == 0) return true;
    auto* pkTargets = static_cast<Target*>(VeskMem::AllocObject(sizeof(Target) * uiTargets));
    if (!pkTargets) return false;
    // Placement new gives each target its member initializers: no vertices, an empty channel and a
    // cached index of 0.
    for (unsigned int i = 0; i < uiTargets; ++i) new (&pkTargets[i]) Target;
    m_pkTargets = pkTargets;
    // The counts are set before the vertex arrays are made, so FreeTargets on a failure below
    // walks every constructed Target, including those whose vertex array is still null.
    m_uiNumTargets = uiTargets;
    m_uiNumVertsPerTarget = uiVertices;
    // With zero vertices every target keeps a null vertex array.
    if (uiVertices == 0) return true;
    for (unsigned int i = 0; i < uiTargets; ++i) {
        auto* pkVertices = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * uiVertices));
        if (!pkVertices) {
            FreeTargets();
            return false;
        }
        for (unsigned int v = 0; v < uiVertices; ++v) new (&pkVertices[v]) SgPoint3;
        pkTargets[i].m_pkVertices = pkVertices;
    }
    return true;
}

void SgMorphData::ReplaceTargetKeys(unsigned int uiIndex, SgAnimKey* pkKeys, unsigned int uiCount,
                                    unsigned int uiType) {
    Target* pkTarget = GetTarget(uiIndex);
    if (!pkTarget) {
        // The keys are freed even for a bad index, so the caller never keeps them; for example,
        // index 3 with 3 targets frees the keys and changes nothing.
        SgDeleteKeys(SG_KEYS_FLOAT, uiType, pkKeys, uiCount);
        return;
    }
    pkTarget->m_kKeys.Replace(SG_KEYS_FLOAT, pkKeys, uiCount, uiType);
    // New keys invalidate the cached lookup position.
    pkTarget->m_uiLastIdx = 0;
}

void SgMorphData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    const unsigned int uiTargets = kStream.ReadU32();
    const unsigned int uiVertices = kStream.ReadU32();
    // Only the byte value 1 means relative; 0, 2 or 255 all mean absolute.
    m_bRelative = kStream.ReadU8() == 1;
    // A short header stops the load before anything is allocated.
    if (kStream.HasReadFault()) return;
    // The size_t cast keeps the per-target byte count from wrapping in 32 bits. Example: 10
    // targets of 100 vertices need 100 × 12 + 8 = 1208 bytes each, 12080 in all.
    if (!kStream.CheckRemaining(uiTargets, static_cast<size_t>(uiVertices) * VERTEX_BYTES + TARGET_KEY_FIELDS)) return;
    // After a failure the data is left empty by SetTargets.
    if (!SetTargets(uiTargets, uiVertices)) {
        SgReportKeyDamage(kStream, ms_RTTI.GetName(), "no memory for the targets");
        return;
    }
    for (unsigned int i = 0; i < uiTargets; ++i) {
        Target& kTarget = m_pkTargets[i];
        const unsigned int uiCount = kStream.ReadU32();
        unsigned int uiType = 0;
        SgAnimKey* pkKeys = SgLoadKeyRecords(kStream, SG_KEYS_FLOAT, uiCount, uiType, ms_RTTI.GetName());
        // The keys go into the channel before the fault check, so whatever the loader returned is
        // owned by the target and later freed by FreeTargets.
        kTarget.m_kKeys.Replace(SG_KEYS_FLOAT, pkKeys, uiCount, uiType);
        // On a fault the remaining targets keep their empty keys and their vertices as SetTargets
        // made them.
        if (kStream.HasReadFault()) return;
        for (unsigned int v = 0; v < uiVertices; ++v) {
            SgPoint3& kVertex = kTarget.m_pkVertices[v];
            kVertex.x = kStream.ReadF32();
            kVertex.y = kStream.ReadF32();
            kVertex.z = kStream.ReadF32();
        }
        if (kStream.HasReadFault()) return;
    }
}

void SgMorphData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU32(m_uiNumTargets);
    kStream.WriteU32(m_uiNumVertsPerTarget);
    kStream.WriteU8(m_bRelative ? 1 : 0);
    for (unsigned int i = 0; i < m_uiNumTargets; ++i) {
        const Target& kTarget = m_pkTargets[i];
        // With a count of 0 a type word of 0 is still written, which keeps the layout LoadBinary
        // reads.
        kStream.WriteU32(kTarget.m_kKeys.m_uiNumKeys);
        if (kTarget.m_kKeys.m_uiNumKeys == 0) {
            kStream.WriteU32(0);
        } else {
            SgSaveKeyRecords(kStream, SG_KEYS_FLOAT, kTarget.m_kKeys.m_pkKeys, kTarget.m_kKeys.m_uiNumKeys,
                             kTarget.m_kKeys.m_uiKeyType);
        }
        for (unsigned int v = 0; v < m_uiNumVertsPerTarget; ++v) {
            const SgPoint3& kVertex = kTarget.m_pkVertices[v];
            kStream.WriteF32(kVertex.x);
            kStream.WriteF32(kVertex.y);
            kStream.WriteF32(kVertex.z);
        }
    }
}

// The counts are compared before the loops, so both arrays are indexed within the same bounds.
bool SgMorphData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgMorphData* pkOther = SgDynamicCast<SgMorphData>(pkObject);
    if (!pkOther || m_uiNumTargets != pkOther->m_uiNumTargets ||
        m_uiNumVertsPerTarget != pkOther->m_uiNumVertsPerTarget || m_bRelative != pkOther->m_bRelative) {
        return false;
    }
    for (unsigned int i = 0; i < m_uiNumTargets; ++i) {
        const Target& kA = m_pkTargets[i];
        const Target& kB = pkOther->m_pkTargets[i];
        if (!kA.m_kKeys.IsEqual(kB.m_kKeys, SG_KEYS_FLOAT)) return false;
        for (unsigned int v = 0; v < m_uiNumVertsPerTarget; ++v) {
            // Vertices must match exactly; there is no tolerance.
            if (kA.m_pkVertices[v] != kB.m_pkVertices[v]) return false;
        }
    }
    return true;
}

void SgMorphData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiNumTargets", m_uiNumTargets));
    kStrings.Add(SgViewerString("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
}

void SgMorphData::InsertKeysAtRange(const SgAnimRange& kRange) {
    for (unsigned int i = 0; i < m_uiNumTargets; ++i) {
        Target& kTarget = m_pkTargets[i];
        // The replacement key gives SgInsertKeysAtRange an array to extend.
        if (kTarget.m_kKeys.m_uiNumKeys == 0 || !kTarget.m_kKeys.m_pkKeys) {
            SgLinFloatKey* pkKey = SgMakeKeyArray<SgLinFloatKey>(1);
            // If the key cannot be allocated, the target is skipped and keeps no keys.
            if (!pkKey) continue;
            pkKey->m_fTime = 0.0f;
            pkKey->m_fValue = 0.0f;
            kTarget.m_kKeys.Replace(SG_KEYS_FLOAT, pkKey, 1, SG_KEY_LINEAR);
        }
        // The channel's own type, array and count are passed, so the insertion works on what the
        // channel holds.
        SgInsertKeysAtRange(SG_KEYS_FLOAT, kTarget.m_kKeys.m_uiKeyType, kTarget.m_kKeys.m_pkKeys,
                            kTarget.m_kKeys.m_uiNumKeys, kRange);
        // The insertion may have moved keys, so the weight lookup starts over.
        kTarget.m_uiLastIdx = 0;
    }
}
