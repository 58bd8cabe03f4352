/*
 * Only the destructor is defined here; all behaviour comes from the dummy base.
 */
#include "game/hud/CVeskGameObjectLocatorType.h"

CVeskGameObjectLocatorType::~CVeskGameObjectLocatorType() = default;
