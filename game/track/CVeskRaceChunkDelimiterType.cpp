/*
 * Registers the delimiter object type under its name; it adds no behaviour of its own.
 */
#include "game/track/CVeskRaceChunkDelimiterType.h"

CVeskRaceChunkDelimiterType::CVeskRaceChunkDelimiterType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskRaceChunkDelimiterType::~CVeskRaceChunkDelimiterType() = default;
