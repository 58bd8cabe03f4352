#pragma once
// The damage morph of a car model: spherical regions declared in the model take damage, and the
// morph targets bend the displayed geometry toward the damage model (or, without one, 10 % toward
// the model origin) as they do, darkening the vertex colours. One target is morphed per update,
// in turn, and cars space their morphs by the global morph delay.
#include <vector>

#include "Libraries/SgSDK/core/SgColor.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskGameObjectGraphicalVehicle;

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
        bool m_bColourMorph = false;
        // Into the colour-set colours; -1 for none.
        int m_iColourIndex = -1;
        VeskString m_kName{""};
        SgPointer<SgGeometry> m_spSource;
        SgPointer<SgGeometry> m_spDamage;
        SgPointer<SgGeometry> m_spDisplayed;
        SgPointer<SgNode> m_spDisplayedNode;
        // Set when a region's damage changed; the next update morphs the target.
        bool m_bDirty = false;
    };

    CVehicleMorph();
    ~CVehicleMorph() override;

    // The set-ups the graphical vehicle runs while it builds its scene, over the model it has
    // loaded (the displayed model). Plain: the colour set is copied, the model is loaded again as
    // the source and Setup runs without a damage model. With the damage model: the model and the
    // damage model are loaded again at texture quality 2, the damage model loses its lights'
    // targets, Setup runs, the vehicle gets the property changer of its damaged look, and both
    // loaded models are stripped to what the morph needs. False when the source model (or the
    // damage model) does not load; nothing is set up then.
    bool SetupPlain(CVeskGameObjectGraphicalVehicle* pkVehicle);
    bool SetupWithDamageModel(CVeskGameObjectGraphicalVehicle* pkVehicle);

    // The targets of the source model's morphable geometries whose twins (first geometry below the
    // object of the same name) exist in the displayed model, and in the damage model when there is
    // one, with equal vertex counts; then the regions declared in the displayed model.
    void Setup(SgNode* pkSource, SgNode* pkDamage, SgNode* pkDisplayed);
    // The colour-set colours that tint the targets with a "ColorIndex" (copied before Setup).
    void SetColourSet(const std::vector<SgColor>& kColours) { m_kColours = kColours; }

    // 0..1: how far a point of the model frame moves toward its damaged place.
    float RegionDamageAt(const SgPoint3& kPoint) const;
    // Morphs the target at the turn when it is dirty (-1: without the global delay); returns
    // whether it was morphed. The turn moves on either way.
    bool UpdateNext(float fTime);

    std::vector<CMorphRegion>& GetRegions() { return m_kRegions; }
    std::vector<CMorphTarget>& GetTargets() { return m_kTargets; }
    int GetUpdateCount() const { return m_iUpdates; }
    int GetNextIndex() const { return m_iNext; }

    // The geometry's local transform moved into its vertices and normals; the transform becomes
    // the identity.
    static void BakeLocalTransform(SgGeometry* pkGeometry);
    // Every light under the node stops lighting the nodes it listed; returns how many lights.
    static int StripSceneLights(SgNode* pkNode);
    // The tint of the dented parts becomes the vehicle's selected colour set.
    void CopyColourSet(const CVeskGameObjectGraphicalVehicle* pkVehicle);

private:
    void ReadRegions(SgAVObject* pkObject);
    void Morph(CMorphTarget& kTarget);

    std::vector<CMorphRegion> m_kRegions;
    SgPointer<SgNode> m_spSource;
    SgPointer<SgNode> m_spDamage;
    SgPointer<SgNode> m_spDisplayed;
    std::vector<CMorphTarget> m_kTargets;
    std::vector<SgColor> m_kColours;
    int m_iNext = 0;
    int m_iUpdates = 0;
};
