/*
 * The defaulted destructor of the cheat handler, which adds no bindings and reads no input.
 */
#include "menus/CAppMenuActionHandlerCheat.h"

CAppMenuActionHandlerCheat::~CAppMenuActionHandlerCheat() = default;
