#pragma once
// Hands the sound library's sample handles to playing sources as voices: a 3D handle of the open
// provider for a 3D source, a 2D handle of the digital driver for a 2D one, and a voice without a
// handle for a streamed type. The library's handle limit is the limit of sounds playing at once.
#include "Libraries/vesksupport2/CVeskObject.h"

class CSndEngine;
class CSndSource;
class CSndType;
class CSndVoice;

class CSndVoiceMgrPC : public CVeskObjectVirtualNoCopy {
public:
    explicit CSndVoiceMgrPC(CSndEngine* pkEngine) : m_pkEngine(pkEngine) {}
    ~CSndVoiceMgrPC() override;

    virtual bool Initialize() { return true; }
    virtual void Update() {}
    // Null when no handle is left (or the engine has no driver or provider open).
    virtual CSndVoice* AllocateVoice(CSndSource* pkSource, CSndType* pkType);
    // Gives the voice's handle back and deletes the voice.
    virtual void ReleaseVoice(CSndVoice* pkVoice);
    CSndEngine* GetEngine() const { return m_pkEngine; }

private:
    CSndEngine* m_pkEngine;
};
