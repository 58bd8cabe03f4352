/*
 * Only the locator type's defaulted destructor is defined here.
 */
#include "game/objects/CVeskGameObjectLocatorType.h"

CVeskGameObjectLocatorType::~CVeskGameObjectLocatorType() = default;
