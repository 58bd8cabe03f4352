#pragma once
// An in-memory file table behind the layer's file functions, installed while the object lives.
// Open always reports success, as the engine's file functions do: a missing file gets the invalid
// handle 0, on which seeks give -1 and reads give 0. Handles of open files lie above 2^32, so a
// layer that cut them to 32 bits would lose them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MilesTestFiles {
public:
    MilesTestFiles();
    ~MilesTestFiles();

    void Put(const std::string& kPath, std::vector<uint8_t> kBytes);
    // Keeps the first uiBytes of the file, as if it were rewritten shorter.
    void Shrink(const std::string& kPath, uint32_t uiBytes);
    // Reads of the file give nothing at and beyond this offset, as a failing disk would.
    void FailReadsFrom(const std::string& kPath, uint32_t uiOffset);
    // Files the layer holds open now.
    size_t OpenCount() const;

private:
    struct File {
        std::vector<uint8_t> m_kBytes;
        uint32_t m_uiFailFrom = UINT32_MAX;
    };
    struct Open {
        std::string m_kPath;
        uint64_t m_ulPosition = 0;
    };
    static MilesTestFiles* s_pkCurrent;
    static uint32_t OpenFile(const char* szName, uintptr_t* puiHandle);
    static void CloseFile(uintptr_t uiHandle);
    static int32_t SeekFile(uintptr_t uiHandle, int32_t iOffset, uint32_t uiOrigin);
    static uint32_t ReadFile(uintptr_t uiHandle, void* pBuffer, uint32_t uiBytes);
    Open* FindOpen(uintptr_t uiHandle);

    std::map<std::string, File> m_kFiles;
    std::map<uintptr_t, Open> m_kOpen;
    uintptr_t m_uiNextHandle;
};
