/*
 * Defines CVeskRC's virtual destructor out of line; it does nothing beyond the default.
 */
#include "Libraries/vesksupport2/CVeskRC.h"

CVeskRC::~CVeskRC() = default;
