#pragma once
// An effect that draws a tube behind a moving target node: at a fixed interval a ring of vertices
// is placed around the target, across its direction of travel; older rings shrink toward their
// centres and their texture coordinate scrolls, so the tube tapers and fades behind the target.
// The rings live in a ring buffer; each side of the tube is one strip, from the newest ring back.
// The tube is drawn in world space: the effect's node moves under the scene root.
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectTrail : public CEffect {
public:
    // Above this the triangles (2 per ring and side) would not fit a 16-bit count.
    static constexpr int kMaxTriangles = 65535;

    CEffectTrail(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectTrail() override;

    // The kind's creation steps after the common load: target, node, [TRAIL], material.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni);
    void Update(const CVeskGameFrameInfo& kInfo) override;
    bool WantsUpdate() const override { return true; }

    SgAVObject* GetTarget() const { return m_spTarget; }
    SgAVObject* GetMaterial() const { return m_spMaterial; }
    SgTriStrips* GetTube() const { return m_spTube; }
    int GetRingsInUse() const { return m_iRingsInUse; }
    int GetNextRingSlot() const { return m_iNextRing; }
    int GetNrRings() const { return m_iNrRings; }
    int GetNrSides() const { return m_iNrSides; }
    float GetRadius() const { return m_fRadius; }
    float GetInterval() const { return m_fInterval; }
    float GetFadeSpeed() const { return m_fFadeSpeed; }
    const SgPoint3& GetUpVector() const { return m_kUp; }
    const std::vector<SgPoint3>& GetRingCentres() const { return m_kCentres; }

private:
    void BuildTube(SgNode* pkNode);
    void Fade(float fDelta);
    void PlaceRing(int iSlot);

    SgPointer<SgAVObject> m_spMaterial;
    SgPointer<SgAVObject> m_spTarget;
    float m_fCountdown = 0.0f;
    float m_fInterval = 0.04f;
    float m_fFadeSpeed = 0.5f;
    SgPointer<SgTriStrips> m_spTube;
    int m_iRingsInUse = 0;
    int m_iNrRings = 32;
    int m_iNrSides = 8;
    int m_iNextRing = 0;
    float m_fRadius = 50.0f;
    SgPoint3 m_kPreviousCentre;
    bool m_bHasPreviousCentre = false;
    SgPoint3 m_kUp = SgPoint3(0.0f, 1.0f, 0.0f);
    std::vector<SgPoint3> m_kCentres;
};

class CEffectTrailType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectTrail";

    CEffectTrailType();
    ~CEffectTrailType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
