#pragma once
// The visible part of a car: its scene tree under a root of its own, colour sets, graphical wheels
// that follow the physics wheels, glowing lamps, the adapters of its particle systems, lights,
// sirens and coronas, its shadow, and the spreading of damage over the morph regions of its model.
// Its type ("GraphicVehicle") builds it; the vehicle feeds it the driving state every frame and the
// detail-level update decides which of the per-frame operations run.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObject.h"
#include "game/vehicles/graphics/CAnimatableVehiclePartManager.h"
#include "game/vehicles/graphics/CGraphicalDriver.h"
#include "game/vehicles/graphics/CGraphicalWheel.h"
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"
#include "game/vehicles/graphics/CVehicleLighting.h"
#include "game/vehicles/graphics/CVehicleTireSettings.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "game/vehicles/graphics/CVeskVehicleLODInfo.h"
#include "game/world/CVeskGameObjectLightingProperty.h"
#include "shell/CVeskSgVertexPaintState.h"

class CVeskGameLevel;
class CVeskIniFile;

// What the lamps follow: the vehicle's raw inputs of the frame.
struct CGraphicalVehicleDrivingState {
    float m_fBrake = 0.0f;
    bool m_bHeadlight = false;
    bool m_bSiren = false;
    // The gear index; 0 is reverse.
    int m_iDriveDirection = 1;
};

class CVeskGameObjectGraphicalVehicle : public CVeskGameObject {
public:
    // Red, green and blue in 0..1.
    using ColorSet = std::vector<SgPoint3>;

    // The seven lamps, the order of the light-state sets.
    enum Light { LIGHT_SIREN, LIGHT_BRAKE, LIGHT_HEAD, LIGHT_REAR, LIGHT_REVERSING, LIGHT_LEFT, LIGHT_RIGHT, LIGHT_COUNT };
    // Bits of the flags PrepareDamageModelNode passes down.
    static constexpr uint32_t TEXTURE_CHANGE_BIT = 0x1;
    static constexpr uint32_t MORPHABLE_BIT = 0x2;
    // The object flag (bit 1, unused by the base) that, like the type's effect change, turns the
    // car's own lighting and its wheels' lighting on.
    static constexpr uint32_t FLAG_LIGHTING = 0x2;
    static constexpr float DEFAULT_SCRATCH_SPARK_THRESHOLD = 0.001f;
    static constexpr float DEFAULT_DAMAGE_SPARK_THRESHOLD = 0.05f;

    CVeskGameObjectGraphicalVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectGraphicalVehicle() override;

    // ---- Factory slots
    virtual CGraphicalDriver* CreateDriver();
    virtual CAnimatableVehiclePartManager* CreatePartManager();

