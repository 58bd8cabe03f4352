#pragma once
// Writes whole scene files for tests and tools: header line, version, every object reachable from
// the top-level objects (registered and written by the classes' own save operations, so records
// follow the version given) and the top-level link ids. Fixtures are made with it, and round trips
// (write, load, compare) check the records.
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgStream.h"

class SgSceneFileWriter {
public:
    explicit SgSceneFileWriter(unsigned int uiVersion = SgStream::NEWEST_VERSION) : m_uiVersion(uiVersion) {}

    // The version written into the file and handed to the records' save operations.
    void SetVersion(unsigned int uiVersion) { m_uiVersion = uiVersion; }
    unsigned int GetVersion() const { return m_uiVersion; }
    // The whole header line, its line end included; by default the header text, the version in
    // dotted form and LF.
    void SetHeaderLine(const std::string& kLine) { m_kHeaderLine = kLine; }
    // Null is written as -1.
    void AddTopLevelObject(SgObject* pkObject) { m_kTopLevel.emplace_back(pkObject); }

    // The file's bytes.
    std::string Write() const;
    // To a path on disk.
    bool WriteFile(const std::string& kPath) const;
    // Through the engine's file layer (SgFile), as the loader reads files; true when the whole
    // file is in place.
    bool Save(const char* pcPath) const;

    // The header line the writer uses by default for a version.
    static std::string DefaultHeaderLine(unsigned int uiVersion);

private:
    unsigned int m_uiVersion;
    std::string m_kHeaderLine;
    std::vector<SgPointer<SgObject>> m_kTopLevel;
};

// Loads the bytes as a scene file through the stream, as a file of known size.
bool SgLoadSceneBytes(SgStream& kStream, const std::string& kBytes, const char* pcFileName = nullptr);
// The bytes of one record as the object's save operation writes it for the version, with no
// object registered (every link written as -1 unless the object registers its own).
std::string SgRecordBytes(SgObject& kObject, unsigned int uiVersion = SgStream::NEWEST_VERSION);
// Little-endian pieces for building files by hand.
std::string SgBytesU32(uint32_t uiValue);
std::string SgBytesU16(uint16_t usValue);
std::string SgBytesF32(float fValue);
// A 4-byte length and the characters.
std::string SgBytesString(const std::string& kText);
