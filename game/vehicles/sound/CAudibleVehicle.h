#pragma once
// The sound part of one car: impacts and slides, dust and water rolling, the layered engine sound,
// the skid, the horn, the burning engine and the turbo. The vehicle creates it, loads it from its
// audible INI with the race's listener, and each frame switches it with the car's visibility,
// places it (metres) and updates it; collisions, the surface triggers, the horn input and the
// turbo reach it through the vehicle. A car whose settings fail to load stays silent for good.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/vehicles/sound/CAudibleVehicleEngineOnFire.h"
#include "game/vehicles/sound/CAudibleVehicleHorn.h"
#include "game/vehicles/sound/CAudibleVehicleSkid.h"
#include "game/vehicles/sound/CAudibleVehicleTurbo.h"
#include "sound/CSndEngineSoundModel.h"
#include "sound/CSndListenerId.h"
#include "sound/CSndSource.h"

class CPhysicalCollisionInfo;
class CVeskGameObject;
class CVeskIniFile;
class CVeskIniSection;
struct CVeskGameFrameInfo;

class CAudibleVehicle : public CVeskObjectVirtualNoCopy {
public:
    // At most this many impact sounds play for all cars together.
    static constexpr int kMaxImpactSounds = 4;
    // Dust and water roll only at this speed (physics units per second) or faster.
    static constexpr float kRollingSpeed = 0.2f;

    // The impact sounds of one material: one per threshold (null where the file names none) and
    // the slide.
    class CMaterialBasedDamageSndHandleGroup : public CVeskObjectVirtualNoCopy {
    public:
        CVeskArray<CVeskRCPtr<CSndSource>> m_kImpacts;
        CVeskRCPtr<CSndSource> m_spSlide;
    };

    // What the impact sounds take from a collision. The objects are the game objects that own the
    // two physical bodies (null for a body of no object).
    struct CImpact {
        float m_fTimeSinceLast = 0.0f;
        CVeskGameObject* m_pkFirst = nullptr;
        CVeskGameObject* m_pkSecond = nullptr;
        // Game units per second, the first body against the second.
        SgPoint3 m_kSpeed{0.0f, 0.0f, 0.0f};
        SgPoint3 m_kNormal{0.0f, 0.0f, 0.0f};
    };

    explicit CAudibleVehicle(CVeskGameObject* pkOwner);
    ~CAudibleVehicle() override;

    // The switches and file names of [General] (written back with their defaults), then every
    // enabled part's settings file of the data kind "Sound"; the first part that fails ends the
    // load and leaves the car silent. The audible INI is saved once everything loaded.
    virtual bool Load(CVeskIniFile* pkIni, CSndListenerId kListener);
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // Metres.
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
    virtual void OnCollision(CPhysicalCollisionInfo* pkInfo);
    // The car entered (true) or left a water or dust surface.
    virtual void SetInWater(bool bInWater);
    virtual void SetOnDust(bool bOnDust);

    // With the new engine model: loads and starts it. True when there is nothing to load.
    bool LoadEngineSound(CSndListenerId kListener);
    // The listener the car's sounds were loaded for.
    CSndListenerId GetListener() const { return m_kListener; }
    void OnImpact(const CImpact& kImpact);
    // Follows the car's visibility; nothing once silenced.
    void SetEnabled(bool bEnabled);
    // For good: a car that leaves the race.
    void Silence();
    void SilenceTurbo();
    // The vehicle's turbo value rose above 0.5 (StartTurbo) or fell back (StopTurbo).
    void StartTurbo();
    void StopTurbo();
    void PlayHorn();

