/*
 * The group's destructor, defined out of line; members release themselves.
 */
#include "sound/CSndGroup.h"

CSndGroup::~CSndGroup() = default;
