/*
 * Provides the engine-wide image converter, kept in the render-state globals and swapped by
 * reference counting. A read first checks the file extension with the owned image reader, then
 * opens the file, hands it to the reader and closes it again. Conversion only succeeds between
 * equal formats: it returns the source itself, a matching offered buffer refilled level by level,
 * or a fresh copy. CopyPixelData checks every level before writing anything and then brings the
 * palette along.
 */
#include "Libraries/SgSDK/render/SgImageConverter.h"

#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/SgSDK/core/SgPathParts.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgVRFImageReader.h"

// The converter owns its reader for its whole life, and the destructor deletes it.
SgImageConverter::SgImageConverter() : m_pkVRFReader(new SgVRFImageReader) {}

SgImageConverter::~SgImageConverter() { delete m_pkVRFReader; }

SgImageConverter* SgImageConverter::GetImageConverter() { return SgRenderStateGlobals::Get().m_pkImageConverter; }

void SgImageConverter::SetImageConverter(SgImageConverter* pkConverter) {
    SgImageConverter*& rpkCurrent = SgRenderStateGlobals::Get().m_pkImageConverter;
    // The new converter gains its reference before the old one is released. Installing the same
    // converter again, with one reference, goes 1 to 2 and back to 1, so it is never freed in
    // between.
    if (pkConverter) pkConverter->AddRef();
    SgImageConverter* pkOld = rpkCurrent;
    rpkCurrent = pkConverter;
    if (pkOld) pkOld->Release();
}

void SgImageConverter::Startup() { SetImageConverter(new SgImageConverter); }

void SgImageConverter::Shutdown() { SetImageConverter(nullptr); }

void SgImageConverter::Report(const char* pcFormat, const char* pcFileName) {
    auto pfnDiagnostic = SgRenderStateGlobals::Get().m_pfnDiagnostic;
    // Without a diagnostic callback, nothing is formatted at all. Longer messages are cut to 1023
    // characters by snprintf.
    if (!pfnDiagnostic) return;
    char acMessage[1024];
    snprintf(acMessage, sizeof acMessage, pcFormat, pcFileName);
    pfnDiagnostic(acMessage);
}

SgBinaryStream* SgImageConverter::OpenForReading(const char* pcFileName) {
    if (!pcFileName) return nullptr;
    SgFile* pkFile = new SgFile(pcFileName, SgFile::READ_ONLY);
    // A file that was created but did not open is deleted, so callers only ever see an open stream
    // or null.
    if (pkFile && !pkFile->IsGood()) {
        delete pkFile;
        return nullptr;
    }
    return pkFile;
}

void SgImageConverter::Close(SgBinaryStream* pkFile) { delete pkFile; }

bool SgImageConverter::ReadImageFileInfo(const char* pcFileName, unsigned int& uiWidth, unsigned int& uiHeight,
                                         SgPixelFormat& kFormat, bool& bMipmaps) {
    // A null name becomes an empty path, so the extension test fails instead of dereferencing
    // null.
    const SgPathParts kParts(pcFileName ? pcFileName : "");
    // The extension is tested before the file is opened, so files of unknown type are never
    // touched.
    if (!m_pkVRFReader || !m_pkVRFReader->CanRead(kParts.GetExtension())) return false;
    SgBinaryStream* pkFile = OpenForReading(pcFileName);
    if (!pkFile) return false;
    const bool bRead = m_pkVRFReader->ReadHeader(*pkFile, uiWidth, uiHeight, kFormat, bMipmaps);
    // The file is closed whether or not the header read succeeded.
    Close(pkFile);
    return bRead;
}

SgPixelData* SgImageConverter::ReadImageFile(const char* pcFileName, SgPixelData* pkReuse) {
    const SgPathParts kParts(pcFileName ? pcFileName : "");
    if (!m_pkVRFReader || !m_pkVRFReader->CanRead(kParts.GetExtension())) return nullptr;
    SgBinaryStream* pkFile = OpenForReading(pcFileName);
    if (!pkFile) return nullptr;
    SgPixelData* pkData = m_pkVRFReader->ReadFile(*pkFile, pkReuse);
    Close(pkFile);
    return pkData;
}

bool SgImageConverter::CanConvertPixelData(const SgPixelFormat& kSrcFormat, const SgPixelFormat& kDestFormat) {
    return kSrcFormat == kDestFormat;
}

