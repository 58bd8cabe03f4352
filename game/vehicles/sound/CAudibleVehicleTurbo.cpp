/*
 * Loads the igniting and streaming sources from [Sounds] and steps through silent, igniting and
 * streaming: Start plays the igniting sound once, Update hands over to the looping streaming sound
 * when it has ended, and Stop silences whatever the state has running. Either source may be null;
 * the state still moves.
 */
#include "game/vehicles/sound/CAudibleVehicleTurbo.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/vehicles/sound/CAudibleVehicle.h"

CAudibleVehicleTurbo::CAudibleVehicleTurbo() = default;

CAudibleVehicleTurbo::~CAudibleVehicleTurbo() = default;

bool CAudibleVehicleTurbo::Load(CVeskIniFile* pkIni, CSndListenerId kListener) {
    CVeskIniSection* pkSounds = pkIni->GetOrAddSection("Sounds");
    m_spIgniting = CAudibleVehicle::CreateSound(pkSounds->GetStringOrAdd("Igniting", ""), kListener);
    m_spStreaming = CAudibleVehicle::CreateSound(pkSounds->GetStringOrAdd("Streaming", ""), kListener);
    m_bLoaded = true;
    return true;
}

void CAudibleVehicleTurbo::Update() {
    if (m_iState != STATE_IGNITING) return;
    // With no igniting sound the next update goes straight to streaming.
    if (m_spIgniting.Get() && m_spIgniting->IsPlaying()) return;
    // Only the igniting state gets here, so the loop starts once per Start.
    if (m_spStreaming.Get()) m_spStreaming->Play(true);
    m_iState = STATE_STREAMING;
}

void CAudibleVehicleTurbo::SetPosition(const SgPoint3& kPosition) {
    if (m_spIgniting.Get()) m_spIgniting->SetPosition(kPosition);
    if (m_spStreaming.Get()) m_spStreaming->SetPosition(kPosition);
}

void CAudibleVehicleTurbo::SetVelocity(const SgPoint3& kVelocity) {
    if (m_spIgniting.Get()) m_spIgniting->SetVelocity(kVelocity);
    if (m_spStreaming.Get()) m_spStreaming->SetVelocity(kVelocity);
}

void CAudibleVehicleTurbo::Start() {
    if (m_spIgniting.Get()) m_spIgniting->Play(false);
    m_iState = STATE_IGNITING;
}

void CAudibleVehicleTurbo::Stop() {
    if (m_iState == STATE_IGNITING && m_spIgniting.Get()) m_spIgniting->Stop();
    // Sounds of other states are not touched here; StopBoth covers those.
    if (m_iState == STATE_STREAMING && m_spStreaming.Get()) m_spStreaming->Stop();
    m_iState = STATE_SILENT;
}

// The state is left as it is, so from igniting a later Update still starts the streaming loop.
void CAudibleVehicleTurbo::StopBoth() {
    if (m_spIgniting.Get()) m_spIgniting->Stop();
    if (m_spStreaming.Get()) m_spStreaming->Stop();
}