    // ---- Creation steps, in the order the type runs them
    // [lod_0] "lodfilename", "lodnodename", "damagefilename", "damagenodename", written when missing
    // (node names default to the vehicle name); files resolved under "vehicle".
    void ReadLODInfo(CVeskIniFile* pkIni, const VeskString& kVehicleName);
    // [Wheels] when present; nothing is written back.
    void ReadWheelOffsets(CVeskIniFile* pkIni);
    void SetShadowCasting(int iKind);
    // [colorsets] "setcount" and each [colorset_%d]; every set kept, empty ones too.
    void ReadColorSets(CVeskIniFile* pkIni);
    // Loads the model under a new root, paints it, sets up the damage morph and hangs the root
    // under the arguments' parent. The argument record is the type's.
    void BuildScene(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs, int iCreatedCount);
    // Takes the model's "shadownode" out and gives the car its lighting property.
    void SetupShadowNode(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs, CVeskGameLevel* pkLevel);
    void FindWheels(bool bUnderRoot);
    void CreateGlowables(SgNode* pkNode);
    void CreateParticleSystems(CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    // Texture effects of the subtree collected and updated; nodes left without children detached.
    void CollectTextureEffects(SgNode* pkNode);
    static void CompactChildArrays(SgNode* pkNode);

    // ---- Colour sets
    // With colour sets on and a valid index, the set becomes current and paints the loaded model
    // in the vertex-paint mode; otherwise false and nothing changes.
    bool SelectColorSet(int iIndex);
    int GetColorSetIndex() const { return m_iColorSet; }
    void AddColorSet(const ColorSet& kSet) { m_kColorSets.push_back(kSet); }
    int GetColorSetCount() const { return static_cast<int>(m_kColorSets.size()); }
    const ColorSet& GetColorSet(int iIndex) const { return m_kColorSets[static_cast<size_t>(iIndex)]; }
    void SetColorSetsEnabled(bool bEnabled) { m_bColorSetsEnabled = bEnabled; }
    void SetVertexPaintMode(int iMode) { m_kVertexPaint.SetMode(iMode); }

    // ---- Per frame
    // Switches the effect adapters after the surface, turbo, damage or collision state changed.
    void UpdateSurfaceEffects();
    void SetTurboActive(bool bActive);
    void SetDamageLevel(float fDamage);
    // The strongest collision since the surface effects last ran, and where it touched.
    void AddCollision(float fStrength, const SgPoint3& kPoint);
    void SetInWater(int iWheel, bool bOn) { SetSurfaceFlag(m_aucInWater, iWheel, bOn); }
    void SetOnDust(int iWheel, bool bOn) { SetSurfaceFlag(m_aucOnDust, iWheel, bOn); }
    void SetSkidding(int iWheel, bool bOn) { SetSurfaceFlag(m_aucSkidding, iWheel, bOn); }
    void SetOnGrass(int iWheel, bool bOn) { SetSurfaceFlag(m_aucOnGrass, iWheel, bOn); }
    void SetOnTarmac(int iWheel, bool bOn) { SetSurfaceFlag(m_aucOnTarmac, iWheel, bOn); }
    // Every wheel's skid flag.
    void SetSkidFlags(bool bOn);
    bool IsSurfaceStateChanged() const { return m_ucSurfaceChanged != 0; }
    // A wheel position's surface flags (0..3; false for any other).
    bool IsInWater(int iWheel) const { return SurfaceFlag(m_aucInWater, iWheel); }
    bool IsOnDust(int iWheel) const { return SurfaceFlag(m_aucOnDust, iWheel); }
    bool IsSkidding(int iWheel) const { return SurfaceFlag(m_aucSkidding, iWheel); }
    bool IsOnGrass(int iWheel) const { return SurfaceFlag(m_aucOnGrass, iWheel); }
    bool IsOnTarmac(int iWheel) const { return SurfaceFlag(m_aucOnTarmac, iWheel); }

    void SetLightInputs(const CGraphicalVehicleDrivingState& kState);
    void UpdateLights();
    void UpdateShadows(bool bEnable, const CVeskGameFrameInfo& kInfo);
    void UpdateLighting(const CVeskGameFrameInfo& kInfo, bool bEnable);
    void SetEnvMapsEnabled(bool bEnabled);
    // The object's lighting flag or the type's effect change.
    bool IsLightingOn() const;

    // ---- Damage
    void AddDamageAt(float fAmount, const SgPoint3& kPoint);
    void ChangeAllDamage(float fAmount);
    // Strips the damage model's node down to what the morph and the texture changes need.
    static void PrepareDamageModelNode(SgNode* pkNode, bool bKeep, uint32_t uiFlags);

    // ---- Access
    // The vehicle the part belongs to, or null.
    CVeskGameObject* GetOwnerVehicle() const;
    void SetOwnerVehicle(CVeskGameObject* pkVehicle);

    CVehicleTireSettings& GetTireSettings() { return m_kTires; }
    CVeskVehicleLODInfo* GetLODInfo() const { return m_spLODInfo.Get(); }
    int GetKind() const { return m_iKind; }
    void SetKind(int iKind) { m_iKind = iKind; }
    const VeskString& GetIniFileName() const { return m_kIniFileName; }
    void SetIniFileName(const VeskString& kName) { m_kIniFileName = kName; }
    SgNode* GetRoot() const { return m_spRoot; }
    const CGraphicalWheelOffsets& GetWheelOffsets() const { return m_kWheelOffsets; }
    std::vector<CGraphicalWheel>& GetWheels() { return m_spLODInfo->m_kWheels; }
    CVehicleAdapterList& GetAdapters() { return m_kAdapters; }
    const CVeskArray<SgPointer<SgTextureEffect>>& GetTextureEffects() const { return m_kTextureEffects; }
    CVehicleLighting* GetLighting() const { return m_spLighting.Get(); }
    void SetLighting(CVehicleLighting* pkLighting) { m_spLighting = pkLighting; }
    int GetLightingPropertyCount() const { return m_kLightingProperties.GetCount(); }
    CVeskGameObjectLightingProperty* GetLightingProperty(int iIndex) const { return m_kLightingProperties[iIndex].Get(); }
    CGraphicalDriver* GetDriver() const { return m_spDriver.Get(); }
    CAnimatableVehiclePartManager* GetPartManager() const { return m_spPartManager.Get(); }
    void SetDriver(CGraphicalDriver* pkDriver) { m_spDriver = pkDriver; }
    void SetPartManager(CAnimatableVehiclePartManager* pkManager) { m_spPartManager = pkManager; }
    float GetEnvMapStrength() const { return m_fEnvMapStrength; }
    void SetEnvMapStrength(float fStrength) { m_fEnvMapStrength = fStrength; }
    void SetShadowsAllowed(bool bAllowed) { m_iShadowsAllowed = bAllowed ? 1 : 0; }
    int GetShadowState() const { return m_ucShadowState; }
    void SetLightsFollowDrivingState(bool bFollow) { m_iLightsFollowDrivingState = bFollow ? 1 : 0; }
    bool LightsFollowDrivingState() const { return m_iLightsFollowDrivingState != 0; }
    int GetWantedLight(int iLight) const { return m_aiWantedLights[iLight]; }
    // Cars without a driving state (traffic) set their lamps one by one.
    void SetWantedLight(int iLight, int iValue) {
        if (iLight >= 0 && iLight < LIGHT_COUNT) m_aiWantedLights[iLight] = iValue;
    }
    int GetAppliedLight(int iLight) const { return m_aiAppliedLights[iLight]; }
    int GetDamagedLight(int iLight) const { return m_aiDamagedLights[iLight]; }
    float GetDamageLevel() const { return m_fDamageLevel; }
    float GetCollisionStrength() const { return m_fCollisionStrength; }
    // A lighting property of the model; the vehicle makes itself its shadow caster.
    void AddLightingProperty(CVeskGameObjectLightingProperty* pkProperty) { m_kLightingProperties.Add(pkProperty); }
    // The amount the vehicle passed to the last ChangeAllDamage.
    float GetLastDamageChange() const { return m_fLastDamageChange; }
    void SetDamageModelState(uint32_t uiState) { m_uiDamageModelState = uiState; }
    uint32_t GetDamageModelState() const { return m_uiDamageModelState; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }

private:
    void SetSurfaceFlag(uint8_t* pucFlags, int iWheel, bool bOn);
    static bool SurfaceFlag(const uint8_t* pucFlags, int iWheel) { return iWheel >= 0 && iWheel < 4 && pucFlags[iWheel] != 0; }
    void FindWheelsIn(SgNode* pkNode, bool bLightingOn);
    void AddLightingProperty(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs, CVeskGameLevel* pkLevel,
                             SgNode* pkNode, CVeskIniFile* pkIni);
    // Creates adapters for a new node per entry; wheel entries hang theirs at their wheels.
    struct ParticleEntry {
        VeskString m_kIniName;
        std::vector<int> m_kWheels;
    };
    static std::vector<ParticleEntry> ReadParticleSystemList(CVeskIniFile* pkIni, const char* pcSection, bool bWheels);
    bool CreateSystemAdapter(SgNode* pkNode, const VeskString& kIniName, bool bCreateMissing, int iWheelIndex,
                             int iWheelPosition, CVeskGameLevel* pkLevel);
    // Tells the texture-change hook of each changed region.
    void ReportRegions(const std::vector<size_t>& kRegions, const std::vector<float>& kChanges);
    bool StartSpark(CVehicleAbstractSFXAdapter* pkAdapter, float fStrength);
    // The light state the lamps should show: wanted and not damaged.
    int EffectiveLight(int iLight) const;

    uint8_t m_ucShadowState = 0;
    std::vector<ColorSet> m_kColorSets;
    int m_iColorSet = -1;
    CVeskSgVertexPaintState m_kVertexPaint;
    CVeskRCPtr<CVeskVehicleLODInfo> m_spLODInfo;
    SgPointer<SgNode> m_spRoot;
    CVehicleAdapterList m_kAdapters;
    float m_fCollisionStrength = 0.0f;
    CGraphicalWheelOffsets m_kWheelOffsets;
    CVeskRCPtr<CVehicleLighting> m_spLighting;
    CVeskArray<CVeskRCPtr<CVeskGameObjectLightingProperty>> m_kLightingProperties;
    float m_fEnvMapStrength = 1.0f;
    float m_fScratchSparkThreshold = DEFAULT_SCRATCH_SPARK_THRESHOLD;
    float m_fDamageSparkThreshold = DEFAULT_DAMAGE_SPARK_THRESHOLD;
    SgPoint3 m_kCollisionPoint{0, 0, 0};
    uint8_t m_ucSurfaceChanged = 1;
    uint8_t m_aucInWater[4] = {};
    uint8_t m_aucOnDust[4] = {};
    uint8_t m_aucSkidding[4] = {};
    uint8_t m_aucOnGrass[4] = {};
    uint8_t m_aucOnTarmac[4] = {};
    uint8_t m_ucTurbo = 0;
    bool m_bColorSetsEnabled = true;
    float m_fDamageLevel = 0.0f;
    CVehicleTireSettings m_kTires;
    int m_iShadowsAllowed = 1;
    int m_iKind = -1;
    VeskString m_kIniFileName;
    CVeskArray<SgPointer<SgTextureEffect>> m_kTextureEffects;
    int m_iLightsFollowDrivingState = 1;
    int m_aiDamagedLights[LIGHT_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
    int m_aiWantedLights[LIGHT_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
    int m_aiAppliedLights[LIGHT_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
    CVeskObjectRef m_kOwner;
    float m_fLastDamageChange = 0.0f;
    uint32_t m_uiDamageModelState = 0;
    bool m_bVisible = true;
    CVeskRCPtr<CGraphicalDriver> m_spDriver;
    CVeskRCPtr<CAnimatableVehiclePartManager> m_spPartManager;
};
