/*
 * Samples the player car's world pose into a buffer of evenly spaced samples and replays a kept
 * buffer on the ghost car. Update runs RecordStep and then PlaybackStep each frame. RecordStep
 * appends interpolated samples one SAMPLE_INTERVAL apart. PlaybackStep places the ghost between
 * the two samples around the elapsed time and restarts at sample 0 past the last interval.
 * KeepRecording hands the recording buffer over to playback, and the type names each recorder and
 * hides its ghost.
 */
#include "game/vehicles/CVehicleMotionRecorderType.h"

#include <algorithm>

#include "Libraries/SgSDK/core/SgQuaternion.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CAppGhostVehicleType.h"
#include "game/vehicles/CVehicle.h"

CVehicleMotionBuffer::~CVehicleMotionBuffer() = default;

CVehicleMotionRecorder::CVehicleMotionRecorder(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType) {}

// Drops both buffer references before the base object is destroyed.
CVehicleMotionRecorder::~CVehicleMotionRecorder() {
    m_spRecording = nullptr;
    m_spPlayback = nullptr;
}

void CVehicleMotionRecorder::SetGhost(CAppGhostVehicle* pkGhost) { m_kGhost = pkGhost; }

void CVehicleMotionRecorder::SetVehicle(CVehicle* pkVehicle) { m_kVehicle = pkVehicle; }

CAppGhostVehicle* CVehicleMotionRecorder::GetGhost() const { return static_cast<CAppGhostVehicle*>(m_kGhost.Get()); }

CVehicle* CVehicleMotionRecorder::GetVehicle() const { return static_cast<CVehicle*>(m_kVehicle.Get()); }

void CVehicleMotionRecorder::StartRecording(float) {
    ResetRecording();
    m_bRecording = true;
}

void CVehicleMotionRecorder::ResetRecording() {
    // The pending flags make the next RecordStep take an immediate first sample and the next
    // PlaybackStep restart the ghost.
    m_spRecording = new CVehicleMotionBuffer(SAMPLE_INTERVAL);
    m_bFirstSamplePending = true;
    m_bPlaybackRestartPending = true;
}

void CVehicleMotionRecorder::KeepRecording() {
    // Playback takes over the recording's buffer and releases its previous one; recording then
    // starts from an empty buffer.
    m_spPlayback = m_spRecording;
    m_spRecording = new CVehicleMotionBuffer(SAMPLE_INTERVAL);
    m_bFirstSamplePending = true;
    m_bPlaybackRestartPending = true;
}

void CVehicleMotionRecorder::StartPlayback(float fTime) {
    // Without a kept lap, playback stays off and nothing changes.
    if (!m_spPlayback.Get()) return;
    m_bPlaying = true;
    m_bPlaybackRestartPending = true;
    m_fPlaybackStart = fTime;
}

void CVehicleMotionRecorder::StopPlayback() {
    m_bPlaying = false;
    // The ghost is hidden only if its object still exists.
    if (CAppGhostVehicle* pkGhost = GetGhost()) pkGhost->Show(false);
}

void CVehicleMotionRecorder::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_bRecording) RecordStep(kInfo.m_fTime);
    if (m_bPlaying) PlaybackStep(kInfo.m_fTime);
    CVeskGameObject::Update(kInfo);
}

SgMatrix3 CVehicleMotionRecorder::SlerpRotation(const SgMatrix3& kFrom, const SgMatrix3& kTo, float t) {
    SgQuaternion kDelta;
    // The rotation taking kFrom to kTo becomes a quaternion. Slerping from identity toward it by t
    // and applying the result to kFrom gives the in-between pose.
    kDelta.FromRotation(kTo * kFrom.Transpose());
    SgQuaternion kStart = SgQuaternion::IDENTITY;
    const float fDot = kStart.w * kDelta.w + kStart.x * kDelta.x + kStart.y * kDelta.y + kStart.z * kDelta.z;
    // The quaternions q and -q are the same rotation; flipping the start when the dot product is
    // negative makes the slerp take the shorter arc.
    if (fDot < 0.0f) kStart = -kStart;
    SgMatrix3 kPart;
    SgQuaternion::Slerp(std::clamp(t, 0.0f, 1.0f), kStart, kDelta).ToRotation(kPart);
    return kPart * kFrom;
}

