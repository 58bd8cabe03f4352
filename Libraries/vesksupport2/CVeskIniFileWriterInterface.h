#pragma once
// A sink of INI lines; each line written is ended with CR LF.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFileWriterInterface : public CVeskObjectNoCopy {
public:
    virtual ~CVeskIniFileWriterInterface();
    virtual bool Open() = 0;
    // False when the line did not reach the sink whole.
    virtual bool WriteLine(const VeskString& text) = 0;
    // Finishes the output; false when it did not arrive whole (a disk file then stays as it was).
    virtual bool Close() = 0;
};
