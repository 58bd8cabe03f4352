#pragma once
// The image part of the records of source textures and blit sources: either an external file's
// name, or a link to pixel data held in the same scene file.
class SgPixelData;
class SgStream;

class SgImageSourceRecord {
public:
    // Reads the choice. An external name replaces the old names (the path starts as the name and
    // is resolved through the stream's texture search); true when a usable path came of it.
    // The link count is always noted, so that the link pass takes an id exactly when the record
    // gave one.
    static bool Load(SgStream& kStream, char*& rpcFileName, char*& rpcPath);
    static void Save(SgStream& kStream, const char* pcFileName, SgPixelData* pkPixelData);
    // Pixel data held in the file is saved with the record.
    static void Register(SgStream& kStream, const char* pcFileName, SgPixelData* pkPixelData);
};
