/*
 * Binds shared skin data to scene nodes: a root parent and one plain bone pointer per bone, kept
 * in a VeskMem array of m_uiBones entries. Deform and UpdateModelBound walk the skin data's bones
 * and the instance's bones side by side, up to the smaller of the two counts. For each bone they
 * combine its world transform with its offset and with the skin space from GetSkinSpace. Loading
 * reads only link ids, and LinkObject resolves them and checks the counts. Because the root and
 * the bones are not held references, the stream learns about them through NotePlainLinks and
 * PlainLinksAreHeld.
 */
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgSkinInstance, SgObject);

namespace {

SgPoint3& At(SgPoint3* pkArray, unsigned int uiIndex, unsigned int uiStride) {
    // Steps in bytes, so points may sit inside interleaved vertex records: index 2 with stride 24
    // lands 48 bytes in.
    return *reinterpret_cast<SgPoint3*>(reinterpret_cast<char*>(pkArray) + static_cast<size_t>(uiIndex) * uiStride);
}

SgAVObject* CloneOrSelf(SgAVObject* pkObject) {
    // During cloning, a node that was copied maps to its copy, and one outside the copied tree is
    // used as it is.
    SgAVObject* pkClone = SgDynamicCast<SgAVObject>(SgObject::LookupClone(pkObject));
    return pkClone ? pkClone : pkObject;
}

}  // namespace

SgSkinInstance::SgSkinInstance(SgSkinData* pkSkinData, SgAVObject* pkRootParent, SgAVObject* const* ppkBones)
    : m_spSkinData(pkSkinData), m_pkRootParent(pkRootParent) {
    // The bone count comes from the skin data; without skin data no bone array is made.
    SetBones(pkSkinData ? pkSkinData->GetBoneCount() : 0, ppkBones);
}

SgSkinInstance::~SgSkinInstance() {
    VeskMem::FreeObject(m_ppkBones);
    m_spSkinData = nullptr;
}

SgObject* SgSkinInstance::CreateObject() { return new SgSkinInstance; }

void SgSkinInstance::SetBones(unsigned int uiBones, SgAVObject* const* ppkBones) {
    // The old array is released first. On a zero count or a failed allocation the instance ends
    // with no bones and a count of zero.
    VeskMem::FreeObject(m_ppkBones);
    m_ppkBones = nullptr;
    m_uiBones = 0;
    if (uiBones == 0) return;
    m_ppkBones = static_cast<SgAVObject**>(VeskMem::AllocObject(sizeof(SgAVObject*) * uiBones));
    if (!m_ppkBones) return;
    m_uiBones = uiBones;
    // A null source leaves every bone null, ready to be filled in later, as LinkObject does.
    for (unsigned int i = 0; i < uiBones; ++i) m_ppkBones[i] = ppkBones ? ppkBones[i] : nullptr;
}

SgTransform SgSkinInstance::GetSkinSpace() const {
    SgTransform kRootInverse;
    // Without a root parent the default-constructed transform is used as the inverse.
    if (m_pkRootParent) m_pkRootParent->GetWorldTransform().Invert(kRootInverse);
    // Needs skin data, which both callers here check first.
    return m_spSkinData->GetSkinTransform() * kRootInverse;
}

// ---- Deformation and bound