    // Null once the owner has gone.
    CVeskGameObject* GetOwner() const;
    bool IsLoaded() const { return m_bLoaded; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsLocked() const { return m_bLocked; }
    bool IsTurboSilenced() const { return m_bTurboSilenced; }
    void SetPlayerVehicle(bool bPlayer) { m_bPlayer = bPlayer; }
    bool IsPlayerVehicle() const { return m_bPlayer; }
    void SetSkidOff(bool bOff) { m_bSkidOff = bOff; }
    // Both set (not -1): the engine sound plays that gear and speed instead of the car's.
    void SetEngineOverrides(int iGear, int iRpm) {
        m_iGearOverride = iGear;
        m_iRpmOverride = iRpm;
    }
    // Exempts the car from the limit on impact sounds.
    void SetAlwaysPlayImpacts(bool bAlways) { m_bAlwaysPlayImpacts = bAlways; }
    const SgPoint3& GetPosition() const { return m_kPosition; }
    float GetImpactTimer() const { return m_fImpactTimer; }
    CSndSource* GetImpactSound() const { return m_spImpactSound.Get(); }
    const VeskString& GetEngineSoundPath() const { return m_kEngineSoundPath; }
    const CAudibleVehicleSkid& GetSkid() const { return m_kSkid; }
    const CAudibleVehicleTurbo& GetTurbo() const { return m_kTurbo; }
    const CAudibleVehicleEngineOnFire& GetEngineOnFire() const { return m_kEngineOnFire; }

    // A 3D source of the sound type for the listener; null for an empty name or when the engine
    // hands out none.
    static CSndSource* CreateSound(const VeskString& kType, CSndListenerId kListener);

protected:
    // The engine-sound model's calls, apart so that tests can watch what the model is told.
    virtual bool LoadEngineModel(const VeskString& kPath, CSndListenerId kListener);
    virtual void StartEngineModel();
    virtual void UpdateEngineModel(int iGear, int iRpm, bool bThrottle);
    virtual void SetEngineModelEnabled(bool bEnabled);
    virtual void SetEngineModelPosition(const SgPoint3& kPosition);
    virtual void SetEngineModelVelocity(const SgPoint3& kVelocity);

private:
    bool ReadDamageSettings(CVeskIniFile* pkFile, CSndListenerId kListener);
    bool ReadParticleSettings(CVeskIniFile* pkFile, CSndListenerId kListener);
    // Loaded, enabled and not locked.
    bool IsLive() const { return m_bLoaded && m_bEnabled && !m_bLocked; }
    bool SkidSounds() const { return !m_bSkidOff && m_bSkidSoundEnabled && m_kSkid.m_bLoaded; }
    bool TurboSounds() const { return !m_bTurboSilenced && m_bTurboSoundEnabled; }
    void ReleaseImpactSound();
    // Starts or stops a rolling sound as the car's speed asks.
    static void UpdateRolling(CSndSource* pkSound, bool bWanted, bool& bPlaying, float fSpeed);
    void SetRolling(CSndSource* pkSound, bool bWanted, bool& bPlaying);

    bool m_bLoaded = false;
    CVeskObjectRef m_kOwner;
    int m_iThresholdCount = 0;
    int m_iMaterialCount = 0;
    CVeskArray<CMaterialBasedDamageSndHandleGroup*> m_kGroups;
    bool m_bWaterWanted = false;
    bool m_bDustWanted = false;
    bool m_bWaterPlaying = false;
    bool m_bDustPlaying = false;
    CVeskRCPtr<CSndSource> m_spWater;
    CVeskRCPtr<CSndSource> m_spDust;
    float m_fSlideMaximumTreshold = 0.2f;
    CVeskArray<float> m_kThresholds;
    float m_fMinimalTimeTreshold = 0.5f;
    bool m_bNewEngineModel = false;
    CSndEngineSoundModel m_kEngineModel;
    VeskString m_kEngineSoundPath;
    CSndListenerId m_kListener;
    CAudibleVehicleSkid m_kSkid;
    CAudibleVehicleHorn m_kHorn;
    CAudibleVehicleEngineOnFire m_kEngineOnFire;
    CAudibleVehicleTurbo m_kTurbo;
    bool m_bEnabled = true;
    bool m_bLocked = false;
    bool m_bTurboSilenced = false;
    bool m_bSkidOff = false;
    bool m_bDamageSoundEnabled = false;
    bool m_bParticleSoundEnabled = false;
    bool m_bEngineSoundEnabled = false;
    bool m_bSkidSoundEnabled = false;
    bool m_bHornSoundEnabled = false;
    bool m_bEngineOnFireSoundEnabled = false;
    bool m_bTurboSoundEnabled = false;
    int m_iGearOverride = -1;
    int m_iRpmOverride = -1;
    bool m_bAlwaysPlayImpacts = false;
    CVeskRCPtr<CSndSource> m_spImpactSound;
    float m_fImpactTimer = 0.0f;
    SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    bool m_bPlayer = false;
};
