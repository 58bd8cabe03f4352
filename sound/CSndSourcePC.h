#pragma once
// A source of the program's engine. Until the sources take voices from the sound library it
// keeps its state and plays nothing: a looping sound counts as playing from Play until Stop while
// the engine runs, and a sound played once has no length, so it has ended by the time anyone asks.
#include "sound/CSndSource.h"

class CSndSourcePC : public CSndSource {
public:
    CSndSourcePC(CSndEngine* pkEngine, CSndType* pkType, bool b3D, CSndListenerId kListener)
        : CSndSource(pkEngine, pkType, b3D, kListener) {}
    ~CSndSourcePC() override;

    bool PlayPlatform(bool bLoop) override;
    void StopPlatform() override { m_bLoopPlaying = false; }
    bool IsPlaying() const override;

private:
    bool m_bLoopPlaying = false;
};