bool SgSkinInstance::Deform(const SgPoint3* pkModelVertices, const SgPoint3* pkModelNormals, unsigned int uiVertices,
                            SgPoint3* pkVertices, SgPoint3* pkNormals, unsigned int uiStride) const {
    // Strides that are not whole floats would leave the outputs misaligned.
    if (!m_spSkinData || !pkModelVertices || !pkVertices || uiStride < sizeof(SgPoint3) || uiStride % 4 != 0) {
        return false;
    }
    // Normals are produced only when both the input normals and the output normals are given.
    const bool bNormals = pkModelNormals && pkNormals;
    // A packed array is cleared in one call. An interleaved one is cleared point by point, so the
    // bytes between points are left alone.
    if (uiStride == sizeof(SgPoint3)) {
        std::memset(static_cast<void*>(pkVertices), 0, sizeof(SgPoint3) * uiVertices);
        if (bNormals) std::memset(static_cast<void*>(pkNormals), 0, sizeof(SgPoint3) * uiVertices);
    } else {
        for (unsigned int i = 0; i < uiVertices; ++i) {
            At(pkVertices, i, uiStride) = SgPoint3::ZERO;
            if (bNormals) At(pkNormals, i, uiStride) = SgPoint3::ZERO;
        }
    }

    const SgTransform kSkinSpace = GetSkinSpace();
    const SgSkinBoneData* pkBones = m_spSkinData->GetBones();
    // Taking the smaller count keeps the indexing inside both arrays when the skin data and the
    // instance disagree.
    const unsigned int uiBones = m_spSkinData->GetBoneCount() < m_uiBones ? m_spSkinData->GetBoneCount() : m_uiBones;
    for (unsigned int i = 0; i < uiBones; ++i) {
        const SgSkinBoneData& kBone = pkBones[i];
        // Unbound bones and bones without weights add nothing, so their vertices get only other
        // bones' share or stay at zero.
        if (!m_ppkBones[i] || !kBone.m_pkWeights) continue;
        // Applied right to left: the offset into bone space, the bone's world transform, then skin
        // space back into the skin's model space.
        const SgTransform kBoneToSkin = kSkinSpace * (m_ppkBones[i]->GetWorldTransform() * kBone.GetOffset());
        for (unsigned int j = 0; j < kBone.m_usVerts; ++j) {
            const SgSkinWeight& kWeight = kBone.m_pkWeights[j];
            // Weights come from files; a vertex beyond the output is not there to move.
            if (kWeight.m_usVert >= uiVertices) continue;
            // Each bone adds its weighted result. Weights are used as stored, so a vertex with a
            // single weight of 0.5 ends at half its transformed position.
            At(pkVertices, kWeight.m_usVert, uiStride) += kWeight.m_fWeight * (kBoneToSkin * pkModelVertices[kWeight.m_usVert]);
            if (bNormals) {
                // Normals take only the rotation, and the summed result is brought back to unit
                // length below.
                At(pkNormals, kWeight.m_usVert, uiStride) +=
                    kWeight.m_fWeight * (kBoneToSkin.m_Rotate * pkModelNormals[kWeight.m_usVert]);
            }
        }
    }
    // The summed normals are rescaled to unit length, walking the same stride as the outputs.
    if (bNormals) SgPoint3::UnitizeVectors(pkNormals, uiVertices, uiStride);
    return true;
}

bool SgSkinInstance::UpdateModelBound(SgBound& kBound) const {
    if (!m_spSkinData) return false;
    const SgSkinBoneData* pkBones = m_spSkinData->GetBones();
    const unsigned int uiBones = m_spSkinData->GetBoneCount() < m_uiBones ? m_spSkinData->GetBoneCount() : m_uiBones;
    bool bAny = false;
    SgBound kMerged;
    for (unsigned int i = 0; i < uiBones; ++i) {
        // Unbound bones are left out of the bound.
        if (!m_ppkBones[i]) continue;
        SgBound kBoneBound;
        kBoneBound.Transform(pkBones[i].m_kBound, m_ppkBones[i]->GetWorldTransform());
        if (bAny) {
            // The first bone bound seeds the merge, so a default-constructed bound never enters
            // the result.
            kMerged.Merge(kBoneBound);
        } else {
            kMerged = kBoneBound;
            bAny = true;
        }
    }
    // With no bound bone, kBound is left untouched and the call reports false.
    if (!bAny) return false;
    // Bone bounds are merged in world space and then carried into skin space, like the vertices.
    kBound.Transform(kMerged, GetSkinSpace());
    return true;
}

// ---- Cloning

SgObject* SgSkinInstance::CreateClone() {
    // The instance is copied only if its root or some bone was copied too; otherwise the clone
    // shares this object.
    bool bCopied = LookupClone(m_pkRootParent) != nullptr;
    for (unsigned int i = 0; i < m_uiBones && !bCopied; ++i) bCopied = LookupClone(m_ppkBones[i]) != nullptr;
    if (!bCopied) return this;

    SgSkinInstance* pkClone = new SgSkinInstance;
    RegisterClone(this, pkClone);
    // The skin data is shared, not cloned.
    pkClone->m_spSkinData = m_spSkinData;
    pkClone->m_pkRootParent = CloneOrSelf(m_pkRootParent);
    // The bone array is copied first, and then each entry is swapped for its clone where one
    // exists.
    pkClone->SetBones(m_uiBones, m_ppkBones);
    for (unsigned int i = 0; i < pkClone->m_uiBones; ++i) pkClone->m_ppkBones[i] = CloneOrSelf(m_ppkBones[i]);
    return pkClone;
}

