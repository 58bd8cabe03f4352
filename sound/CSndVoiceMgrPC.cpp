#include "sound/CSndVoiceMgrPC.h"

CSndVoiceMgrPC::~CSndVoiceMgrPC() = default;
