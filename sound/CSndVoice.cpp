/*
 * Default destructors; CSndVoiceMgrPC::ReleaseVoice releases the handles, not these.
 */
#include "sound/CSndVoice.h"

CSndVoice::~CSndVoice() = default;
CSndVoicePC2D::~CSndVoicePC2D() = default;
CSndVoicePC3D::~CSndVoicePC3D() = default;
