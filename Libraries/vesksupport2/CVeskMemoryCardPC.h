#pragma once
// The save device of this platform: each save game is a file holding its length (4 bytes,
// little-endian) and then its bytes; nothing else. A plain file name is a data path ("file:"
// prefix, VeskFileDefaultPrefix.h), so saves land in the per-user folder.
//
// A save game holds at most 65,535 bytes, the most a save file may hold. Saving writes a new file
// beside the old one and puts it in place only when every write and the close succeeded, so a
// failed save leaves the old file whole. A missing file fails to load with ERROR_LOAD_FAILED; a
// file whose stored length is above the limit or does not match its size is damaged: loading it
// fails with ERROR_DAMAGED, so that callers never take it for a missing one and save over it.
//
// This device reads and writes through the framework's file system directly rather than through
// the engine's file class, which belongs to a library above the support library.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskMemoryCard.h"
#include "Libraries/vesksupport2/CVeskSaveGame.h"

class CVeskMemoryCardPC : public CVeskMemoryCard {
public:
    class CSaveGamePC : public CVeskSaveGame {
    public:
        static constexpr int kMaxBytes = 65535;

        explicit CSaveGamePC(CVeskMemoryCardPC* pkCard);
        ~CSaveGamePC() override;

        int GetSize() const override { return m_usLength; }
        const unsigned char* GetData() const override { return m_pucData; }
        bool Write(const void* pvBytes, int iCount) override;
        bool Read(void* pvBytes, int iCount) override;

        CVeskMemoryCardPC* GetCard() const { return m_pkCard; }
        int GetReadPosition() const { return m_iReadPosition; }

    private:
        bool Reserve(int iBytes);

        CVeskMemoryCardPC* m_pkCard;
        unsigned char* m_pucData = nullptr;
        uint16_t m_usLength = 0;
        uint16_t m_usCapacity = 0;
        int m_iReadPosition = 0;
        size_t m_uiAllocated = 0;  // the size granted, which the buffer is freed with
    };

    CVeskMemoryCardPC() = default;
    ~CVeskMemoryCardPC() override;

    bool IsReady() override { return true; }
    CVeskSaveGame* CreateSaveGame() override;
    bool GetSaveSize(CVeskSaveGame* pkSaveGame, int& iSize) override;
    // A disk does not look: the answer is always yes (callers then load and find out).
    bool Exists(const char*, int) override { return true; }
    bool Save(CVeskSaveGame* pkSaveGame, const char* pcName) override;
    CVeskSaveGame* Load(const char* pcName) override;
    bool Delete(const char* pcName) override;
    bool IsIdle() override { return true; }
    bool IsPresent() override;
    int GetFreeSpace() override;
    bool IsFormatted() override;
    bool Format() override;
    bool IsFull() override;
    bool HasChanged() override;
};
