#pragma once
// The raw text of an INI file kept by the INI cache, packed when that saves room, so that the
// file can be parsed again after it was purged without reading the disk.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskPackedText.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniRawTextEntry : public CVeskRC {
public:
    CVeskIniRawTextEntry(const VeskString& path, const VeskString& text);
    ~CVeskIniRawTextEntry() override;

    const VeskString& GetPath() const { return m_kPath; }
    // The text as it was kept (empty when it could not be kept or unpacked).
    VeskString GetText() const;
    const CVeskPackedText& GetPackedText() const { return m_kText; }

private:
    VeskString m_kPath;
    CVeskPackedText m_kText;
};
