#pragma once
// An optional blinking texture over the car body ([General] "EffectHullType" 1 of the application
// INI): every 2 s the hull's texture effect takes the place of the car's own texture effects, and
// gives it back 2 s later.
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskCountdown.h"

class CVeskGameObjectGraphicalVehicle;
struct CVeskGameFrameInfo;
struct CVeskGameObjectDescription;

// One of the car's texture effects and the scene objects it lit before the hull took over.
class CVeskEffectState : public CVeskRC {
public:
    SgPointer<SgTextureEffect> m_spEffect;
    std::vector<SgPointer<SgNode>> m_kAffected;
};

class CVehicleEffectHull : public CVeskRC {
public:
    static constexpr float kBlinkTime = 2.0f;

    CVehicleEffectHull();
    ~CVehicleEffectHull() override;

    // The hull mode of the run: [General] "EffectHullType" (0 when missing or outside 0..1), read
    // once per run.
    static int GetMode();

    void Setup(CVeskGameObjectGraphicalVehicle* pkPart, const CVeskGameObjectDescription& kContext);
    void Update(const CVeskGameFrameInfo& kInfo);

    bool IsOn() const { return m_bOn; }
    SgTextureEffect* GetHullEffect() const { return m_spHull; }
    int GetSavedStateCount() const { return static_cast<int>(m_kStates.size()); }

private:
    SgNode* Root() const;
    void FlipOn(SgNode* pkRoot);
    void FlipOff();

    CVeskObjectRef m_kPart;
    CVeskCountdown m_kBlink{kBlinkTime};
    bool m_bOn = false;
    SgPointer<SgTextureEffect> m_spHull;
    std::vector<CVeskRCPtr<CVeskEffectState>> m_kStates;
};
