/*
 * Builds the credits window from its scene; it has no fields to bind.
 */
#include "menus/CWinCredits.h"

CWinCredits::CWinCredits(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {}

CWinCredits::~CWinCredits() = default;
