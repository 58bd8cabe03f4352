/*
 * Out-of-line home of the formula's virtual destructor.
 */
#include "Libraries/vesksupport2/CVeskFormula.h"

CVeskFormula::~CVeskFormula() = default;
