#include "sound/CSndSourcePC.h"

#include "sound/CSndEngine.h"

CSndSourcePC::~CSndSourcePC() = default;

bool CSndSourcePC::PlayPlatform(bool bLoop) {
    m_bLoopPlaying = bLoop;
    return true;
}

bool CSndSourcePC::IsPlaying() const {
    // Nothing plays once the engine has stopped.
    return m_bLoopPlaying && GetEngine() && GetEngine()->IsStarted();
}
