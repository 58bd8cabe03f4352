/*
 * Reads the engine's own image files by loading the whole file through a scene stream and
 * accepting it only when its one top-level object is pixel data. The full read and the header
 * query both go through Load, so asking for the header also costs a full load.
 */
#include "Libraries/SgSDK/render/SgVRFImageReader.h"

namespace {
const char* const s_apcVRFExtensions[] = {".vrf", nullptr};
}  // namespace

SgVRFImageReader::SgVRFImageReader() : SgImageReader(s_apcVRFExtensions) {}

SgPixelData* SgVRFImageReader::Load(SgBinaryStream& kFile) {
    if (!m_kStream.Load(kFile)) return nullptr;
    // A file with no top-level objects, or with several, is refused.
    if (m_kStream.GetTopLevelObjectCount() != 1) return nullptr;
    // Null when that one object is not pixel data.
    return SgDynamicCast<SgPixelData>(m_kStream.GetTopLevelObjectAt(0));
}

SgPixelData* SgVRFImageReader::ReadFile(SgBinaryStream& kFile, SgPixelData*) { return Load(kFile); }

bool SgVRFImageReader::ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                                  SgPixelFormat& kFormat, bool& bMipmaps) {
    const SgPixelData* pkData = Load(kFile);
    if (!pkData) return false;
    uiWidth = pkData->GetWidth();
    uiHeight = pkData->GetHeight();
    kFormat = pkData->GetPixelFormat();
    bMipmaps = pkData->GetNumMipmapLevels() > 1;
    return true;
}
