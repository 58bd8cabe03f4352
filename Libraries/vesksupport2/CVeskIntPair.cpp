/*
 * Defines the counted pair's defaulted destructor out of line.
 */
#include "Libraries/vesksupport2/CVeskIntPair.h"

CVeskIntPair::~CVeskIntPair() = default;
