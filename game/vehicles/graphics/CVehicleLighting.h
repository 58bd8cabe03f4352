#pragma once
// The light of each car and the track's sun lights. Each car has a directional light of its own,
// "CarLight", that lights only the car: it takes the sun's direction and colour, and its dimmer
// (and, as set, its ambient colour) follows the colour of the track under the car, sampled as the
// car moves and faded over a short time, so that a car darkens in a tunnel and brightens again.
#include "Libraries/SgSDK/core/SgColor.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskGameLevel;
class CVeskGameObjectVizInfo;
class CVeskIniFile;
class CVeskIniSection;
struct CVeskGameFrameInfo;

class CVehicleLighting : public CVeskRC {
public:
    enum AmbientMode : int { AMBIENT_SUN = 0, AMBIENT_TRACK = 1, AMBIENT_FIXED = 2 };
    // A car within this distance of its last sample is not sampled again (squared).
    static constexpr float RESAMPLE_DISTANCE_SQUARED = 100.0f;

    // The lighting of the car whose scene root is the node; the settings come from the car's INI
    // (nothing is written to it).
    CVehicleLighting(SgNode* pkCarNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    ~CVehicleLighting() override;

    void SetLightingOn(bool bOn) { m_bLightingOn = bOn; }
    bool IsLightingOn() const { return m_bLightingOn; }
    SgNode* GetCarNode() const { return m_spCarNode; }

    // The car light from the level's sun, lighting the car node alone, under the level's scene
    // root; false without a level.
    bool CreateLight();
    bool HasLight() const { return m_spLight.Get() != nullptr; }
    SgDirectionalLight* GetLight() const { return m_spLight; }
    // The per-frame step: the light on the first call, a track sample when due, the fade. The
    // hint names the chunk the car was last seen in.
    void Update(const CVeskGameObjectVizInfo* pkHint, const SgPoint3& kPosition, const CVeskGameFrameInfo& kInfo);

    void SampleColour(const CVeskGameObjectVizInfo* pkHint, const SgPoint3& kPosition, const CVeskGameFrameInfo& kInfo);
    void SetTargetColour(const SgColor& kColour, float fTimeStep);
    void UpdateFade(const CVeskGameFrameInfo& kInfo);
    void ApplyColour(const SgColor& kColour, float fDimmer);
    // The dimmer that belongs to a colour, 0..1.
    float DimmerOf(const SgColor& kColour) const;

    // A sun light from the section (keys added with their defaults) under the level's scene root,
    // with a sun object of the level's "Sun" type added to the level; the level is the
    // information's. Returns the light, or null without a level.
    static SgDirectionalLight* CreateSun(const CVeskGameFrameInfo& kInfo, CVeskIniSection* pkSection);

    // ---- Settings and state (read by tests and the debug readouts)
    float m_fDimmerFixed = 0.5f;
    float m_fMaxDimmer = 0.9f;
    float m_fDimmerMultiply = 1.0f;
    float m_fFadeTime = 0.4f;
    SgColor m_kDarkestColour{0.25f, 0.25f, 0.25f};
    float m_fDarkestThreshold = 0.75f;
    bool m_bQuadratic = true;
    int m_iAmbientMode = AMBIENT_SUN;
    bool m_bAmbientRangeInUse = true;
    float m_fAmbientRangeFromMin = 0.15f;
    float m_fRangeTopLuminance = 1.0f;
    float m_fRangeStartFactor = 1.0f;
    float m_fAmbientRangeToMax = 0.4f;
    SgColor m_kFixedAmbient{0.0f, 0.0f, 0.0f};
    float m_fVertexColorMultiply = 1.0f;
    bool m_bSampleColours = true;
    bool m_bFadingOn = true;

    bool m_bFirstColourPending = true;
    bool m_bForceSample = true;
    SgPoint3 m_kLastSamplePosition{0, 0, 0};
    SgColor m_kCurrentColour{1, 1, 1};
    SgColor m_kFadeFromColour{1, 1, 1};
    SgColor m_kAppliedColour{1, 1, 1};
    float m_fTargetDimmer = 1.0f;
    float m_fFadeFromDimmer = 1.0f;
    float m_fFadeDuration = -1.0f;
    float m_fFadeEndTime = -1.0f;
    float m_fFadeFraction = 1.0f;
    bool m_bFadeRunning = true;

private:
    void ReadSettings(CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    void ResetFade();

    SgPointer<SgNode> m_spCarNode;
    CVeskGameLevel* m_pkLevel;
    SgPointer<SgDirectionalLight> m_spLight;
    bool m_bLightingOn = false;
};
