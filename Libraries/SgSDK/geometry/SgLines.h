#pragma once
// The drawable kind for line sets (SgLinesData). Lines are lit like other geometry but never
// receive texture effects (projected lights and shadows, environment and fog maps).
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgLinesData.h"

class SgLines : public SgGeometry {
    SG_DECLARE_RTTI
public:
    const SgRuntimeType* GetModelDataType() const override { return &SgLinesData::ms_RTTI; }
    explicit SgLines(SgLinesData* pkData);

    static SgObject* CreateObject();
    // Shares the model data.
    SgObject* CreateClone() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // An incoming state with texture effects is replaced by one holding only its lights before it
    // is stored (and shared with equal states as every geometry shares them).
    void UpdateEffectsDownward(SgDynamicEffectState* pkParentState) override;
    void OnVisible(SgCamera* pkCamera) override;

    SgLinesData* GetLinesData() const { return static_cast<SgLinesData*>(GetModelData()); }

protected:
    SgLines() = default;
};
