/*
 * Defines the two virtual destructors out of line; they do nothing beyond the defaults.
 */
#include "Libraries/vesksupport2/CVeskObject.h"

CVeskObjectVirtual::~CVeskObjectVirtual() = default;
CVeskObjectVirtualNoCopy::~CVeskObjectVirtualNoCopy() = default;
