#pragma once
// Morphs the vertices of a geometry's model data: the blend of the morph targets replaces them
// just before the geometry is drawn. Clones share the data (and, as geometry clones do, the model
// data).
#include "Libraries/SgSDK/animation/SgMorpherController.h"

class SgGeomMorpherController : public SgMorpherController {
    SG_DECLARE_RTTI
public:
    SgGeomMorpherController() = default;
    ~SgGeomMorpherController() override;

    static SgObject* CreateObject();

    SgObject* CreateClone() override;
    // Geometries only: anything else leaves the controller without a target.
    void SetTarget(SgObjectNET* pkTarget) override;
    // When a blend is due: the vertices become the sum of the targets, each weighted by its keys
    // at the last scaled time (target 0 of relative data with weight 1; a weight of exactly 0
    // adds nothing); the vertices are marked changed and, with flag bit 4, the normals are
    // recomputed. A target shorter than the geometry adds only the vertices it has.
    void ApplyDeferredUpdate() override;
    bool IsTargetTypeValid() const override;
    SgPoint3* GetTargetVertices(unsigned int& ruiCount) const override;
    void UpdateModelBound() override;
};
