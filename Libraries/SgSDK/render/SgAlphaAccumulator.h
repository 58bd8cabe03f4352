#pragma once
// The accumulator the application gives its renderer: it defers every alpha-blended object, so
// that blended objects are drawn after the opaque scene, back to front. An object is deferred when
// the alpha property of the render state it is drawn with has blending on, unless sorting is on
// and the property asks not to be sorted.
#include "Libraries/SgSDK/render/SgClusterAccumulator.h"

class SgAlphaAccumulator : public SgClusterAccumulator {
    SG_DECLARE_RTTI
public:
    explicit SgAlphaAccumulator(bool bPointSort = false);
    ~SgAlphaAccumulator() override;

    // Sorting on, point sorting off.
    static SgObject* CreateObject();
    // A new accumulator with point sorting off and the same sorting switch.
    SgObject* CreateClone() override;
    bool RegisterObject(SgGeometry* pkObject) override;

    bool GetSorting() const { return m_bSorting; }
    void SetSorting(bool bSorting) { m_bSorting = bSorting; }

private:
    bool m_bSorting = true;
};
