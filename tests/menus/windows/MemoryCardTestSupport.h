#pragma once
// A memory card whose answers and error codes the test scripts, holding at most one save file in
// memory, for the windows that load and save progress.
#include <string>

#include "Libraries/vesksupport2/CVeskMemoryCard.h"
#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"

namespace MemoryCardTest {

class FakeCard : public CVeskMemoryCard {
public:
    using SaveGame = CVeskMemoryCardPC::CSaveGamePC;

    void SetFile(const std::string& kBytes) {
        m_kFile = kBytes;
        m_bHasFile = true;
    }
    const std::string& File() const { return m_kFile; }
    bool HasFile() const { return m_bHasFile; }
    void SetError(int iCode) { SetLastError(iCode); }

    bool IsReady() override { return m_bReady; }
    CVeskSaveGame* CreateSaveGame() override { return new SaveGame(nullptr); }
    bool GetSaveSize(CVeskSaveGame* pkSaveGame, int& iSize) override {
        iSize = pkSaveGame ? pkSaveGame->GetSize() : 0;
        return true;
    }
    bool Exists(const char*, int) override { return m_bHasFile; }
    bool Save(CVeskSaveGame* pkSaveGame, const char*) override {
        ++m_iSaves;
        if (!m_bSaveWorks || !pkSaveGame) {
            SetLastError(ERROR_SAVE_FAILED);
            return false;
        }
        SetFile(std::string(reinterpret_cast<const char*>(pkSaveGame->GetData()), static_cast<size_t>(pkSaveGame->GetSize())));
        if (m_bChangeAfterSave) {
            m_bChangeAfterSave = false;
            ++m_iChanges;
        }
        return true;
    }
    CVeskSaveGame* Load(const char*) override {
        if (!m_bHasFile) {
            SetLastError(m_iLoadError);
            return nullptr;
        }
        auto* pkSaveGame = new SaveGame(nullptr);
        pkSaveGame->Write(m_kFile.data(), static_cast<int>(m_kFile.size()));
        return pkSaveGame;
    }
    bool Delete(const char*) override {
        const bool bHad = m_bHasFile;
        m_bHasFile = false;
        return bHad;
    }
    bool IsIdle() override { return m_bIdle; }
    bool IsPresent() override {
        if (m_bPresentClears) SetLastError(ERROR_NONE);
        return m_bPresent;
    }
    int GetFreeSpace() override {
        Housekeeping();
        return m_iFreeSpace;
    }
    bool IsFormatted() override {
        Housekeeping();
        return m_bFormatted;
    }
    bool Format() override {
        Housekeeping();
        if (m_bFormatWorks) m_bFormatted = true;
        return m_bFormatWorks;
    }
    bool IsFull() override { return m_iFreeSpace == 0; }
    // Reports each scripted change once.
    bool HasChanged() override {
        Housekeeping();
        if (m_iChanges == 0) return false;
        --m_iChanges;
        return true;
    }

    bool m_bReady = true;
    bool m_bPresent = true;
    bool m_bIdle = true;
    bool m_bFormatted = true;
    bool m_bFormatWorks = true;
    bool m_bSaveWorks = true;
    int m_iFreeSpace = 1 << 20;
    // The code a load without a file leaves.
    int m_iLoadError = ERROR_LOAD_FAILED;
    // Changes still to report, and one more after the next save.
    int m_iChanges = 0;
    bool m_bChangeAfterSave = false;
    // Whether the housekeeping answers and the presence check clear the error code, as on a disk.
    bool m_bHousekeepingClears = true;
    bool m_bPresentClears = true;
    int m_iSaves = 0;

private:
    void Housekeeping() {
        if (m_bHousekeepingClears) SetLastError(ERROR_NONE);
    }

    std::string m_kFile;
    bool m_bHasFile = false;
};

}  // namespace MemoryCardTest
