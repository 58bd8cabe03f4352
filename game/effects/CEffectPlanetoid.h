#pragma once
// An effect whose node chases a target node through the world with a smoothed velocity that eases
// off near the target: a satellite, a drone or a glowing ball following a car. The node flies
// under the scene root, so that its local translation is its world position.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectPlanetoid : public CEffect {
public:
    // The speed it wants toward the target, in units per second.
    static constexpr float kChaseSpeed = 35000.0f;
    // The share of the gap between wanted and current velocity closed per second.
    static constexpr float kResponse = 0.1f;
    // Nearer than this the response eases off in proportion to the distance.
    static constexpr float kEaseDistance = 150.0f;

    CEffectPlanetoid(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectPlanetoid() override;

    // The kind's creation steps after the common load: the target, then the node bound.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni);
    void Update(const CVeskGameFrameInfo& kInfo) override;

    SgAVObject* GetTarget() const { return m_spTarget; }
    const SgPoint3& GetVelocity() const { return m_kVelocity; }
    void SetVelocity(const SgPoint3& kVelocity) { m_kVelocity = kVelocity; }
    // The length of the path the node has flown, in units.
    float GetDistanceTravelled() const { return m_fTravelled; }

private:
    SgPointer<SgAVObject> m_spTarget;
    SgPoint3 m_kVelocity;
    float m_fTravelled = 0.0f;
};

class CEffectPlanetoidType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectPlanetoid";

    CEffectPlanetoidType();
    ~CEffectPlanetoidType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