void CVehicleMotionRecorder::RecordStep(float fNow) {
    CVehicle* pkVehicle = GetVehicle();
    const SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    CVehicleMotionBuffer* pkBuffer = m_spRecording.Get();
    if (!pkNode || !pkBuffer) return;
    std::vector<CVehicleMotionRecordItem>& kItems = pkBuffer->m_kItems;
    const float fInterval = pkBuffer->m_fSampleInterval;
    // The first sample is the current pose, taken at once; it sets the time base for the spacing.
    if (m_bFirstSamplePending || kItems.empty()) {
        kItems.push_back({pkNode->GetWorldRotate(), pkNode->GetWorldTranslate()});
        m_bFirstSamplePending = false;
        m_fLastSampleTime = fNow;
        return;
    }
    // A buffer without an interval is never recorded into.
    if (!(fInterval > 0.0f)) return;
    // Samples stay one interval apart, trailing the car by one to two intervals.
    while (fNow - m_fLastSampleTime > 2.0f * fInterval) {
        // Example: interval 0.2, last sample at 1.0 and now 1.5. The gap 0.5 exceeds 0.4, so t is
        // 0.4, the sample lies 40% of the way toward the current pose, and the last time becomes
        // 1.2. The new gap of 0.3 then stops the loop.
        const float t = fInterval / (fNow - m_fLastSampleTime);
        // A copy, because push_back can move the vector's storage.
        const CVehicleMotionRecordItem kLast = kItems.back();
        CVehicleMotionRecordItem kItem;
        kItem.m_kPosition = kLast.m_kPosition + (pkNode->GetWorldTranslate() - kLast.m_kPosition) * t;
        kItem.m_kRotation = SlerpRotation(kLast.m_kRotation, pkNode->GetWorldRotate(), t);
        kItems.push_back(kItem);
        m_fLastSampleTime += fInterval;
    }
}

void CVehicleMotionRecorder::PlaceGhost(const SgMatrix3& kRotation, const SgPoint3& kPosition) {
    CAppGhostVehicle* pkGhost = GetGhost();
    SgAVObject* pkNode = pkGhost ? pkGhost->GetNode() : nullptr;
    if (!pkNode) return;
    pkNode->SetRotate(kRotation);
    pkNode->SetTranslate(kPosition);
    pkNode->Update(0.0f);
}

void CVehicleMotionRecorder::PlaybackStep(float fNow) {
    const CVehicleMotionBuffer* pkBuffer = m_spPlayback.Get();
    if (!pkBuffer || pkBuffer->m_kItems.empty()) return;
    const std::vector<CVehicleMotionRecordItem>& kItems = pkBuffer->m_kItems;
    const float fInterval = pkBuffer->m_fSampleInterval;
    // A restart shows the ghost and resets the start to this frame, overriding StartPlayback's
    // time. It puts the ghost on sample 0 and skips interpolation for this frame.
    if (m_bPlaybackRestartPending) {
        if (CAppGhostVehicle* pkGhost = GetGhost()) pkGhost->Show(true);
        m_fPlaybackStart = fNow;
        m_bPlaybackRestartPending = false;
        PlaceGhost(kItems[0].m_kRotation, kItems[0].m_kPosition);
        return;
    }
    const float fElapsed = fNow - m_fPlaybackStart;
    const float fIndex = fInterval > 0.0f ? fElapsed / fInterval : 0.0f;
    // The last interval is never played: the lap starts again from its first sample.
    if (!(fInterval > 0.0f) || fIndex >= static_cast<float>(kItems.size() - 1)) {
        m_bPlaybackRestartPending = true;
        return;
    }
    // Example: interval 0.2 and elapsed 0.5 give an index of 2.5, so i is 2 and f is (0.5-0.4)/0.2
    // = 0.5, halfway between samples 2 and 3. With 4 samples, the restart comes at an elapsed time
    // of 0.6.
    const size_t i = fIndex > 0.0f ? static_cast<size_t>(fIndex) : 0;
    const float f = (fElapsed - fInterval * static_cast<float>(i)) / fInterval;
    const CVehicleMotionRecordItem& kA = kItems[i];
    const CVehicleMotionRecordItem& kB = kItems[i + 1];
    PlaceGhost(SlerpRotation(kA.m_kRotation, kB.m_kRotation, f), kA.m_kPosition + (kB.m_kPosition - kA.m_kPosition) * f);
}

CVehicleMotionRecorderType::~CVehicleMotionRecorderType() = default;

CVeskGameObject* CVehicleMotionRecorderType::NewInstance(const VeskString& kName) {
    return new CVehicleMotionRecorder(kName, this);
}

CVehicleMotionRecorder* CVehicleMotionRecorderType::CreateRecorder(CVehicle* pkVehicle, CAppGhostVehicle* pkGhost) {
    auto* pkRecorder = static_cast<CVehicleMotionRecorder*>(
        NewInstance(VeskString::Format("%s_%d", TYPE_NAME, GetCreatedCount())));
    CountCreated();
    pkRecorder->SetVehicle(pkVehicle);
    pkRecorder->SetGhost(pkGhost);
    // The ghost stays hidden until a playback restart shows it.
    if (pkGhost) {
        pkGhost->Show(false);
        pkGhost->SetShadowsAllowed(false);
    }
    // The first buffer has no interval and is replaced before anything is recorded.
    pkRecorder->SetRecordingBuffer(new CVehicleMotionBuffer(0.0f));
    return pkRecorder;
}
