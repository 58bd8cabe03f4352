#pragma once
// Scene files of one track object for the stream tests: the object's own record as its class
// writes it, with the part after the scene-object record replaced by hand-made bytes.
#include <string>

#include "Libraries/SgSDK/core/SgStream.h"
#include "tests/Libraries/SgSDK/support/SgSceneFileWriter.h"

// The file bytes of one top-level object whose record is the fresh object's record with its last
// uiOwnTailBytes (what the class writes after the scene-object record when empty) replaced by
// kTail.
inline std::string OneObjectFile(SgObject& kFresh, size_t uiOwnTailBytes, const std::string& kTail) {
    const std::string kRecord = SgRecordBytes(kFresh);
    return SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION) + SgBytesU32(SgStream::NEWEST_VERSION) +
           SgBytesU32(1) + kRecord.substr(0, kRecord.size() - uiOwnTailBytes) + kTail + SgBytesU32(1) + SgBytesU32(0);
}

// Loads the bytes; the top-level object as T, or null (and the load's error code in piError).
template <class T>
SgPointer<T> LoadOne(const std::string& kBytes, int* piError = nullptr) {
    SgStream kStream;
    const bool bLoaded = SgLoadSceneBytes(kStream, kBytes);
    if (piError) *piError = bLoaded ? SgStream::ERROR_NONE : SgStream::LastErrorCode();
    if (!bLoaded || kStream.GetTopLevelObjectCount() != 1) return nullptr;
    return SgDynamicCast<T>(kStream.GetTopLevelObjectAt(0));
}

// The bytes after the scene-object record when the object is written again.
inline std::string OwnTail(SgObject& kObject, size_t uiBaseBytes) { return SgRecordBytes(kObject).substr(uiBaseBytes); }
