#pragma once
// How far a racing car has come, in chunks of the track, as the computer drivers weigh catch-up
// and breaking free: the waypoints its race record counts, scaled from the waypoint ring to the
// chunk ring, against the chunks of the whole race.
class CVehicle;

struct CAIRaceProgress {
    // Chunks since the start; negative behind it.
    float m_fChunks = 0.0f;
    // Chunks per lap times the laps of the race; 0 when the car, its level or its record lack
    // them.
    float m_fTotalChunks = 0.0f;
};

// Zero for a car that keeps no race record (only racing cars do) or whose level has no waypoints
// or chunks.
CAIRaceProgress GetAIRaceProgress(const CVehicle* pkVehicle);
