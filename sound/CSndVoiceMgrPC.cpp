/*
 * Hands voices to the program's engine's sources and takes them back. A streamed type's voice
 * holds no handle, while a sample's voice wraps a 3D handle from the open provider or a 2D handle
 * from the digital driver. Releasing gives back whichever handle the voice holds, then deletes the
 * voice.
 */
#include "sound/CSndVoiceMgrPC.h"

#include "sound/CSndEnginePC.h"
#include "sound/CSndSource.h"
#include "sound/CSndType.h"
#include "sound/CSndVoice.h"

CSndVoiceMgrPC::~CSndVoiceMgrPC() = default;

CSndVoice* CSndVoiceMgrPC::AllocateVoice(CSndSource* pkSource, CSndType* pkType) {
    if (!pkSource || !pkType) return nullptr;
    if (pkType->GetPlaybackType() == CSndType::PLAYBACK_STREAMED) return new CSndVoice(pkSource);
    auto* pkEngine = dynamic_cast<CSndEnginePC*>(m_pkEngine);
    // Without the program's engine no handle can be had; the caller receives null, as it does when
    // allocation fails.
    if (!pkEngine) return nullptr;
    if (pkSource->Is3D()) {
        Miles3DSample* pkHandle = AIL_allocate_3D_sample_handle(pkEngine->GetOpenProvider());
        return pkHandle ? new CSndVoicePC3D(pkSource, pkHandle) : nullptr;
    }
    MilesSample* pkHandle = AIL_allocate_sample_handle(pkEngine->GetDigitalDriver());
    return pkHandle ? new CSndVoicePC2D(pkSource, pkHandle) : nullptr;
}

void CSndVoiceMgrPC::ReleaseVoice(CSndVoice* pkVoice) {
    if (!pkVoice) return;
    if (Miles3DSample* pk3D = pkVoice->Get3DHandle()) AIL_release_3D_sample_handle(pk3D);
    if (MilesSample* pk2D = pkVoice->Get2DHandle()) AIL_release_sample_handle(pk2D);
    delete pkVoice;
}
