#pragma once
// A node that changes how its subtree's geometry reaches the renderer while it is culled: through
// the accumulator the renderer already holds (inherit), drawn at once (off), or collected in an
// accumulator of the node's own and drawn when the subtree is done (own). Whatever the mode, the
// renderer holds its former accumulator again afterwards.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"

class SgSortAdjustNode : public SgNode {
    SG_DECLARE_RTTI
public:
    // Other values act as ACCUMULATE_INHERIT.
    enum SortingMode : unsigned int {
        ACCUMULATE_INHERIT = 0,
        ACCUMULATE_OFF = 1,
        ACCUMULATE_OWN = 2,
    };

    SgSortAdjustNode();
    ~SgSortAdjustNode() override;

    static SgObject* CreateObject();
    // The accumulator is cloned with the node.
    SgObject* CreateClone() override;
    // Record: the node record, the sorting mode and the accumulator's link id.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;

    void OnVisible(SgCamera* pkCamera) override;

    unsigned int GetSortingMode() const { return m_uiSortingMode; }
    void SetSortingMode(unsigned int uiMode) { m_uiSortingMode = uiMode; }
    SgAccumulator* GetAccumulator() const { return m_spAccumulator; }
    void SetAccumulator(SgAccumulator* pkAccumulator) { m_spAccumulator = pkAccumulator; }

private:
    unsigned int m_uiSortingMode = ACCUMULATE_INHERIT;
    SgPointer<SgAccumulator> m_spAccumulator;
};
