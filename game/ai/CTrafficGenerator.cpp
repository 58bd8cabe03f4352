/*
 * Gives the traffic generator a defaulted destructor, defined out of line.
 */
#include "game/ai/CTrafficGenerator.h"

CTrafficGenerator::~CTrafficGenerator() = default;
