#pragma once
// The engine's buffered file stream over the framework's file system (VeskFileSystem.h). Plain
// paths get the prefix "file:" (VeskFileDefaultPrefix.h), so engine files are found in the same
// locations as the framework's data, archives included. Archive entries stored packed are
// unpacked while they are read.
//
// The stream reports failures through its good flag: a file that does not open, a failed seek,
// a failed write and a damaged packed entry clear it, and reads then give nothing. A read near
// the end of the data gives fewer bytes than asked, so callers can tell a truncated file.
// Files opened for writing replace the old file only when they close after every write
// succeeded; Close tells the owner whether that happened.
#include <cstddef>

#include "Libraries/SgSDK/core/SgBinaryStream.h"
#include "Libraries/SgSDK/core/SgMemCache.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class SgFileDecompressor;

class SgFile : public SgBinaryStream {
public:
    enum OpenMode : int {
        READ_ONLY = 0,
        WRITE_ONLY = 1,  // created, or replacing the old file when it closes
        APPEND_ONLY = 2,
    };
    static constexpr size_t kBufferSize = 65536;
    // Longest path opened, its prefix included.
    static constexpr size_t kMaxPathLength = 511;

    SgFile(const char* pcPath, int iMode);
    ~SgFile() override;
    SgFile(const SgFile&) = delete;
    SgFile& operator=(const SgFile&) = delete;

    bool IsGood() const override { return m_bGood; }
    size_t Read(void* pvBuffer, size_t uiCount) override;
    size_t Write(const void* pvBuffer, size_t uiCount) override;
    // Origin 0 from the start, 1 from the current position, 2 from the end.
    virtual void Seek(int iOffset, int iOrigin);

    // The size of the data read through Read: for a packed archive entry its unpacked size; -1
    // when the file is not open.
    int GetSize() const;
    // The stored bytes, bypassing the decompressor.
    size_t ReadRaw(void* pvBuffer, size_t uiCount);

    // Writes the waiting bytes and closes the file (the destructor does it for files still open).
    // True when the file was open and every write, the final one and the close succeeded: for a
    // file opened for writing, true means the new contents are in place; false means the old file
    // is untouched as far as the file system allows (see VeskDataRoots.h).
    bool Close();

private:
    bool Flush();

    unsigned char* m_pucBuffer = nullptr;
    size_t m_uiBufferSize = kBufferSize;
    size_t m_uiBufferFill = 0;
    // Next byte to read, or the number of bytes waiting to be written.
    size_t m_uiBufferPos = 0;
    int m_iHandle = -1;
    int m_iMode;
    bool m_bGood = false;
    bool m_bFirstRead = true;
    bool m_bPacked = false;
    SgFileDecompressor* m_pkDecompressor = nullptr;
    // The cache the buffer goes back to.
    SgPointer<SgMemCache> m_spBufferCache;
    // A packed entry's unpacked size and the bytes of it delivered so far: a stream that ends
    // before its unpacked size is damaged.
    size_t m_uiUnpackedSize = 0;
    size_t m_uiUnpackedRead = 0;
};
