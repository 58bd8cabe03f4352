#pragma once
// The damage morph of a car model: spherical regions declared in the model take damage, and the
// morph targets bend the displayed geometry toward the damage model as they do. For now it keeps
// the regions and targets it is given and morphs nothing; reading the regions from the model and
// moving vertices come with the vehicle lighting and damage morph's own work.
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVehicleMorph : public CVeskRC {
public:
    struct CMorphRegion {
        float m_fRadiusSquared = 0.0f;
        // 0..1.
        float m_fDamage = 0.0f;
        VeskString m_kName{""};
        // In the car's model frame.
        SgPoint3 m_kCentre{0, 0, 0};
        int m_iIndex = 0;
    };
    struct CMorphTarget {
        // Set when a region's damage changed; the next update morphs the target.
        bool m_bDirty = false;
    };

    CVehicleMorph();
    ~CVehicleMorph() override;

    // The set-ups the graphical vehicle runs: with the damage model, or shrinking without one.
    void SetupPlain() {}
    void SetupWithDamageModel() {}
    // Morphs the next dirty target (-1: without the global delay); returns whether one was morphed.
    bool UpdateNext(float fTime);

    std::vector<CMorphRegion>& GetRegions() { return m_kRegions; }
    std::vector<CMorphTarget>& GetTargets() { return m_kTargets; }
    int GetUpdateCount() const { return m_iUpdates; }

private:
    std::vector<CMorphRegion> m_kRegions;
    std::vector<CMorphTarget> m_kTargets;
    int m_iUpdates = 0;
};
