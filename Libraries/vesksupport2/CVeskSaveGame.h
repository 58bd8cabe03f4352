#pragma once
// A save game in memory: a byte stream that the game writes its progress into and reads it back
// from, in the same order. Integers are 4 bytes little-endian; a string is its 4-byte character
// count and then its characters with the terminating NUL.
//
// A write the save game cannot hold fails whole and is remembered: a save game that lost bytes
// is never saved (CVeskMemoryCard::Save refuses it). A read past the bytes held fails and leaves
// its output as it was.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskSaveGame : public CVeskObjectNoCopy {
public:
    CVeskSaveGame() = default;
    virtual ~CVeskSaveGame();

    virtual int GetSize() const = 0;
    virtual const unsigned char* GetData() const = 0;
    // Appends count bytes; false (nothing appended) when they do not fit.
    virtual bool Write(const void* pvBytes, int iCount) = 0;
    // Copies the next count bytes; false (nothing copied) when fewer are left.
    virtual bool Read(void* pvBytes, int iCount) = 0;

    // The low byte of the value.
    bool WriteByte(int iValue);
    bool ReadByte(int& iValue);
    bool WriteInt(int iValue);
    bool ReadInt(int& iValue);
    // Null is written as the empty string.
    bool WriteString(const char* pcText);
    bool ReadString(VeskString& kText);

    // True when a write failed: the save game no longer holds everything written into it.
    bool HasLostWrites() const { return m_bLostWrites; }

protected:
    void SetLostWrites() { m_bLostWrites = true; }

private:
    bool m_bLostWrites = false;
};
