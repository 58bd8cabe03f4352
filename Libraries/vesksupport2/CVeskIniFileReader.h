#pragma once
// Lines of an INI file on disk. Open reads the whole file into memory through the file system
// (plain paths are looked up under the "file:" prefix); archive entries stored packed are
// unpacked on the way.
#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

class CVeskIniFileReader : public CVeskIniFileReaderInterface {
public:
    explicit CVeskIniFileReader(const VeskString& path) : m_kPath(path) {}
    ~CVeskIniFileReader() override;

    // False when the file does not open (an empty file opens and yields no lines), when a packed
    // entry does not unpack to its recorded size, or when its text would be longer than
    // MOST_TEXT_BYTES or its length cannot be taken ("Error.log" says so for both).
    bool Open() override;
    // Whether the last Open found the file but did not read it.
    bool WasRefused() const { return m_bRefused; }
    bool ReadLine(const char*& cursor) override { return StepLine(m_kText, cursor); }
    void Close() override {}
    const VeskString* GetLineText() const override { return &m_kText; }

    // The text read by Open.
    const VeskString& GetText() const { return m_kText; }

    // The path as the file system takes it: "file:" in front of a path without a prefix of its own
    // (a drive letter does not count as one), as the engine's files do.
    static VeskString SystemPath(const VeskString& path);

    // The longest text an INI file may have: the whole text lies in one block of the framework's
    // heap, whose largest is 128 MiB less its headers. The game's files are a few kilobytes.
    static constexpr int MOST_TEXT_BYTES = 120 << 20;

private:
    VeskString m_kPath;
    VeskString m_kText;
    bool m_bRefused = false;
};
