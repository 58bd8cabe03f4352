#pragma once
// A controller preset.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedPropString.h"
#include "game/database/CFixedRecord.h"

class CFDPreset : public CFixedRecord {
public:
    CFDPreset();
    ~CFDPreset() override;

    CFixedPropInt* GetVirtualDeviceId() const { return m_pkVirtualDeviceId; }
    // The preset's section in its bindings file.
    CFixedPropString* GetPresetName() const { return m_pkPresetName; }
    // The preset's bindings file.
    CFixedPropString* GetPresetIniFileName() const { return m_pkPresetIniFileName; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkVirtualDeviceId = nullptr;
    CFixedPropString* m_pkPresetName = nullptr;
    CFixedPropString* m_pkPresetIniFileName = nullptr;
};
