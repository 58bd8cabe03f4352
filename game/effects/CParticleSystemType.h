#pragma once
// "ParticleSystem": the type that turns a scene node asking for smoke, dust, sparks or spray into a
// particle system. For now it makes one system per node, placed where the node is and bound to it,
// that draws nothing; the layers, the particle pools and the shared render properties come with
// the effects' own classes.
#include "game/objects/CVeskGameObjectType.h"

class CParticleSystem;

class CParticleSystemType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "ParticleSystem";

    CParticleSystemType();
    ~CParticleSystemType() override;

    // Section "ParticleSystem": "UseColorMorphByDefault" (the current value when missing).
    // Nothing is written.
    void ReadSettings(CVeskIniFile* pkIni);

    // The system of the node, or null without a node. Its "MinCameraLODAdjust" of the node's
    // section "ParticleSystem" falls back to the type's default.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;

    bool GetUseColorMorphByDefault() const { return m_bUseColorMorphByDefault; }
    // -1 until a race sets it (races use 0.6).
    void SetDefaultMinCameraLODAdjust(float fAdjust) { m_fDefaultMinCameraLODAdjust = fAdjust; }
    float GetDefaultMinCameraLODAdjust() const { return m_fDefaultMinCameraLODAdjust; }
    // -1: no range limit for systems that name none.
    float GetDefaultMaxVisibleRange() const { return m_fDefaultMaxVisibleRange; }

private:
    bool m_bUseColorMorphByDefault = true;
    float m_fDefaultMaxVisibleRange = -1.0f;
    float m_fDefaultMinCameraLODAdjust = -1.0f;
};
