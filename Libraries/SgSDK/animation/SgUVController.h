#pragma once
// Scrolls and tiles one texture-coordinate set of a geometry's model data from the keys of a
// shared SgUVData. An update only notes that the coordinates are due; the geometry applies them
// just before it is drawn (ApplyDeferredUpdate), so a geometry that is not drawn costs nothing.
// The coordinates are changed in place, from the values last applied, which the data keeps: the
// controllers of clones share the model data and the UV data alike.
//
// Record: the time controller's record, the texture set (u16), the link id of the SgUVData (-1
// for none).
#include "Libraries/SgSDK/animation/SgUVData.h"
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgUVController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    // The lookup indices, in the controller's own order.
    enum Index : unsigned int {
        U_OFFSET_INDEX = 0,
        U_TILING_INDEX = 1,
        V_OFFSET_INDEX = 2,
        V_TILING_INDEX = 3,
        INDEX_COUNT = 4,
    };

    SgUVController() = default;
    ~SgUVController() override;

    static SgObject* CreateObject();

    // Shares the data; the clone's lookups start over and its key range comes from the keys.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    // The data must be an SgUVData; another class marks the file damaged.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Equal texture sets, and data both absent or equal.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // After the time gate, marks the coordinates due.
    void Update(float fTime) override;
    // The coordinates of a new target are taken as untouched.
    void SetTarget(SgObjectNET* pkTarget) override;
    // When due and the model data has the texture set: every coordinate of the set goes from the
    // values last applied to those of the keys at the last scaled time (offsets 0 and tilings 1
    // where a channel has no keys), tiling about the texture's centre:
    //   u' = m u + (1 - m)/2 - uo + m puo,  v' = n v + (1 - n)/2 + vo - n pvo
    // with m = su / psu and n = sv / psv. The U offset moves coordinates the other way to the V
    // offset. A previous tiling of 0 leaves that axis unscaled (m or n of 1).
    void ApplyDeferredUpdate() override;
    void AddRangeKeys(const SgAnimRange& kRange) override;
    bool IsTargetTypeValid() const override;

    // Low key time: the earliest first key of the channels; high key time: the latest last key.
    // Without keys the range stays empty (FLT_MAX, -FLT_MAX).
    void ComputeKeyRange();

    SgUVData* GetUVData() const { return m_spData; }
    // Shares the data; the lookups start over.
    void SetUVData(SgUVData* pkData);
    unsigned short GetTextureSet() const { return m_usTextureSet; }
    void SetTextureSet(unsigned short usSet) { m_usTextureSet = usSet; }
    bool GetUpdatePending() const { return m_bPending; }

private:
    // The channel's value at the last scaled time, or the default when it has no keys.
    float Lookup(SgUVData::Channel eChannel, Index eIndex, float fDefault);
    void ResetIndices();

    unsigned int m_auiLastIdx[INDEX_COUNT] = {};
    unsigned short m_usTextureSet = 0;
    SgPointer<SgUVData> m_spData;
    bool m_bPending = false;
};
