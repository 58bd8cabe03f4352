/*
 * Defines the defaulted destructor out of line, in this one translation unit.
 */
#include "game/objects/CChunkColorList.h"

CChunkColorList::~CChunkColorList() = default;
