/*
 * Holds only the destructor of the abstract reference.
 */
#include "menu/animation/CVeskMenuAnimationRef.h"

CVeskMenuAnimationRef::~CVeskMenuAnimationRef() = default;
