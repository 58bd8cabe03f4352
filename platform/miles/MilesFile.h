#pragma once
// One file opened through the file functions the engine registered (AIL_set_file_callbacks), held
// until it is closed or the owner goes. It keeps the functions it was opened with, so a file
// stays usable, and is closed by the same close function, when the registration changes.
#include <cstdint>

#include "platform/miles/Miles.h"

class MilesFile {
public:
    MilesFile() = default;
    ~MilesFile() { Close(); }
    MilesFile(const MilesFile&) = delete;
    MilesFile& operator=(const MilesFile&) = delete;

    // False when no complete set of file functions is registered or the open function refuses.
    // A missing file may still open here: its seeks and reads fail.
    bool Open(const char* szPath);
    void Close();
    bool IsOpen() const { return m_pfnClose != nullptr; }

    // The new position; negative when the file refuses the seek (or is not open).
    int64_t Seek(int64_t lOffset, uint32_t uiOrigin);
    // The bytes read; an answer larger than asked for is taken as a failed read.
    uint32_t Read(void* pBuffer, uint32_t uiBytes);
    // The file's length, the position left at the start; negative when the file cannot be sought.
    int64_t Size();

    // AIL_file_size and AIL_file_read.
    static uint32_t SizeOf(const char* szPath);
    enum ReadResult {
        READ_OK = 0,
        READ_NO_FILE,      // no file functions, or the file cannot be opened or sought
        READ_OTHER_SIZE,   // the file's size is not the buffer's
        READ_SHORT,        // the file gave fewer bytes than its size
    };
    static ReadResult ReadWhole(const char* szPath, void* pBuffer, uint32_t uiBufferBytes, uint32_t* puiRead);

private:
    uintptr_t m_uiHandle = 0;
    MilesFileCloseCallback m_pfnClose = nullptr;
    MilesFileSeekCallback m_pfnSeek = nullptr;
    MilesFileReadCallback m_pfnRead = nullptr;
};
