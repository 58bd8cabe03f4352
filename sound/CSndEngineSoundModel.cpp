#include "sound/CSndEngineSoundModel.h"

bool CSndEngineSoundModel::Load(const VeskString&, bool, CSndListenerId) { return false; }
