/*
 * Reads and writes the image choice of a source record. A leading byte selects an external file
 * name; otherwise a second byte says whether a link id to pixel data in the same file follows.
 * Register adds that pixel data to the save set only when it will be written by link.
 */
#include "Libraries/SgSDK/render/SgImageSourceRecord.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgPixelData.h"

bool SgImageSourceRecord::Load(SgStream& kStream, char*& rpcFileName, char*& rpcPath) {
    unsigned int uiPixelDataLinks = 0;
    bool bPath = false;
    if (kStream.ReadU8()) {
        // The old strings are freed before the new ones replace them.
        SgFreeCString(rpcFileName);
        SgFreeCString(rpcPath);
        rpcFileName = kStream.LoadCString();
        rpcPath = SgCopyCString(rpcFileName);
        // A record without a name has nothing to search for.
        bPath = rpcPath && !kStream.HasReadFault();
        // The path is resolved only when the name copy exists and the stream read no fault.
        if (bPath) kStream.ResolveTexturePath(rpcPath);
    } else if (kStream.ReadU8()) {
        kStream.ReadLinkID();
        uiPixelDataLinks = 1;
    }
    // The count is 0 or 1, matching whether a link id was read.
    kStream.AddLinkCount(uiPixelDataLinks);
    return bPath;
}

void SgImageSourceRecord::Save(SgStream& kStream, const char* pcFileName, SgPixelData* pkPixelData) {
    if (pcFileName) {
        // The byte layout mirrors Load: 1 and then the name, or 0, a presence byte and the
        // optional link id.
        kStream.WriteU8(1);
        kStream.SaveCString(pcFileName);
    } else {
        kStream.WriteU8(0);
        kStream.WriteU8(pkPixelData ? 1 : 0);
        if (pkPixelData) kStream.SaveLinkID(pkPixelData);
    }
}

void SgImageSourceRecord::Register(SgStream& kStream, const char* pcFileName, SgPixelData* pkPixelData) {
    if (!pcFileName && pkPixelData) pkPixelData->RegisterStreamables(kStream);
}
