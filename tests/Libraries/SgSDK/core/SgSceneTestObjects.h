#pragma once
// Scene objects for the scene-graph tests: a leaf with a model bound that it carries into world
// space (as geometry does), and a controller that moves its target along x.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"

// Registered with the loader as "TestShape"; its record is the scene-object record followed by
// the model bound.
class TestShape : public SgAVObject {
    SG_DECLARE_RTTI
public:
    explicit TestShape(const char* pcName = nullptr, const SgBound& kModelBound = SgBound()) : m_kModelBound(kModelBound) {
        SetName(pcName);
    }

    static SgObject* CreateObject() { return new TestShape; }
    static void RegisterLoader();
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void UpdateWorldBound() override;
    SgDynamicEffectState* GetEffectState() const override { return m_spEffectState; }
    void ApplyTransform(const SgMatrix3& kRotate, const SgPoint3& kTranslate, bool bInParentSpace) override {
        m_kAppliedRotate = kRotate;
        m_kAppliedTranslate = kTranslate;
        m_bAppliedInParentSpace = bInParentSpace;
    }

    SgBound m_kModelBound;
    // What the last ApplyTransform received.
    SgMatrix3 m_kAppliedRotate;
    SgPoint3 m_kAppliedTranslate;
    bool m_bAppliedInParentSpace = false;
    // Stands for the state geometry keeps after the effect pass.
    SgPointer<SgDynamicEffectState> m_spEffectState;
};

// Registered as "TestMover": sets its target's local translation to (scaled time, 0, 0).
class TestMover : public SgTimeController {
    SG_DECLARE_RTTI
public:
    TestMover() = default;

    static SgObject* CreateObject() { return new TestMover; }
    static void RegisterLoader();
    SgObject* CreateClone() override;
    void Update(float fTime) override;
    bool ChangesTransform() const override { return true; }
    bool IsTargetTypeValid() const override;

    int m_iUpdates = 0;
};
