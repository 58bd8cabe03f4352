/*
 * Builds byte, integer and string fields on the subclass's raw Write and Read, which own the bytes
 * and their size. Each field goes through a single Write or Read call, so it is either written or
 * read whole or not at all. WriteString also marks the save game as having lost writes when it
 * cannot even form its buffer.
 */
#include "Libraries/vesksupport2/CVeskSaveGame.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskByteReader.h"

CVeskSaveGame::~CVeskSaveGame() = default;

bool CVeskSaveGame::WriteByte(int iValue) {
    const unsigned char uc = static_cast<unsigned char>(iValue & 0xFF);
    return Write(&uc, 1);
}

bool CVeskSaveGame::ReadByte(int& iValue) {
    unsigned char uc = 0;
    if (!Read(&uc, 1)) return false;
    iValue = uc;
    return true;
}

bool CVeskSaveGame::WriteInt(int iValue) {
    const uint32_t u = static_cast<uint32_t>(iValue);
    // Low byte first: 258 is written as the bytes 02 01 00 00.
    const unsigned char auc[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                  static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    return Write(auc, 4);
}

bool CVeskSaveGame::ReadInt(int& iValue) {
    unsigned char auc[4];
    if (!Read(auc, 4)) return false;
    iValue = CVeskByteReader(auc, sizeof auc).ReadI32();
    return true;
}

bool CVeskSaveGame::WriteString(const char* pcText) {
    if (!pcText) pcText = "";
    const size_t uiLength = strlen(pcText);
    // The 4-byte count, the text and its NUL must together fit in the int that Write takes.
    if (uiLength > 0x7FFFFFFF - 5) {
        SetLostWrites();
        return false;
    }
    // The count and the characters go in with one write, so that they go in together or not at
    // all.
    const size_t uiBytes = 4 + uiLength + 1;
    auto* puc = static_cast<unsigned char*>(VeskMem::Alloc(uiBytes));
    if (!puc) {
        SetLostWrites();
        return false;
    }
    const uint32_t u = static_cast<uint32_t>(uiLength);
    puc[0] = static_cast<unsigned char>(u);
    puc[1] = static_cast<unsigned char>(u >> 8);
    puc[2] = static_cast<unsigned char>(u >> 16);
    puc[3] = static_cast<unsigned char>(u >> 24);
    memcpy(puc + 4, pcText, uiLength + 1);
    const bool bOk = Write(puc, static_cast<int>(uiBytes));
    VeskMem::Free(puc, uiBytes);
    return bOk;
}

bool CVeskSaveGame::ReadString(VeskString& kText) {
    int iLength = 0;
    if (!ReadInt(iLength)) return false;
    // A count that the save game cannot hold comes from a damaged file; it is refused before
    // anything is allocated for it.
    if (iLength < 0 || iLength >= GetSize()) return false;
    // One byte more than the count is read, because the writer stored the NUL too; for "abc" that
    // is 4 bytes after the count 3.
    const size_t uiBytes = static_cast<size_t>(iLength) + 1;
    auto* pc = static_cast<char*>(VeskMem::Alloc(uiBytes));
    if (!pc) return false;
    const bool bOk = Read(pc, static_cast<int>(uiBytes));
    // The string is built from the count alone, not from the NUL that was read.
    if (bOk) kText = VeskString(pc, 0, iLength);
    VeskMem::Free(pc, uiBytes);
    return bOk;
}
