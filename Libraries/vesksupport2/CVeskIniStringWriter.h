#pragma once
// Collects INI lines into a text in memory. The lines go into a buffer that doubles as it fills,
// because a whole file written line by line into a string would be copied once per line.
#include <cstddef>

#include "Libraries/vesksupport2/CVeskIniFileWriterInterface.h"

class CVeskIniStringWriter : public CVeskIniFileWriterInterface {
public:
    CVeskIniStringWriter() = default;
    ~CVeskIniStringWriter() override;

    bool Open() override { return true; }
    bool WriteLine(const VeskString& text) override;
    bool Close() override { return true; }

    // Everything written so far.
    VeskString GetText() const;

private:
    void Append(const char* bytes, size_t length);

    char* m_pcBuffer = nullptr;
    size_t m_uiLength = 0;
    size_t m_uiCapacity = 0;
};
