/*
 * Registers the race chunk delimiter kind under TYPE_NAME; its objects come from the base
 * defaults.
 */
#include "game/objects/CVeskRaceChunkDelimiterType.h"

CVeskRaceChunkDelimiterType::CVeskRaceChunkDelimiterType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskRaceChunkDelimiterType::~CVeskRaceChunkDelimiterType() = default;
