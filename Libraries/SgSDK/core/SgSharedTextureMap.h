#pragma once
// The textures that loaded scene files brought, by file name ('/' and '\' equal, letters without
// case), so that files naming the same image share one texture. The map holds one reference per
// entry.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTStringMap.h"

class SgTexture;

using SgSharedTextureMap = SgTStringMap<SgPointer<SgTexture>>;

// The map, made on first use (37 buckets, keys copied).
SgSharedTextureMap& SgGetSharedTextureMap();
// Sets or replaces the entry of the file name.
void SgAddSharedTexture(const char* pcFileName, SgTexture* pkTexture);
// The entry's texture without a new reference, or null.
SgTexture* SgFindSharedTexture(const char* pcFileName);
// Removes every entry whose texture nothing but the map references.
void SgPurgeSharedTextures();
