/*
 * Builds scene-file bytes by registering every object reachable from the top-level list with an
 * SgStream that writes into a memory stream, then emitting the header line, the version, the
 * object count, each registered record and the top-level link ids. Write produces the bytes, and
 * WriteFile and Save put them on disk. The free helpers load bytes back, write single records, and
 * build little-endian pieces for hand-made files.
 */
#include "tools/sgscenewriter/SgSceneFileWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/SgSDK/core/SgMemoryStream.h"

std::string SgSceneFileWriter::DefaultHeaderLine(unsigned int uiVersion) {
    char acLine[96];
    snprintf(acLine, sizeof acLine, "%s, Version %u.%u.%u.%u\n", SgStream::HEADER_TEXT, uiVersion >> 24,
             (uiVersion >> 16) & 0xFFu, (uiVersion >> 8) & 0xFFu, uiVersion & 0xFFu);
    return acLine;
}

std::string SgSceneFileWriter::Write() const {
    SgMemoryStream kOutput;
    SgStream kStream;
    kStream.SetFileVersion(m_uiVersion);
    kStream.SetOutputStream(&kOutput);
    // Registration has to finish before anything is written, so that the object count and the link
    // ids cover every reachable object. Null entries are skipped here, but the loop below still
    // writes a link id for them.
    for (const SgPointer<SgObject>& spObject : m_kTopLevel) {
        if (spObject) spObject->RegisterStreamables(kStream);
    }

    const std::string kHeader = m_kHeaderLine.empty() ? DefaultHeaderLine(m_uiVersion) : m_kHeaderLine;
    kStream.Write(kHeader.data(), kHeader.size());
    kStream.WriteU32(m_uiVersion);
    kStream.WriteU32(kStream.GetObjectCount());
    // Records go out in registration order, which is the order the link ids refer to.
    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i) kStream.GetObjectAt(i)->SaveBinary(kStream);
    kStream.WriteU32(static_cast<uint32_t>(m_kTopLevel.size()));
    for (const SgPointer<SgObject>& spObject : m_kTopLevel) kStream.SaveLinkID(spObject);

    return std::string(reinterpret_cast<const char*>(kOutput.GetData()), kOutput.GetSize());
}

bool SgSceneFileWriter::WriteFile(const std::string& kPath) const {
    const std::string kBytes = Write();
    std::ofstream kOut(kPath, std::ios::binary | std::ios::trunc);
    kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    kOut.close();
    // Closing flushes the file, so the stream's state after close also reflects any failed writes.
    return static_cast<bool>(kOut);
}

bool SgSceneFileWriter::Save(const char* pcPath) const {
    const std::string kBytes = Write();
    SgFile kFile(pcPath, SgFile::WRITE_ONLY);
    const bool bWritten = kFile.Write(kBytes.data(), kBytes.size()) == kBytes.size();
    // The file is closed even after a short write, and the result is true only when both the write
    // and the close succeed.
    return kFile.Close() && bWritten;
}

bool SgLoadSceneBytes(SgStream& kStream, const std::string& kBytes, const char* pcFileName) {
    // With its size, as the loader reads files: in pieces.
    SgMemoryStream kInput(kBytes.data(), kBytes.size());
    return kStream.Load(kInput, pcFileName, kBytes.size());
}

std::string SgRecordBytes(SgObject& kObject, unsigned int uiVersion) {
    SgMemoryStream kOutput;
    SgStream kStream;
    kStream.SetFileVersion(uiVersion);
    kStream.SetOutputStream(&kOutput);
    kObject.SaveBinary(kStream);
    return std::string(reinterpret_cast<const char*>(kOutput.GetData()), kOutput.GetSize());
}

std::string SgBytesU32(uint32_t uiValue) {
    // Lowest byte first: 0x01020304 becomes the bytes 04 03 02 01.
    const char acBytes[4] = {static_cast<char>(uiValue), static_cast<char>(uiValue >> 8),
                             static_cast<char>(uiValue >> 16), static_cast<char>(uiValue >> 24)};
    return std::string(acBytes, 4);
}

std::string SgBytesU16(uint16_t usValue) {
    const char acBytes[2] = {static_cast<char>(usValue), static_cast<char>(usValue >> 8)};
    return std::string(acBytes, 2);
}

std::string SgBytesF32(float fValue) {
    uint32_t uiBits;
    // Copies the float's bit pattern unchanged into an integer.
    memcpy(&uiBits, &fValue, sizeof uiBits);
    return SgBytesU32(uiBits);
}

std::string SgBytesString(const std::string& kText) { return SgBytesU32(static_cast<uint32_t>(kText.size())) + kText; }
