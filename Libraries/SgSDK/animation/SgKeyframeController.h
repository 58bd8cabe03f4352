#pragma once
// The transform animation of a scene object: on every update it evaluates the rotation, position
// and scale keys of its shared SgKeyframeData at its scaled time and writes them into the target's
// local transform (the scene graph's downward pass makes the world transform from it). Scene
// files carry it for their animated nodes; controller searches find it by its class record, and
// its high key time is the end of its keys.
//
// Record: the time controller's record, then the link id of the SgKeyframeData (-1 for none).
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgVersion.h"

class SgKeyframeController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    // Files of this version and older may hold channels without keys at the ends of their
    // controller's range; loading gives them those keys.
    static constexpr unsigned int RANGE_KEYS_VERSION = SgMakeVersion(4, 1, 0, 12);

    // Keyframe controllers evaluate whenever the time changes: the compute-time flag is clear.
    SgKeyframeController();
    ~SgKeyframeController() override;

    static SgObject* CreateObject();

    // A new controller with this one's timing, sharing its data, with its key range recomputed
    // from the keys.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    // The data must be an SgKeyframeData; another class marks the file damaged.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Evaluates the keys when the time changed, or at the same time when an update is pending;
    // nothing without data or without a target that is an SgAVObject. The scale is the absolute
    // value of the scale keys.
    void Update(float fTime) override;
    bool ChangesTransform() const override { return true; }
    // A controller for the part of the keys in the range, their times moved back by its begin;
    // it has no target.
    SgTimeController* CreateRangeCopy(const SgAnimRange& kRange) override;
    // The data's channels get keys at the range's ends.
    void AddRangeKeys(const SgAnimRange& kRange) override;
    bool IsTargetTypeValid() const override;

    // Low key time: the earliest first key of the channels; high key time: the latest last key.
    // Without keys the range stays empty (FLT_MAX, -FLT_MAX).
    void ComputeKeyRange();

    SgKeyframeData* GetKeyframeData() const { return m_spData; }
    // Shares the data; the lookup indices start over.
    void SetKeyframeData(SgKeyframeData* pkData);
    // Replaces the data's scale keys (the data is created when there is none), and recomputes
    // the key range when asked.
    void SetScaleKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType, bool bComputeKeyRange);

    // Makes the next update evaluate the keys even at the time of the last one.
    void SetUpdatePending(bool bPending) { m_bUpdatePending = bPending; }
    bool GetUpdatePending() const { return m_bUpdatePending; }

private:
    SgKeyframeData* ProvideData();

    unsigned int m_uiLastRotIdx = 0;
    unsigned int m_uiLastPosIdx = 0;
    unsigned int m_uiLastScaleIdx = 0;
    SgPointer<SgKeyframeData> m_spData;
    bool m_bUpdatePending = false;
};
