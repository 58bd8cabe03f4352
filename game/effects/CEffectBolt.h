#pragma once
// An effect that draws a lightning bolt from its source node to its target node: a polyline whose
// inner points jitter sideways and along the bolt at a fixed frequency, drawn as strips that face
// the camera. Further skins copy the previous skin's shape at lower frequencies, which leaves
// afterimages when their materials are darker. The strips hang below the source node, in its
// space, and are reshaped while the source is culled, once per frame and camera.
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectBolt : public CEffect {
public:
    // How the side vector the points jitter along is found.
    enum AmplitudeSpace : int {
        SPACE_BOLT = 0,    // "BS": across the bolt and the view
        SPACE_OBJECT = 1,  // "OS": the vector in the source's space
        SPACE_WORLD = 2,   // "WS": the vector in world space
        SPACE_CAMERA = 3,  // "CS": the vector in camera space
    };
    // Above this the vertex count of the separate strips (4 per segment) would not fit 16 bits.
    static constexpr int kMaxPoints = 16384;

    struct PointOffset {
        float m_fSide = 0.0f;
        float m_fAlong = 0.0f;
        bool m_bForward = false;
    };
    struct Skin {
        SgPointer<SgAVObject> m_spMaterial;
        SgPointer<SgTriStrips> m_spStrips;
        bool m_bVisible = false;
        float m_fAccumulator = 0.0f;
        VeskString m_kMaterialName;
        float m_fFrequency = 0.0f;
    };

    CEffectBolt(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectBolt() override;

    // The kind's creation steps after the common load: settings, target, source, skins.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // Reshapes the bolt for the camera with the level's frame time; always true.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    // The work of IsInViewRange for a frame at fTime, fDelta seconds after the previous one.
    void UpdateForCamera(SgCamera* pkCamera, float fTime, float fDelta);

    SgAVObject* GetTarget() const { return m_spTarget; }
    SgAVObject* GetSource() const { return m_spSource; }
    int GetSkinCount() const { return static_cast<int>(m_kSkins.size()); }
    const Skin& GetSkin(int i) const { return m_kSkins[i]; }
    // The points of the last update, in the source's space.
    const std::vector<SgPoint3>& GetPositions() const { return m_kPositions; }
    const std::vector<PointOffset>& GetCurrentOffsets() const { return m_kCurrent; }
    const std::vector<PointOffset>& GetTargetOffsets() const { return m_kTargets; }

    int GetAmplitudeSpace() const { return m_iAmplitudeSpace; }
    const SgPoint3& GetAmplitudeVector() const { return m_kAmplitudeVector; }
    int GetNrPoints() const { return m_iNrPoints; }
    float GetFrequency() const { return m_fFrequency; }

    // The space word as read ("BS", "OS", "WS", "CS"); any other word is camera space.
    static int ParseAmplitudeSpace(const VeskString& kWord);
    // The strip vertices of the points for the view direction, in the order the strips take them:
    // 2 per point in one strip, or 4 per segment in separate strips.
    static void ComputeVertices(const std::vector<SgPoint3>& kPoints, const SgPoint3& kView, float fWidth,
                                bool bSingleStrip, bool bAdjustJointLength, SgPoint3* pkOut);

private:
    void ReadSettings(CVeskIniFile* pkIni);
    void ResizePoints(const SgPoint3& kEnd);
    void UpdatePoints(float fDelta, const SgPoint3& kEnd, const SgPoint3& kSide);
    void UpdateSkins(float fDelta, const SgPoint3& kView);
    void BuildSkin(int iSkin, const SgPoint3& kView);
    void ShowSkin(Skin& kSkin, bool bShow);
    void HideAllSkins();

    SgPointer<SgAVObject> m_spTarget;
    SgPointer<SgAVObject> m_spSource;
    float m_fPointAccumulator = 0.0f;
    float m_fLastFrameTime = -1.0f;
    const SgCamera* m_pkLastCamera = nullptr;
    std::vector<Skin> m_kSkins;
    std::vector<PointOffset> m_kCurrent;
    std::vector<PointOffset> m_kTargets;
    std::vector<SgPoint3> m_kPositions;

    float m_fAmplitude1 = 1.0f;
    float m_fAmplitude2 = 0.5f;
    float m_fWidth = 1.0f;
    float m_fFrequency = 20.0f;
    int m_iNrPoints = 10;
    bool m_bAdjustJointLength = true;
    bool m_bSingleStrip = false;
    bool m_bSmoothMovement = false;
    int m_iNrSkins = 1;
    int m_iAmplitudeSpace = SPACE_BOLT;
    SgPoint3 m_kAmplitudeVector = SgPoint3(0.0f, 0.0f, 1.0f);
};

class CEffectBoltType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectBolt";

    CEffectBoltType();
    ~CEffectBoltType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    // The [Effect] keys, [BOLT] and three skin sections with their defaults.
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
