#pragma once
// The bone set of a skin, shared by every skin instance that uses it: the skin transform, and per
// bone the offset from the skin's model space into the bone's space, a bound in bone space and
// the vertices the bone moves with their weights. Weights are used as stored (not normalised).
#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/geometry/SgSkinPartition.h"

struct SgSkinWeight {
    unsigned short m_usVert;
    float m_fWeight;
};

// One bone of the skin. The weight array is owned (VeskMem::AllocObject); it may be null.
struct SgSkinBoneData {
    SgMatrix3 m_kRotate = SgMatrix3::IDENTITY;
    SgPoint3 m_kTranslate;
    float m_fScale = 1.0f;
    SgBound m_kBound;
    SgSkinWeight* m_pkWeights = nullptr;
    unsigned short m_usVerts = 0;

    SgTransform GetOffset() const { return SgTransform(m_kRotate, m_kTranslate, m_fScale); }
};

class SgSkinData : public SgObject {
    SG_DECLARE_RTTI
public:
    // uiBones bones with identity offsets and no weights; null partition allowed.
    SgSkinData(const SgTransform& kSkin, unsigned int uiBones, SgSkinPartition* pkPartition = nullptr);
    // Releases the partition and frees the weights and the bones.
    ~SgSkinData() override;

    static SgObject* CreateObject();

    // Record: the skin transform, the bone count, the partition link id (from 4.0.0.1 on), a
    // has-weights byte (from 4.1.0.13 on; older files always have weights), the bones, and in
    // files of version 4.1.0.9 one unused byte.
    void LoadBinary(SgStream& kStream) override;
    // The partition, from files that carry its link. A partition that names a bone beyond the
    // skin's is refused.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Skin transform, bones with their offsets, bounds and weights, and the partition when this
    // one has one.
    bool IsEqual(const SgObject* pkObject) const override;

    const SgTransform& GetSkinTransform() const { return m_kSkin; }
    void SetSkinTransform(const SgTransform& kSkin) { m_kSkin = kSkin; }
    unsigned int GetBoneCount() const { return m_uiBones; }
    SgSkinBoneData* GetBones() const { return m_pkBones; }
    SgSkinPartition* GetPartition() const { return m_spPartition; }
    void SetPartition(SgSkinPartition* pkPartition) { m_spPartition = pkPartition; }

    // Copies usCount weights as the bone's weights, replacing the old ones; false for a bone
    // beyond the count or when no memory was had.
    bool SetBoneWeights(unsigned int uiBone, const SgSkinWeight* pkWeights, unsigned short usCount);

    // After vertices were welded or removed: every bone keeps, in order, only the weights whose
    // vertex maps to a new index (not negative), with that index. The table has uiOldCount
    // entries; weights of vertices beyond it are dropped too.
    void RemapVertices(const int* piOldToNew, unsigned int uiOldCount);

private:
    SgSkinData() = default;
    void FreeBones();

    SgPointer<SgSkinPartition> m_spPartition;
    SgTransform m_kSkin;
    unsigned int m_uiBones = 0;
    SgSkinBoneData* m_pkBones = nullptr;
};