// ---- Scene-file record

void SgSkinInstance::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // The skin data id and the root parent id come first, followed by the counted bone ids.
    // LinkObject resolves them all in this same order.
    kStream.ReadLinkID();
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
}

void SgSkinInstance::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    m_spSkinData = kStream.GetObjectFromLinkID<SgSkinData>();
    m_pkRootParent = kStream.GetObjectFromLinkID<SgAVObject>();
    const unsigned int uiBones = kStream.GetNumberOfLinkIDs();
    // The array is sized to the file's count. If that allocation fails the array stays empty, but
    // the ids are still taken below.
    SetBones(uiBones, nullptr);
    // Every queued id is taken, so that the objects linked after this one get theirs.
    bool bSound = m_uiBones == uiBones;
    for (unsigned int i = 0; i < uiBones; ++i) {
        SgAVObject* pkBone = kStream.GetObjectFromLinkID<SgAVObject>();
        if (i < m_uiBones) m_ppkBones[i] = pkBone;
        // A null bone marks the record damaged as well.
        bSound = bSound && pkBone;
    }
    // Deformation walks the skin data's bones and the instance's side by side.
    if (m_spSkinData && m_spSkinData->GetBoneCount() != uiBones) bSound = false;
    if (!bSound) kStream.MarkDamaged();
    kStream.NotePlainLinks();
}

bool SgSkinInstance::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    if (m_spSkinData) m_spSkinData->RegisterStreamables(kStream);
    // The root parent and the bones are plain pointers: they do not keep their objects alive.
    if (kStream.IsFindingHeldObjects()) return true;
    if (m_pkRootParent) m_pkRootParent->RegisterStreamables(kStream);
    for (unsigned int i = 0; i < m_uiBones; ++i) {
        if (m_ppkBones[i]) m_ppkBones[i]->RegisterStreamables(kStream);
    }
    return true;
}

bool SgSkinInstance::PlainLinksAreHeld(const SgObject* pkObject, const SgStream& kHeld) {
    const SgSkinInstance* pkSkin = SgDynamicCast<SgSkinInstance>(pkObject);
    if (!pkSkin) return true;
    auto Held = [&](const SgAVObject* pkLinked) {
        // Null links count as held; any other link must already have an id in kHeld.
        return !pkLinked || kHeld.GetLinkIDFromObject(pkLinked) != SgStream::NULL_LINK_ID;
    };
    if (!Held(pkSkin->m_pkRootParent)) return false;
    for (unsigned int i = 0; i < pkSkin->m_uiBones; ++i) {
        if (!Held(pkSkin->m_ppkBones[i])) return false;
    }
    return true;
}

void SgSkinInstance::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_spSkinData);
    kStream.SaveLinkID(m_pkRootParent);
    // The count is taken from the skin data when there is any, which is the count LinkObject
    // demands on load.
    const unsigned int uiBones = m_spSkinData ? m_spSkinData->GetBoneCount() : m_uiBones;
    kStream.WriteU32(uiBones);
    for (unsigned int i = 0; i < uiBones; ++i) kStream.SaveLinkID(GetBone(i));
}

bool SgSkinInstance::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgSkinInstance* pkOther = SgDynamicCast<SgSkinInstance>(pkObject);
    if (!pkOther) return false;
    // Two instances without skin data are equal; the roots and the bones are never compared.
    if (!m_spSkinData || !pkOther->m_spSkinData) return !m_spSkinData && !pkOther->m_spSkinData;
    return m_spSkinData->IsEqual(pkOther->m_spSkinData);
}

void SgSkinInstance::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    if (m_pkRootParent) {
        const char* pcName = m_pkRootParent->GetName();
        // A root parent without a name is shown as NULL.
        kStrings.Add(pcName ? SgViewerFormat("%s = %s", "Root Parent", pcName) : SgViewerFormat("%s = NULL", "Root Parent"));
    }
    if (m_spSkinData) kStrings.Add(SgViewerString("Bone Count", m_spSkinData->GetBoneCount()));
}
