#pragma once
// A WAV file read from disk piece by piece through the registered file functions: the header is
// read and checked once at open, then the data follows in pieces, wrapping to its start as the
// loop count says. The chunks are walked as MilesWavImage walks them; a "data" chunk that runs
// past the file's end (a cut file) plays what is there, any other chunk that does so refuses the
// file. A read that fails before the data's end ends the data without wrapping.
#include <cstdint>

#include "platform/miles/MilesFile.h"
#include "platform/miles/MilesWavImage.h"

class MilesWavStream {
public:
    // puiOffset, when given, receives the file offset where a damaged header went wrong.
    MilesWavImage::Result Open(const char* szPath, uint32_t* puiOffset = nullptr);
    void Close();
    bool IsOpen() const { return m_kFile.IsOpen(); }
    // Format fields and the data's frames and bytes; pData stays null.
    const MilesWavInfo& GetInfo() const { return m_kInfo; }

    // Back to the first frame, with the loop count's plays all to come.
    void Rewind();
    // 0 endless, n: the data plays n times in all (counted from the last rewind).
    void SetLoopCount(int32_t iLoopCount);
    // Fills the buffer with whole frames of the data (wrapping as the loop count says) and gives
    // the bytes; fewer than asked for only at the end.
    uint32_t ReadPiece(void* pBuffer, uint32_t uiBytes);
    // No more data will come: the plays are done, the data is empty, or a read failed.
    bool AtEnd() const { return m_bEnded; }

private:
    MilesFile m_kFile;
    MilesWavInfo m_kInfo;
    uint32_t m_uiDataOffset = 0;
    uint32_t m_uiPosition = 0;  // bytes of the data read since the last wrap
    int32_t m_iLoopCount = 1;
    int32_t m_iPlaysLeft = 1;
    bool m_bEnded = true;
};
