/*
 * Gives the writer interface its out-of-line virtual destructor.
 */
#include "Libraries/vesksupport2/CVeskIniFileWriterInterface.h"

CVeskIniFileWriterInterface::~CVeskIniFileWriterInterface() = default;
