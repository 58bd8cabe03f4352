/*
 * The dummy source's destructor, defined here; it adds nothing.
 */
#include "sound/CSndSourceDummy.h"

CSndSourceDummy::~CSndSourceDummy() = default;
