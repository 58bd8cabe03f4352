/*
 * Gives the "Sirene" type an out-of-line destructor definition.
 */
#include "game/vehicles/CGOSireneType.h"

CGOSireneType::~CGOSireneType() = default;
