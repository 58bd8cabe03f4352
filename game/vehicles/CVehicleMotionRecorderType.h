#pragma once
// "VehicleRecorder": in time trials it samples the pose of the player's car at a fixed interval
// into a motion buffer and plays a kept buffer back on the ghost car. The race set-up decides at
// each lap change which lap is kept and restarts recording and playback.
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"

class CAppGhostVehicle;
class CVehicle;

// One sample: the recorded car node's world pose.
struct CVehicleMotionRecordItem {
    SgMatrix3 m_kRotation = SgMatrix3::IDENTITY;
    SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
};

class CVehicleMotionBuffer : public CVeskRC {
public:
    explicit CVehicleMotionBuffer(float fSampleInterval) : m_fSampleInterval(fSampleInterval) {}
    ~CVehicleMotionBuffer() override;

    std::vector<CVehicleMotionRecordItem> m_kItems;
    // Seconds between samples.
    float m_fSampleInterval;
};

class CVehicleMotionRecorder : public CVeskGameObject {
public:
    static constexpr float SAMPLE_INTERVAL = 0.2f;

    CVehicleMotionRecorder(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVehicleMotionRecorder() override;

    // The record step while recording, then the playback step while playing.
    void Update(const CVeskGameFrameInfo& kInfo) override;

    void SetGhost(CAppGhostVehicle* pkGhost);
    void SetVehicle(CVehicle* pkVehicle);
    // Null once gone.
    CAppGhostVehicle* GetGhost() const;
    CVehicle* GetVehicle() const;

    // A fresh recording, then recording on.
    void StartRecording(float fTime);
    // The recording is thrown away and an empty one begins.
    void ResetRecording();
    // The recording becomes the lap the ghost replays and an empty one begins.
    void KeepRecording();
    // The race set-up's word for a lap that is not kept.
    void DiscardRecording() { ResetRecording(); }
    // Only with a kept lap: playback on from the time, the ghost restarting at the first sample.
    void StartPlayback(float fTime);
    // Playback off; the ghost is hidden.
    void StopPlayback();

    bool IsRecording() const { return m_bRecording; }
    bool IsPlaying() const { return m_bPlaying; }
    bool HasGhostLap() const { return m_spPlayback.Get() != nullptr; }
    CVehicleMotionBuffer* GetRecordingBuffer() const { return m_spRecording.Get(); }
    CVehicleMotionBuffer* GetPlaybackBuffer() const { return m_spPlayback.Get(); }
    void SetRecordingBuffer(CVehicleMotionBuffer* pkBuffer) { m_spRecording = pkBuffer; }
    float GetPlaybackStart() const { return m_fPlaybackStart; }
    float GetLastSampleTime() const { return m_fLastSampleTime; }

    // The rotation from R0 toward R1 by t (clamped to 0..1), the short way round.
    static SgMatrix3 SlerpRotation(const SgMatrix3& kFrom, const SgMatrix3& kTo, float t);

private:
    void RecordStep(float fNow);
    void PlaybackStep(float fNow);
    void PlaceGhost(const SgMatrix3& kRotation, const SgPoint3& kPosition);

    CVeskObjectRef m_kVehicle;
    CVeskObjectRef m_kGhost;
    bool m_bRecording = false;
    bool m_bPlaying = false;
    CVeskRCPtr<CVehicleMotionBuffer> m_spRecording;
    CVeskRCPtr<CVehicleMotionBuffer> m_spPlayback;
    float m_fPlaybackStart = 0.0f;
    float m_fLastSampleTime = 0.0f;
    bool m_bFirstSamplePending = true;
    bool m_bPlaybackRestartPending = true;
};

class CVehicleMotionRecorderType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "VehicleRecorder";

    CVehicleMotionRecorderType() : CVeskGameObjectType(TYPE_NAME) {}
    ~CVehicleMotionRecorderType() override;

    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // A recorder of the vehicle for the ghost, not yet in the level: the ghost is hidden and casts
    // no shadow.
    CVehicleMotionRecorder* CreateRecorder(CVehicle* pkVehicle, CAppGhostVehicle* pkGhost);
    CVehicleMotionRecorder* Create(CAppGhostVehicle* pkGhost, CVehicle* pkVehicle) { return CreateRecorder(pkVehicle, pkGhost); }
};
