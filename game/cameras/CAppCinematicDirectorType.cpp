/*
 * Keeps the director type's destructor out of line; it adds nothing.
 */
#include "game/cameras/CAppCinematicDirectorType.h"

CAppCinematicDirectorType::~CAppCinematicDirectorType() = default;
