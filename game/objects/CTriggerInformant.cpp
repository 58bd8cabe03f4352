/*
 * Defines the defaulted destructor out of line, in this one translation unit.
 */
#include "game/objects/CTriggerInformant.h"

CTriggerInformant::~CTriggerInformant() = default;
