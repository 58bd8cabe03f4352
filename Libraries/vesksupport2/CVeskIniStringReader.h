#pragma once
// Lines of a text held in memory (INI text attached to scene nodes, kept raw texts).
#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

class CVeskIniStringReader : public CVeskIniFileReaderInterface {
public:
    explicit CVeskIniStringReader(const VeskString& text) : m_kText(text) {}
    ~CVeskIniStringReader() override;

    bool Open() override { return true; }
    bool ReadLine(const char*& cursor) override { return StepLine(m_kText, cursor); }
    void Close() override {}
    const VeskString* GetLineText() const override { return &m_kText; }

private:
    VeskString m_kText;
};
