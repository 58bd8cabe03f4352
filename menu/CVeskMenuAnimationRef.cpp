/*
 * Defines the animation reference destructor out of line, with nothing to release.
 */
#include "menu/CVeskMenuAnimationRef.h"

CVeskMenuAnimationRef::~CVeskMenuAnimationRef() = default;
