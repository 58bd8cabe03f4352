#pragma once
// Extra data holding one weight per vertex of a mesh.
#include "Libraries/SgSDK/core/SgExtraData.h"

class SgVertWeightsExtraData : public SgExtraData {
    SG_DECLARE_RTTI
public:
    SgVertWeightsExtraData() = default;
    ~SgVertWeightsExtraData() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the extra-data record, then the vertex count (u16) and the weights (f32 each).
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    unsigned short GetVertexCount() const { return m_usVertexCount; }
    // Null when the count is 0.
    const float* GetWeights() const { return m_pfWeights; }
    // Stores a copy of the weights; false, and nothing changed, when storage cannot be had.
    bool SetWeights(const float* pfWeights, unsigned short usCount);

private:
    void FreeWeights();

    unsigned short m_usVertexCount = 0;
    float* m_pfWeights = nullptr;
};
