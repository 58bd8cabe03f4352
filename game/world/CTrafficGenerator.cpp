/*
 * Defines the out-of-line destructor of the abstract traffic generator base.
 */
#include "game/world/CTrafficGenerator.h"

CTrafficGenerator::~CTrafficGenerator() = default;
