#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

#include <cstring>

CVeskIniFileReaderInterface::~CVeskIniFileReaderInterface() = default;

// strcspn stops at the NUL too, and scans many bytes per step.
const char* CVeskIniFileReaderInterface::LineEnd(const char* cursor) { return cursor + strcspn(cursor, "\r\n"); }
