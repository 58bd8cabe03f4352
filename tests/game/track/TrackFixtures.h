#pragma once
// Scene files of one track object for the stream tests: the object's own record as its class
// writes it, with the part after the scene-object record replaced by hand-made bytes.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "Libraries/SgSDK/core/SgStream.h"
#include "shell/SgVeskShadowSkinStreamable.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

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

// Little-endian pieces of hand-made records.
using S = std::string;

inline S I32(int32_t i) { return SgBytesU32(static_cast<uint32_t>(i)); }
inline S F3(float x, float y, float z) { return SgBytesF32(x) + SgBytesF32(y) + SgBytesF32(z); }
inline S I16(int16_t i) { return SgBytesU16(static_cast<uint16_t>(i)); }
inline S Bytes(std::initializer_list<int> kValues) {
    S k;
    for (int i : kValues) k += static_cast<char>(i);
    return k;
}

// What a fresh shadow-skin object writes after the scene-object record: version, two zero counts
// and the end mark.
constexpr size_t kShadowSkinTail = 16;

inline S ShadowSkinFile(const S& kTail) {
    SgPointer<SgVeskShadowSkinStreamable> spFresh = new SgVeskShadowSkinStreamable;
    return OneObjectFile(*spFresh, kShadowSkinTail, kTail);
}
