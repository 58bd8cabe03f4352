#pragma once
// Catch-up of a computer racer: how far behind the player it gets bolder and faster, how far
// ahead it holds back, round a wanted gap that starts with a bonus, swings slowly during the race
// and turns into full catch-up over the last stretch. Distances in chunks of the track.
class CVeskIniSection;
class CVehicle;

struct CAICatchupResult {
    // -1 full hold-back .. 1 full catch-up.
    float m_fValue = 0.0f;
    float m_fBoldness = 1.0f;
    float m_fSpeedFactor = 1.0f;
    float m_fWantedGap = 0.0f;
};

class CAICatchupSettings {
public:
    // The key defaults and a phase drawn from the shared generator.
    CAICatchupSettings();

    // The keys of a "CatchupDifficulty%d" section, each read with its current value as default.
    void Read(CVeskIniSection* pkSection);
    // False when a value that divides is not positive: catch-up cannot work with them.
    bool IsUsable() const;
    // From the progress of this car and the player's and the chunks of the whole race at the
    // time; the neutral result (0, boldness 1, speed factor 1) when the settings are not usable
    // or the race has no length.
    CAICatchupResult Compute(float fMyProgress, float fPlayerProgress, float fTotalChunks, float fTime) const;
    // The same with the race progress of the two cars; neutral without a player car.
    CAICatchupResult Compute(const CVehicle* pkMine, const CVehicle* pkPlayer, float fTime) const;

    int m_iMaxChunksAhead = 15;
    int m_iMaxChunksBehind = 10;
    float m_fBoldnessMaxChunksAhead = 0.6f;
    float m_fSpeedFactorMaxChunksAhead = 0.6f;
    float m_fBoldnessNearPlayer = 0.95f;
    float m_fSpeedFactorNearPlayer = 0.95f;
    float m_fBoldnessMaxChunksBehind = 1.0f;
    float m_fSpeedFactorMaxChunksBehind = 1.1f;
    bool m_bDebugFlag = false;
    int m_iVariableShiftRange = 12;
    int m_iStartShiftBonus = 2;
    int m_iFinishShiftBonus = 2;
    int m_iConsiderableChunkRange = 60;
    float m_fVariableShiftTime = 20.0f;
    // 0..1, fixed per driver: where in its swing the wanted gap starts.
    float m_fPhase;
};
