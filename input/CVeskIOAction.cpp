/*
 * Empty out-of-line destructor of the named, numbered action.
 */
#include "input/CVeskIOAction.h"

CVeskIOAction::~CVeskIOAction() = default;
