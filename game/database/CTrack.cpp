/*
 * Compares a name, ignoring case, with the track's VRFName cut at its first ".opt"; a null name
 * never matches.
 */
#include "game/database/CTrack.h"

#include <strings.h>

CTrack::~CTrack() = default;

bool CTrack::MatchesSceneName(const char* pcName) const {
    if (!pcName) return false;
    const VeskString& kScene = GetVRFName()->GetValue();
    const int iOpt = kScene.FindNoCase(".opt");
    const VeskString kBase = iOpt >= 0 ? kScene.Mid(0, iOpt) : kScene;
    return strcasecmp(kBase.GetText(), pcName) == 0;
}
