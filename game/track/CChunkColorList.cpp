/*
 * The colour list's out-of-line destructor; its sample array goes with it.
 */
#include "game/track/CChunkColorList.h"

CChunkColorList::~CChunkColorList() = default;
