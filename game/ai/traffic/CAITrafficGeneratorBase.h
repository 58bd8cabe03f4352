#pragma once
// What every traffic generator shares: the track's [Traffic] settings and [TrafficTypes] list,
// and the spawn timer. The pool of cars, where they appear and how many drive are the derived
// generator's.
#include <vector>

#include "Libraries/vesksupport2/VeskString.h"
#include "game/world/CTrafficGenerator.h"

class CVeskIniSection;

// Section "Traffic" of the track's INI file.
struct CAITrafficSettings {
    // The most cars on the road at once, whatever the file says.
    static constexpr int MAX_DENSITY_CAP = 4;

    bool m_bEnabled = false;
    // Kept, not used by the generator.
    bool m_bPaintVehicles = false;
    // Chunks.
    int m_iSpawnDistance = 10;
    int m_iRemoveDistance = 12;
    int m_iMaxDensity = 10;
    // Seconds a once-seen car may stay unseen.
    float m_fMaxInvisibleTime = 2.5f;
    // Game units above the waypoint from which a car is dropped onto the ground.
    float m_fSpawnHeight = 5.0f;
    float m_fMinSpawnTime = 1.0f;
    float m_fMaxSpawnTime = 3.0f;

    // Each key with the current value as its default, written into the section when missing.
    void Read(CVeskIniSection* pkSection);
};

// One line of [TrafficTypes]: "name, count, minimum speed, maximum speed, colour text".
struct CAITrafficType {
    VeskString m_kName;
    // The engine sound type of the cars (the traffic car takes a sound type where this stood).
    VeskString m_kColorText;
    int m_iCount = 0;
    // Whole numbers, as the cars' cruising speeds are drawn between them.
    float m_fMinSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;

    // Missing items read as 0 and empty.
    static CAITrafficType Parse(const VeskString& kLine);
};

class CAITrafficGeneratorBase : public CTrafficGenerator {
public:
    explicit CAITrafficGeneratorBase(bool bReducedMode);
    ~CAITrafficGeneratorBase() override;

    // Settings and types read (the file saved), then the pool built, then OnInitialized.
    void Initialize(CVeskIniFile* pkTrackIni, const CVeskGameFrameInfo& kInfo) override;
    // Nothing while traffic is off; else the removals, and while the race runs the spawning.
    void Update(const CVeskGameFrameInfo& kInfo) override;

    // ---- Virtual operations
    virtual void OnInitialized(const CVeskGameFrameInfo& kInfo);
    virtual void RemoveCars(const CVeskGameFrameInfo& kInfo);
    // The timer runs down by the frame time; at 0 a spawn is tried and the next interval drawn,
    // shortened by the share of cars already driving.
    virtual void UpdateSpawning(const CVeskGameFrameInfo& kInfo);
    virtual void CreatePool(const CVeskGameFrameInfo& kInfo) = 0;
    // Places one car unless the maximum drive already; whether one was placed.
    virtual bool Spawn(int iMaximum, const CVeskGameFrameInfo& kInfo) = 0;
    virtual float GetActiveFraction() const = 0;

    // [Traffic] and [TrafficTypes] of the file: the settings, the types in name order, reduced
    // mode's removals and the counts padded up to "MaxDensity".
    void ReadSettings(CVeskIniFile* pkTrackIni);

    const CAITrafficSettings& GetSettings() const { return m_kSettings; }
    const std::vector<CAITrafficType>& GetTypes() const { return m_kTypes; }
    float GetSpawnTimer() const { return m_fSpawnTimer; }
    void SetSpawnTimer(float fTimer) { m_fSpawnTimer = fTimer; }
    bool IsReducedMode() const { return m_bReducedMode; }

protected:
    // The race level's state is racing.
    virtual bool IsRacing(const CVeskGameFrameInfo& kInfo) const;

    CAITrafficSettings m_kSettings;
    std::vector<CAITrafficType> m_kTypes;
    float m_fSpawnTimer = 0.0f;
    bool m_bReducedMode;
};
