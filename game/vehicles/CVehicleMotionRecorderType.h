#pragma once
// "VehicleRecorder": records the player's lap in a time trial and plays the kept lap back on the
// ghost. For now the recorder keeps only its state (recording, a kept lap, playing) and shows
// or hides the ghost; the recorded poses and their replay come with the recorder's own work.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"

class CAppGhostVehicle;
class CVehicle;

class CVehicleMotionRecorder : public CVeskGameObject {
public:
    CVehicleMotionRecorder(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVehicleMotionRecorder() override;

    void SetGhost(CAppGhostVehicle* pkGhost);
    void SetVehicle(CVehicle* pkVehicle);
    // Null once gone.
    CAppGhostVehicle* GetGhost() const;
    CVehicle* GetVehicle() const;

    void StartRecording(float fTime);
    bool IsRecording() const { return m_bRecording; }
    // The recording becomes the lap the ghost replays, or is thrown away.
    void KeepRecording();
    void DiscardRecording();
    bool HasGhostLap() const { return m_bHasGhostLap; }
    // The ghost shows and replays the kept lap from the time on; without one it stays hidden.
    void StartPlayback(float fTime);
    // Stops the replay and hides the ghost.
    void StopPlayback();
    bool IsPlaying() const { return m_bPlaying; }
    float GetRecordingStart() const { return m_fRecordingStart; }
    float GetPlaybackStart() const { return m_fPlaybackStart; }

private:
    CVeskObjectRef m_kGhost;
    CVeskObjectRef m_kVehicle;
    bool m_bRecording = false;
    bool m_bHasGhostLap = false;
    bool m_bPlaying = false;
    float m_fRecordingStart = 0.0f;
    float m_fPlaybackStart = 0.0f;
};

class CVehicleMotionRecorderType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "VehicleRecorder";

    CVehicleMotionRecorderType() : CVeskGameObjectType(TYPE_NAME) {}
    ~CVehicleMotionRecorderType() override;

    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // A recorder of the vehicle's laps for the ghost, not yet in the level.
    CVehicleMotionRecorder* Create(CAppGhostVehicle* pkGhost, CVehicle* pkVehicle);
};
