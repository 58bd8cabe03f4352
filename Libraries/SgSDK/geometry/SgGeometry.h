#pragma once
// The scene object that draws model data. For now only the class record and the base, so that
// accumulators and cameras can name the objects they take; the model data, world caches, draw
// path and scene-file record come with the geometry classes, so the class is not yet entered in
// the loader registry.
#include "Libraries/SgSDK/core/SgAVObject.h"

class SgGeometry : public SgAVObject {
    SG_DECLARE_RTTI
public:
    ~SgGeometry() override;

protected:
    SgGeometry();
};
