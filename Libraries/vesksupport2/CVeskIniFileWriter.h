#pragma once
// Writes an INI file to disk without ever leaving it half written. The file is created through the
// file system (plain paths under the "file:" prefix), whose files created for writing replace the
// old file only when they close after every write succeeded; a writer that failed, or is
// destroyed before Close, throws its new file away, so the old file stays as it was.
#include "Libraries/vesksupport2/CVeskIniFileWriterInterface.h"

class CVeskIniFileWriter : public CVeskIniFileWriterInterface {
public:
    explicit CVeskIniFileWriter(const VeskString& path) : m_kPath(path) {}
    ~CVeskIniFileWriter() override;

    bool Open() override;
    bool WriteLine(const VeskString& text) override;
    // Writes what waits and closes; true only when the new file is in place.
    bool Close() override;

private:
    bool Put(const char* bytes, int length);
    bool Flush();

    VeskString m_kPath;
    int m_iHandle = -1;
    char* m_pcBuffer = nullptr;
    int m_iFill = 0;
    bool m_bFailed = false;
};
