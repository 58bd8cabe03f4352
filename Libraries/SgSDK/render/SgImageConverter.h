#pragma once
// The global image converter: reads image files into pixel data and converts pixel data between
// formats. This plain converter, installed at engine start-up, reads only the engine's own image
// files and converts only between equal formats; the engine application installs the full
// converter (SgDevImageConverter) over it.
#include "Libraries/SgSDK/core/SgRefObject.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"

class SgBinaryStream;
class SgVRFImageReader;

class SgImageConverter : public SgRefObject {
public:
    SgImageConverter();
    ~SgImageConverter() override;

    // Level-0 size, format and whether the file holds more than one level.
    virtual bool ReadImageFileInfo(const char* pcFileName, unsigned int& uiWidth, unsigned int& uiHeight,
                                   SgPixelFormat& kFormat, bool& bMipmaps);
    // The file's image; pixel data offered for reuse is written over when it matches. Null on
    // failure.
    virtual SgPixelData* ReadImageFile(const char* pcFileName, SgPixelData* pkReuse);
    virtual bool CanConvertPixelData(const SgPixelFormat& kSrcFormat, const SgPixelFormat& kDestFormat);
    // The source in the destination format, written into the offered destination when it suits;
    // null when the conversion cannot be made.
    virtual SgPixelData* ConvertPixelData(SgPixelData& kSource, const SgPixelFormat& kDestFormat,
                                          SgPixelData* pkReuse, bool bMipmaps);

    static SgImageConverter* GetImageConverter();
    // Holds a reference to the new converter and releases the old one.
    static void SetImageConverter(SgImageConverter* pkConverter);
    // The engine's start-up installs a plain converter; its shutdown releases the global one.
    static void Startup();
    static void Shutdown();

protected:
    // The engine's diagnostic message for a file that cannot be read, formatted with its name.
    static void Report(const char* pcFormat, const char* pcFileName);
    // Opens a file for reading; null when it does not open.
    static SgBinaryStream* OpenForReading(const char* pcFileName);
    static void Close(SgBinaryStream* pkFile);
    // Copies the bytes of one level (all of them for -1) of equal-format pixel data, and the
    // palette: a new palette when the destination has none, the contents of the source's
    // replacing those of a different one. False when the levels differ in size.
    static bool CopyPixelData(SgPixelData& kDest, const SgPixelData& kSource, int iLevel);
    // The levels [first, end) that a copy or conversion of one level (or all, when negative) works
    // on; false when the sizes differ or a level is missing on either side.
    static bool LevelRange(const SgPixelData& kDest, const SgPixelData& kSource, int iLevel, unsigned int& uiFirst,
                           unsigned int& uiEnd);
    // The palette part of CopyPixelData; nothing when the source has no palette.
    static bool CopyPalette(SgPixelData& kDest, const SgPixelData& kSource);

private:
    SgVRFImageReader* m_pkVRFReader;
};
