#pragma once
// Collects geometry during a camera's culling pass instead of letting it draw at once, and draws
// the collected objects at the end of the pass in an order of its own. A renderer that holds an
// accumulator offers it every object before drawing; an object the accumulator refuses draws at
// once.
//
// An accumulator is idle between frames. StartAccumulating holds the camera for one culling pass
// and FinishAccumulating draws what was taken and lets the camera go. It is not cloned by the base
// and has no scene-file data of its own.
#include "Libraries/SgSDK/core/SgObject.h"

class SgCamera;
class SgGeometry;

class SgAccumulator : public SgObject {
    SG_DECLARE_RTTI
public:
    ~SgAccumulator() override;

    // False when a camera is already held (a pass is under way); otherwise holds it.
    virtual bool StartAccumulating(SgCamera* pkCamera);
    // Lets the camera go.
    virtual void FinishAccumulating();
    // True when the accumulator takes the object, which then draws later. The base takes nothing.
    virtual bool RegisterObject(SgGeometry* pkObject);

    // The camera of the pass under way; null between passes.
    SgCamera* GetCamera() const { return m_pkCamera; }

protected:
    SgAccumulator() = default;

    SgCamera* m_pkCamera = nullptr;
};
