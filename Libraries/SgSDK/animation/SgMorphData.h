#pragma once
// The morph targets of a geometry: every target is a full set of vertex positions with float keys
// that weight it over time. Relative data treats target 0 as the base shape and the others as
// offsets added to it; absolute data blends all targets by their weights. Controllers share the
// object through reference counts: cloning returns the object itself.
//
// Record: the object record, the target count (u32), the vertices per target (u32), the relative
// flag (u8, 1 relative, anything else absolute); then per target the key count (u32), the key
// type (u32, present and 0 for a count of 0), the key records and the vertices (3 x f32 each).
#include "Libraries/SgSDK/animation/SgKeyChannel.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

struct SgAnimRange;

class SgMorphData : public SgObject {
    SG_DECLARE_RTTI
public:
    // One target: its vertices and weight keys, both owned, and the weight lookup's cached index.
    struct Target {
        SgPoint3* m_pkVertices = nullptr;
        SgKeyChannel m_kKeys;
        unsigned int m_uiLastIdx = 0;
    };

    SgMorphData() = default;
    ~SgMorphData() override;

    static SgObject* CreateObject();

    SgObject* CreateClone() override;
    // The target count, with the vertices and the least key bytes of every target, is checked
    // against the rest of the file before anything is allocated.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Counts, relative flag, every target's keys and every vertex.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Frees the targets and makes uiTargets new ones of uiVertices zero vertices each, without
    // keys; false when no memory was had (the data is then empty).
    bool SetTargets(unsigned int uiTargets, unsigned int uiVertices);
    unsigned int GetNumTargets() const { return m_uiNumTargets; }
    unsigned int GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    Target* GetTarget(unsigned int uiIndex) const { return uiIndex < m_uiNumTargets ? &m_pkTargets[uiIndex] : nullptr; }
    // Frees the target's keys and takes the given float keys (null or a count of 0 leaves none).
    void ReplaceTargetKeys(unsigned int uiIndex, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);
    bool GetRelative() const { return m_bRelative; }
    void SetRelative(bool bRelative) { m_bRelative = bRelative; }

    // A target without keys first gets one linear key of weight 0 at time 0; then every target
    // gets keys at the range's ends (SgInsertKeysAtRange) and its lookup starts over.
    void InsertKeysAtRange(const SgAnimRange& kRange);

private:
    void FreeTargets();

    unsigned int m_uiNumTargets = 0;
    unsigned int m_uiNumVertsPerTarget = 0;
    Target* m_pkTargets = nullptr;
    bool m_bRelative = false;
};
