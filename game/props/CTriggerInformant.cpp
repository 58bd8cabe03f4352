/*
 * Holds only the defaulted destructor of the interface that decides whether a trigger fires.
 */
#include "game/props/CTriggerInformant.h"

CTriggerInformant::~CTriggerInformant() = default;
