/*
 * Carries a source's state to the sound library. A streamed type opens its own stream from the
 * type's file. Any other type plays the first chunk of its memory entry on the 2D or 3D handle of
 * the source's first voice. Each setter looks its handle up afresh and does nothing when none is
 * there, so calls before voices are taken or after they are released are ignored. Numbers cross to
 * the library through ToInt32, which keeps them inside the int range.
 */
#include "sound/CSndSourcePC.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Libraries/vesksupport2/VeskLog.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndListener.h"
#include "sound/CSndMemoryBlockPC.h"
#include "sound/CSndMemoryEntry.h"
#include "sound/CSndType.h"
#include "sound/CSndVoice.h"

namespace {

// Float to int kept inside the int's range: a cast of a value outside it (or of NaN) is undefined.
int32_t ToInt32(float fValue) {
    // NaN gives 0; 2^31 and above clamp to INT32_MAX, and -2^31 and below to INT32_MIN.
    if (std::isnan(fValue)) return 0;
    if (fValue >= 2147483648.0f) return INT32_MAX;
    if (fValue <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(fValue);
}

// Truncated: a factor of 1.0 gives 127, and 0.5 gives 63.
int32_t MilesVolume(float fVolume) { return ToInt32(fVolume * 127.0f); }

int32_t LoopCount(bool bLoop) { return bLoop ? 0 : 1; }

}  // namespace

CSndSourcePC::~CSndSourcePC() {
    if (m_pkStream) {
        // The log names the type, or no name for a source without a type.
        const std::string kLine = std::string("Sound: closing the stream of a source destroyed while it plays (") +
                                  (GetType() ? GetType()->GetName().GetText() : "") + ")";
        VeskDebugLog(kLine.c_str());
        AIL_close_stream(m_pkStream);
        m_pkStream = nullptr;
    }
}

bool CSndSourcePC::IsStreamed() const {
    return GetType() && GetType()->GetPlaybackType() == CSndType::PLAYBACK_STREAMED;
}

MilesSample* CSndSourcePC::Get2D() const {
    // Only the first voice is used, and a voice of the other dimension answers null, so 2D setters
    // do nothing on a 3D sample and the reverse.
    const CSndVoice* pkVoice = GetVoice(0);
    return pkVoice ? pkVoice->Get2DHandle() : nullptr;
}

Miles3DSample* CSndSourcePC::Get3D() const {
    const CSndVoice* pkVoice = GetVoice(0);
    return pkVoice ? pkVoice->Get3DHandle() : nullptr;
}

int32_t CSndSourcePC::Rate(float fPitch) const {
    uint32_t uiRate = 0;
    // A stream's rate comes from the open stream, so it is 0 until Play has opened it.
    if (IsStreamed()) {
        MilesStreamInfo kInfo;
        if (m_pkStream && AIL_stream_info(m_pkStream, &kInfo)) uiRate = kInfo.uiRate;
    } else {
        const CSndMemoryEntry* pkEntry = GetMemoryEntry();
        // A sample's rate is read from the WAV header of the memory entry's first chunk.
        const CSndMemoryBlockPC* pkChunk = pkEntry && !pkEntry->m_kChunks.IsEmpty() ? pkEntry->m_kChunks[0] : nullptr;
        MilesWavInfo kInfo;
        if (pkChunk && pkChunk->m_pData && AIL_WAV_info(pkChunk->m_pData, &kInfo, pkChunk->m_uiSize)) uiRate = kInfo.uiRate;
    }
    // For example, pitch 1.5 on a 22050 Hz file gives 33075; an unreadable rate gives 0 at any
    // pitch.
    return ToInt32(fPitch * static_cast<float>(uiRate));
}

bool CSndSourcePC::PlayPlatform(bool bLoop) {
    CSndType* pkType = GetType();
    // Without a type there is nothing to play, yet success is reported.
    if (!pkType) return true;
    if (IsStreamed()) {
        if (!m_pkStream) {
            // Only the program's engine has a digital driver; any other engine leaves the stream
            // null, and Play returns false.
            auto* pkEngine = dynamic_cast<CSndEnginePC*>(GetEngine());
            m_pkStream = pkEngine ? AIL_open_stream(pkEngine->GetDigitalDriver(), pkType->GetFileName().GetText(), 0)
                                  : nullptr;
            if (!m_pkStream) return false;
        }
        // Loop count, volume, pan and pitch are set before the start, so playback begins with them
        // already in place.
        AIL_set_stream_loop_count(m_pkStream, LoopCount(bLoop));
        SetVolume2D(GetEffectiveVolume());
        SetPan(GetPan());
        SetPitch2D(GetEffectivePitch());
        AIL_start_stream(m_pkStream);
        return true;
    }
    const CSndMemoryEntry* pkEntry = GetMemoryEntry();
    const CSndMemoryBlockPC* pkChunk = pkEntry && !pkEntry->m_kChunks.IsEmpty() ? pkEntry->m_kChunks[0] : nullptr;
    // A missing entry or chunk hands the library a null image of 0 bytes.
    const void* pImage = pkChunk ? pkChunk->m_pData : nullptr;
    const uint32_t uiBytes = pkChunk ? pkChunk->m_uiSize : 0;
    if (Is3D()) {
        Miles3DSample* pkSample = Get3D();
        AIL_set_3D_sample_file(pkSample, pImage, uiBytes);
        AIL_set_3D_sample_loop_count(pkSample, LoopCount(bLoop));
        AIL_set_3D_sample_distances(pkSample, pkType->GetMaxRange(), pkType->GetMinRange());
        SetVolume3D(GetEffectiveVolume());
        SetPitch3D(GetEffectivePitch());
        // Position and velocity go through the reprojecting setters, so a source of another
        // listener starts in listener 0's frame.
        SetPosition3D(GetPosition());
        SetVelocity3D(GetVelocity());
        AIL_start_3D_sample(pkSample);
        return true;
    }
    MilesSample* pkSample = Get2D();
    // Resets the handle before loading, so a reused handle brings no settings from an earlier
    // sound.
    AIL_init_sample(pkSample);
    AIL_set_sample_file(pkSample, pImage, MILES_FILE_TYPE_DETECT, uiBytes);
    AIL_set_sample_loop_count(pkSample, LoopCount(bLoop));
    SetVolume2D(GetEffectiveVolume());
    SetPan(GetPan());
    SetPitch2D(GetEffectivePitch());
    AIL_start_sample(pkSample);
    return true;
}

void CSndSourcePC::StopPlatform() {
    if (IsStreamed()) {
        // The stream is closed, not paused, so the next Play opens the file again from its start.
        if (m_pkStream) AIL_close_stream(m_pkStream);
        m_pkStream = nullptr;
        return;
    }
    if (GetVoiceCount() == 0) return;
    if (Miles3DSample* pk3D = Get3D()) AIL_stop_3D_sample(pk3D);
    if (MilesSample* pk2D = Get2D()) AIL_stop_sample(pk2D);
    // Voices are handed back after the stop, so IsPlaying and the setters find no handle until the
    // next Play takes new ones.
    ReleaseAllVoices();
}

void CSndSourcePC::SetVolume2D(float fVolume) {
    if (IsStreamed()) {
        // A streamed source, 3D or not, is always driven through these 2D setters.
        if (m_pkStream) AIL_set_stream_volume(m_pkStream, MilesVolume(fVolume));
    } else if (MilesSample* pkSample = Get2D()) {
        AIL_set_sample_volume(pkSample, MilesVolume(fVolume));
    }
}

void CSndSourcePC::SetPitch2D(float fPitch) {
    if (IsStreamed()) {
        if (m_pkStream) AIL_set_stream_playback_rate(m_pkStream, Rate(fPitch));
    } else if (MilesSample* pkSample = Get2D()) {
        AIL_set_sample_playback_rate(pkSample, Rate(fPitch));
    }
}

void CSndSourcePC::SetVolume3D(float fVolume) {
    if (Miles3DSample* pkSample = Get3D()) AIL_set_3D_sample_volume(pkSample, MilesVolume(fVolume));
}

void CSndSourcePC::SetPitch3D(float fPitch) {
    if (Miles3DSample* pkSample = Get3D()) AIL_set_3D_sample_playback_rate(pkSample, Rate(fPitch));
}

void CSndSourcePC::SetPan(float fPan) {
    // Pan -1..1 maps to 0..126: -1 gives 0, 0 gives 63 and 1 gives 126.
    const int32_t iPan = ToInt32((fPan + 1.0f) * 63.0f);
    if (IsStreamed()) {
        if (m_pkStream) AIL_set_stream_pan(m_pkStream, iPan);
    } else if (MilesSample* pkSample = Get2D()) {
        AIL_set_sample_pan(pkSample, iPan);
    }
}

SgPoint3 CSndSourcePC::Reproject(const float afRotationK[9], const SgPoint3& kOriginK, const float afRotation0[9],
                                 const SgPoint3& kOrigin0, const SgPoint3& kPoint) {
    // Into listener k's own axes (its columns), then out along listener 0's.
    const float afRel[3] = {kPoint.x - kOriginK.x, kPoint.y - kOriginK.y, kPoint.z - kOriginK.z};
    float afLocal[3];
    for (int i = 0; i < 3; ++i) {
        // Multiplies by the transpose of afRotationK: each component is the offset projected onto
        // one column.
        afLocal[i] = afRotationK[0 * 3 + i] * afRel[0] + afRotationK[1 * 3 + i] * afRel[1] + afRotationK[2 * 3 + i] * afRel[2];
    }
    float afOut[3];
    for (int i = 0; i < 3; ++i) {
        afOut[i] = afRotation0[i * 3 + 0] * afLocal[0] + afRotation0[i * 3 + 1] * afLocal[1] + afRotation0[i * 3 + 2] * afLocal[2];
    }
    // With both rotations identity, point (5,0,0), origin k (2,0,0) and origin 0 (10,0,0) give
    // (13,0,0): the offset of 3 is kept and moved onto listener 0.
    return SgPoint3(kOrigin0.x + afOut[0], kOrigin0.y + afOut[1], kOrigin0.z + afOut[2]);
}

void CSndSourcePC::SetPosition3D(const SgPoint3& kPosition) {
    Miles3DSample* pkSample = Get3D();
    if (!pkSample) return;
    SgPoint3 kPlaced = kPosition;
    const CSndEngine* pkEngine = GetEngine();
    // Listener 0, or a listener without a record, is placed as given.
    if (pkEngine && GetListener().GetIndex() != 0) {
        const CSndListener* pkK = pkEngine->GetListenerRecord(GetListener());
        const CSndListener* pk0 = pkEngine->GetListenerRecord(CSndListenerId(0));
        if (pkK && pk0) {
            kPlaced = Reproject(pkK->m_afRotation, pkK->m_kPosition, pk0->m_afRotation, pk0->m_kPosition, kPosition);
        }
    }
    // Y and Z are exchanged: world (1,2,3) reaches the library as (1,3,2).
    AIL_set_3D_position(pkSample, kPlaced.x, kPlaced.z, kPlaced.y);
}

void CSndSourcePC::SetVelocity3D(const SgPoint3& kVelocity) {
    Miles3DSample* pkSample = Get3D();
    if (!pkSample) return;
    SgPoint3 kPlaced = kVelocity;
    const CSndEngine* pkEngine = GetEngine();
    if (pkEngine && GetListener().GetIndex() != 0) {
        const CSndListener* pkK = pkEngine->GetListenerRecord(GetListener());
        const CSndListener* pk0 = pkEngine->GetListenerRecord(CSndListenerId(0));
        if (pkK && pk0) {
            // The listeners' velocities serve as origins, so the velocity relative to listener k
            // is added to listener 0's.
            kPlaced = Reproject(pkK->m_afRotation, pkK->m_kVelocity, pk0->m_afRotation, pk0->m_kVelocity, kVelocity);
        }
    }
    // Scaled to per millisecond with Y and Z exchanged: 20 along Y becomes 0.02 on the library's
    // third axis.
    AIL_set_3D_velocity_vector(pkSample, kPlaced.x * 0.001f, kPlaced.z * 0.001f, kPlaced.y * 0.001f);
}

bool CSndSourcePC::IsPlaying() const {
    // A streamed source answers from its stream alone; once closed, it is not playing.
    if (IsStreamed()) return m_pkStream && AIL_stream_status(m_pkStream) == MILES_STATUS_PLAYING;
    if (GetVoiceCount() == 0) return false;
    if (Miles3DSample* pk3D = Get3D()) return AIL_3D_sample_status(pk3D) == MILES_STATUS_PLAYING;
    if (MilesSample* pk2D = Get2D()) return AIL_sample_status(pk2D) == MILES_STATUS_PLAYING;
    return false;
}
