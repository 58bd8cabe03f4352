/*
 * Only the destructor is defined here; both Enter and Update in the declaration finish the state.
 */
#include "game/app/CAppStateFakeGameRun.h"

CAppStateFakeGameRun::~CAppStateFakeGameRun() = default;
