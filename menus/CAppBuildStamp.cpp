/*
 * Returns the compiler's __DATE__ and __TIME__ strings, which are fixed when this file compiles.
 */
#include "menus/CAppBuildStamp.h"

CAppBuildStamp GetAppBuildStamp() { return {__DATE__, __TIME__}; }
