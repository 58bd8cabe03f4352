#pragma once
// Base of the controllers that animate one float of their target (a material's alpha) from the
// keys of a shared SgFloatData. Clones share the data.
//
// Record: the time controller's record, then the link id of the SgFloatData (-1 for none).
#include "Libraries/SgSDK/animation/SgFloatData.h"
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgFloatController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    ~SgFloatController() override;

    void LoadBinary(SgStream& kStream) override;
    // The data must be an SgFloatData; another class marks the file damaged.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Two controllers without data are equal as far as the data goes.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    void AddRangeKeys(const SgAnimRange& kRange) override;

    SgFloatData* GetFloatData() const { return m_spData; }
    // Shares the data; the lookup starts over.
    void SetFloatData(SgFloatData* pkData);

protected:
    SgFloatController() = default;
    // The base members and the shared data.
    void CopyMembers(SgFloatController* pkClone);
    // The value of the keys at the last scaled time; false when there are none to look up.
    bool LookupValue(float& rfValue);

    unsigned int m_uiLastIdx = 0;
    SgPointer<SgFloatData> m_spData;
};
