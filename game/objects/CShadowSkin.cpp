/*
 * Defines the defaulted destructor, which destroys the point array and the stream pointer member.
 */
#include "game/objects/CShadowSkin.h"

CShadowSkin::~CShadowSkin() = default;
