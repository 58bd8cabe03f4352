#pragma once
// Bends the geometry directly below its node around a circle, once, at the level's first update: a
// straight mesh authored along one axis becomes an arc of the angle in [DEFORMER] (bent barriers,
// curved tubes). The arc's radius is the mesh's extent along the axis over the angle.
#include "game/effects/CEffectDeformer.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectDeformerBend : public CEffectDeformer {
public:
    enum Axis : int { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };
    // Degrees to radians as the settings are stored.
    static constexpr float kRadiansPerDegree = 0.017453292f;
    // Angles smaller than this leave the mesh straight.
    static constexpr float kMinAngle = 0.0001f;

    CEffectDeformerBend(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectDeformerBend() override;

    bool NeedsDeform() const override { return m_bPending; }
    bool Deform(int iVertexCount, SgPoint3* pkOutput, const SgPoint3* pkUndeformed) override;
    // [DEFORMER] "Angle" in degrees (0) and "Axis" "X", "Y" or "Z" in any case ("X"); another
    // axis text keeps the axis. The section and keys are added when missing.
    void ReadSettings(CVeskIniFile* pkIni) override;

    int GetAxis() const { return m_iAxis; }
    float GetAngle() const { return m_fAngle; }
    float GetRadius() const { return m_fRadius; }

private:
    int m_iAxis = AXIS_X;
    float m_fAngle = 0.0f;
    float m_fRadius = 0.0f;
    bool m_bPending = true;
};

class CEffectDeformerBendType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectDeformerBend";

    CEffectDeformerBendType();
    ~CEffectDeformerBendType() override;

    // The effect loaded, then attached to its node's geometry; no node is bound and the active
    // state stays as made.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
