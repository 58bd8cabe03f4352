#pragma once
// Animates one of a material's four colours from the position keys of a shared SgPosData, read
// as red, green and blue. Which colour lives in bits 4-5 of the flags; bit 6 holds the
// controller back (it keeps its timing but changes nothing).
//
// Record: the time controller's record (the selector travels in its flags), then the link id of
// the SgPosData (-1 for none).
#include "Libraries/SgSDK/animation/SgPosData.h"
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgMaterialColorController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    enum Field : unsigned short {
        AMB = 0,
        DIFF = 1,
        SPEC = 2,
        SELF_ILLUM = 3,
    };
    static constexpr unsigned short FIELD_MASK = 0x0030;
    static constexpr unsigned short FIELD_POS = 4;
    static constexpr unsigned short BLOCKED_MASK = 0x0040;

    // Ambient, not blocked.
    SgMaterialColorController();
    ~SgMaterialColorController() override;

    static SgObject* CreateObject();

    // Shares the data.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    // The data must be an SgPosData; another class marks the file damaged.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Also the colour selector and the blocking bit.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // After the time gate, the keys' colour at the scaled time, each component held to [0, 1]
    // (NaN gives 0), becomes the chosen colour of the material, raising its revision.
    void Update(float fTime) override;
    void AddRangeKeys(const SgAnimRange& kRange) override;
    bool IsTargetTypeValid() const override;

    Field GetField() const { return static_cast<Field>((m_usFlags & FIELD_MASK) >> FIELD_POS); }
    void SetField(Field eField) {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~FIELD_MASK) | ((eField << FIELD_POS) & FIELD_MASK));
    }
    bool GetBlocked() const { return (m_usFlags & BLOCKED_MASK) != 0; }
    void SetBlocked(bool bBlocked) { SetFlagBit(bBlocked, BLOCKED_MASK); }

    SgPosData* GetPosData() const { return m_spData; }
    // Shares the data; the lookup starts over.
    void SetPosData(SgPosData* pkData);

private:
    unsigned int m_uiLastIdx = 0;
    SgPointer<SgPosData> m_spData;
};
