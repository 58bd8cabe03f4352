#pragma once
// A save device: where save games are written and read whole. It keeps the code of its last
// failure; the game's windows show the failures, nothing is shown here.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskSaveGame;

class CVeskMemoryCard : public CVeskRC {
public:
    enum ErrorCode : int {
        ERROR_NONE = 0,
        ERROR_SAVE_FAILED = -4,
        ERROR_LOAD_FAILED = -8,  // no save file
        ERROR_DAMAGED = -9,      // a save file that is there but cannot be read as a save game
        ERROR_NO_CARD = -14,     // tested by callers; no device of this platform sets it
    };

    ~CVeskMemoryCard() override;

    // False makes callers inspect the error code.
    virtual bool IsReady() = 0;
    // A new empty save game, owned by the caller.
    virtual CVeskSaveGame* CreateSaveGame() = 0;
    virtual bool GetSaveSize(CVeskSaveGame* pkSaveGame, int& iSize) = 0;
    // Whether the device holds the save game of that name and version.
    virtual bool Exists(const char* pcName, int iVersion) = 0;
    virtual bool Save(CVeskSaveGame* pkSaveGame, const char* pcName) = 0;
    // A new save game (read position at its start) owned by the caller, or null.
    virtual CVeskSaveGame* Load(const char* pcName) = 0;
    virtual bool Delete(const char* pcName) = 0;
    // Device housekeeping for platforms with removable cards; on a disk they only answer.
    // Whether no operation is running; the error code stays.
    virtual bool IsIdle() = 0;
    // Whether the device is there; clears the error code.
    virtual bool IsPresent() = 0;
    virtual int GetFreeSpace() = 0;
    virtual bool IsFormatted() = 0;
    virtual bool Format() = 0;
    virtual bool IsFull() = 0;
    virtual bool HasChanged() = 0;

    int GetLastError() const { return m_iLastError; }

protected:
    void SetLastError(int iCode) { m_iLastError = iCode; }

private:
    int m_iLastError = ERROR_NONE;
};
