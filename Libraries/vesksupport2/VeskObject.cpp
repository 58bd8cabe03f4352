/*
 * Out-of-line defaulted destructors for both virtual base object classes.
 */
#include "Libraries/vesksupport2/VeskObject.h"

CVeskObjectVirtual::~CVeskObjectVirtual() = default;
CVeskObjectVirtualNoCopy::~CVeskObjectVirtualNoCopy() = default;
