#pragma once
// Base of the controllers that blend vertex positions from the weighted targets of a shared
// SgMorphData. An update only notes that the weights changed; the blend runs when the target is
// about to be drawn (ApplyDeferredUpdate), so objects that are not drawn cost nothing.
//
// Record: the time controller's record, the link id of the SgMorphData (-1 for none) and, from
// ALWAYS_UPDATE_VERSION on, the always-update flag (u8).
#include "Libraries/SgSDK/animation/SgMorphData.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgVersion.h"

class SgMorpherController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned int ALWAYS_UPDATE_VERSION = SgMakeVersion(4, 0, 0, 2);
    // Files of this version and older may hold targets without keys at the ends of the range;
    // loading gives them those keys.
    static constexpr unsigned int RANGE_KEYS_VERSION = SgMakeVersion(4, 1, 0, 12);
    // Bit 4 of the flags: recompute the normals after a blend.
    static constexpr unsigned short NORMALS_MASK = 0x0010;

    ~SgMorpherController() override;

    void LoadBinary(SgStream& kStream) override;
    // The data must be an SgMorphData; another class marks the file damaged. The target's bound
    // follows the data, and older files get keys at the ends of the range.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;

    // Marks a blend as due when the time (or, with the compute flag set, the scaled time) moved,
    // or at every call with always-update; nothing without data or while the key range is unset.
    void Update(float fTime) override;
    void AddRangeKeys(const SgAnimRange& kRange) override;
    bool IsTargetTypeValid() const override;

    // The vertices the blend writes and their count; null when there are none.
    virtual SgPoint3* GetTargetVertices(unsigned int& ruiCount) const = 0;
    // The target's model bound becomes the sphere that encloses every morph target.
    virtual void UpdateModelBound() = 0;

    SgMorphData* GetMorphData() const { return m_spData; }
    void SetMorphData(SgMorphData* pkData) { m_spData = pkData; }
    bool GetAlwaysUpdate() const { return m_bAlwaysUpdate; }
    void SetAlwaysUpdate(bool bAlways) { m_bAlwaysUpdate = bAlways; }
    bool GetUpdatePending() const { return m_bUpdatePending; }
    void SetUpdatePending(bool bPending) { m_bUpdatePending = bPending; }

protected:
    SgMorpherController() = default;
    // The base members, the always-update flag and the shared data.
    void CopyMembers(SgMorpherController* pkClone);

    SgPointer<SgMorphData> m_spData;
    bool m_bUpdatePending = false;
    bool m_bAlwaysUpdate = false;
};