// The mipmap flag is not used; every level of the source is kept as it is.
SgPixelData* SgImageConverter::ConvertPixelData(SgPixelData& kSource, const SgPixelFormat& kDestFormat,
                                                SgPixelData* pkReuse, bool) {
    if (kSource.GetPixelFormat() != kDestFormat) return nullptr;
    if (pkReuse) {
        // Offering the source itself as the destination is already a finished conversion of equal
        // formats.
        if (pkReuse == &kSource) return pkReuse;
        // The offered data is refilled only if it has the same format and size and no more levels
        // than the source. If any check or the copy fails, a new copy is made instead.
        if (pkReuse->GetPixelFormat() == kDestFormat && pkReuse->GetWidth() == kSource.GetWidth() &&
            pkReuse->GetHeight() == kSource.GetHeight() &&
            pkReuse->GetNumMipmapLevels() <= kSource.GetNumMipmapLevels() && CopyPixelData(*pkReuse, kSource, -1)) {
            return pkReuse;
        }
    }
    SgPixelData* pkCopy = new SgPixelData(kSource);
    // A copy that should hold bytes but got no pixel buffer counts as a failed allocation.
    if (pkCopy && kSource.GetTotalSize() && !pkCopy->GetPixels()) {
        delete pkCopy;
        return nullptr;
    }
    return pkCopy;
}

bool SgImageConverter::LevelRange(const SgPixelData& kDest, const SgPixelData& kSource, int iLevel,
                                  unsigned int& uiFirst, unsigned int& uiEnd) {
    if (kDest.GetWidth() != kSource.GetWidth() || kDest.GetHeight() != kSource.GetHeight()) return false;
    // Example of a negative level: a destination with 3 levels and a source with 5 give [0, 3).
    // With 5 and 3 the call is refused, since the source lacks levels 3 and 4.
    if (iLevel < 0) {
        uiFirst = 0;
        uiEnd = kDest.GetNumMipmapLevels();
        if (kSource.GetNumMipmapLevels() < uiEnd) return false;
    } else {
        // Example of a single level: level 2 gives [2, 3), and both sides need more than 2 levels.
        uiFirst = static_cast<unsigned int>(iLevel);
        uiEnd = uiFirst + 1;
        if (uiFirst >= kDest.GetNumMipmapLevels() || uiFirst >= kSource.GetNumMipmapLevels()) return false;
    }
    return true;
}

bool SgImageConverter::CopyPixelData(SgPixelData& kDest, const SgPixelData& kSource, int iLevel) {
    unsigned int uiFirst, uiEnd;
    if (!LevelRange(kDest, kSource, iLevel, uiFirst, uiEnd)) return false;
    // Every level is checked first, so a refusal leaves the destination untouched.
    for (unsigned int i = uiFirst; i < uiEnd; ++i) {
        if (kDest.GetWidth(i) != kSource.GetWidth(i) || kDest.GetHeight(i) != kSource.GetHeight(i) ||
            kDest.GetLevelSize(i) != kSource.GetLevelSize(i))
            return false;
    }
    // Copying data onto itself skips the byte copy and the change mark. The palette step then
    // finds the same palette on both sides and does nothing.
    if (&kDest != &kSource) {
        for (unsigned int i = uiFirst; i < uiEnd; ++i) {
            // Levels of zero size are skipped, so no pointer of an empty level is handed to
            // memcpy.
            if (kDest.GetLevelSize(i)) memcpy(kDest.GetLevelPixels(i), kSource.GetLevelPixels(i), kDest.GetLevelSize(i));
        }
        kDest.MarkAsChanged();
    }

    return CopyPalette(kDest, kSource);
}

bool SgImageConverter::CopyPalette(SgPixelData& kDest, const SgPixelData& kSource) {
    const SgPalette* pkSourcePalette = kSource.GetPalette();
    SgPalette* pkDestPalette = kDest.GetPalette();
    if (pkSourcePalette && !pkDestPalette) {
        // The destination gets its own palette built from the source's alpha and entries, prepared
        // for every renderer before it is attached.
        SgPalette* pkCopy = new SgPalette(pkSourcePalette->GetAlpha(), pkSourcePalette->GetEntries());
        if (!pkCopy) return false;
        pkCopy->PrepareOnAllRenderers();
        kDest.SetPalette(pkCopy);
    } else if (pkSourcePalette && pkDestPalette != pkSourcePalette) {
        pkDestPalette->ReplaceContents(pkSourcePalette->GetAlpha(), pkSourcePalette->GetEntries());
    }
    return true;
}
