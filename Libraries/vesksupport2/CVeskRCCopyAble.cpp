/*
 * Defines CVeskRCCopyAble's virtual destructor out of line; it does nothing beyond the default.
 */
#include "Libraries/vesksupport2/CVeskRCCopyAble.h"

CVeskRCCopyAble::~CVeskRCCopyAble() = default;
