/*
 * Only the destructor is defined here; as phase 3, its default result 0 decides the next phase.
 */
#include "game/app/CAppStateFakeGameFinalize.h"

CAppStateFakeGameFinalize::~CAppStateFakeGameFinalize() = default;
