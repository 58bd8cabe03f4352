/*
 * Defines the string reader's defaulted destructor out of line.
 */
#include "Libraries/vesksupport2/CVeskIniStringReader.h"

CVeskIniStringReader::~CVeskIniStringReader() = default;
