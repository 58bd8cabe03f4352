#pragma once
// Byte stream over a growable buffer in memory. The scene-file loader reads a whole file into one
// before parsing, so that every count it meets can be checked against the bytes that remain; the
// save side and the tests write scene files into one.
#include "Libraries/SgSDK/core/SgBinaryStream.h"

class SgMemoryStream : public SgBinaryStream {
public:
    SgMemoryStream() = default;
    // A stream positioned at the start of a copy of the bytes.
    SgMemoryStream(const void* pvData, size_t uiSize);
    ~SgMemoryStream() override;

    SgMemoryStream(const SgMemoryStream&) = delete;
    SgMemoryStream& operator=(const SgMemoryStream&) = delete;

    // False once storage could not be had.
    bool IsGood() const override { return !m_bFailed; }
    // Fewer bytes than asked set the short-read mark.
    size_t Read(void* pvBuffer, size_t uiCount) override;
    // Appends at the end of the data, whatever the read position.
    size_t Write(const void* pvBuffer, size_t uiCount) override;

    // Appends everything the other stream still delivers; false when storage ran out. A known
    // size of what follows (0 when unknown) sizes the buffer to it.
    bool ReadAllFrom(SgBinaryStream& kSource, size_t uiExpectedSize = 0);
    // Drops the data and the marks.
    void Clear();
    void Rewind() { m_uiPosition = 0; }

    const unsigned char* GetData() const { return m_pucData; }
    size_t GetSize() const { return m_uiSize; }
    size_t GetPosition() const { return m_uiPosition; }
    size_t GetRemaining() const { return m_uiSize - m_uiPosition; }
    // True when a read found fewer bytes than it asked for.
    bool HadShortRead() const { return m_bShortRead; }

private:
    // Grows by doubling unless bExact asks for exactly uiSize.
    bool Reserve(size_t uiSize, bool bExact = false);

    unsigned char* m_pucData = nullptr;
    size_t m_uiSize = 0;
    size_t m_uiCapacity = 0;
    size_t m_uiPosition = 0;
    bool m_bShortRead = false;
    bool m_bFailed = false;
};
