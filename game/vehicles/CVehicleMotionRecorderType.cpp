#include "game/vehicles/CVehicleMotionRecorderType.h"

#include "game/vehicles/CAppGhostVehicleType.h"
#include "game/vehicles/CVehicle.h"

CVehicleMotionRecorder::CVehicleMotionRecorder(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType) {}

CVehicleMotionRecorder::~CVehicleMotionRecorder() = default;

void CVehicleMotionRecorder::SetGhost(CAppGhostVehicle* pkGhost) { m_kGhost = pkGhost; }

void CVehicleMotionRecorder::SetVehicle(CVehicle* pkVehicle) { m_kVehicle = pkVehicle; }

CAppGhostVehicle* CVehicleMotionRecorder::GetGhost() const { return static_cast<CAppGhostVehicle*>(m_kGhost.Get()); }

CVehicle* CVehicleMotionRecorder::GetVehicle() const { return static_cast<CVehicle*>(m_kVehicle.Get()); }

void CVehicleMotionRecorder::StartRecording(float fTime) {
    m_bRecording = true;
    m_fRecordingStart = fTime;
}

void CVehicleMotionRecorder::KeepRecording() {
    if (m_bRecording) m_bHasGhostLap = true;
    m_bRecording = false;
}

void CVehicleMotionRecorder::DiscardRecording() { m_bRecording = false; }

void CVehicleMotionRecorder::StartPlayback(float fTime) {
    m_fPlaybackStart = fTime;
    m_bPlaying = m_bHasGhostLap;
    if (CAppGhostVehicle* pkGhost = GetGhost()) pkGhost->SetVisible(m_bPlaying);
}

void CVehicleMotionRecorder::StopPlayback() {
    m_bPlaying = false;
    if (CAppGhostVehicle* pkGhost = GetGhost()) pkGhost->SetVisible(false);
}

CVehicleMotionRecorderType::~CVehicleMotionRecorderType() = default;

CVeskGameObject* CVehicleMotionRecorderType::NewInstance(const VeskString& kName) {
    return new CVehicleMotionRecorder(kName, this);
}

CVehicleMotionRecorder* CVehicleMotionRecorderType::Create(CAppGhostVehicle* pkGhost, CVehicle* pkVehicle) {
    auto* pkRecorder = static_cast<CVehicleMotionRecorder*>(
        NewInstance(VeskString::Format("%s_%d", TYPE_NAME, GetCreatedCount())));
    pkRecorder->SetGhost(pkGhost);
    pkRecorder->SetVehicle(pkVehicle);
    return pkRecorder;
}
