/*
 * Looks textures up first in its own entry list, then in the engine's shared texture map, and
 * loads from file only when both miss. The key is the name in lower case with '/' separators, and
 * a backslashed form is also tried in the shared map. Every name asked for gets one entry, which
 * holds null after a failed load.
 */
#include "shell/CVeskSgTextureCache.h"

#include <cctype>
#include <string>

#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

CVeskSgTextureCache::Entry* CVeskSgTextureCache::FindEntry(const char* pcFileName) {
    for (Entry& kEntry : m_kEntries) {
        // Entries are stored under the normalised key, so the comparison must ignore case and
        // separator style.
        if (PathCompareNoCase(kEntry.m_kFileName.GetText(), pcFileName) == 0) return &kEntry;
    }
    return nullptr;
}

SgSourceTexture* CVeskSgTextureCache::FindTexture(const char* pcFileName) const {
    const Entry* pkEntry = const_cast<CVeskSgTextureCache*>(this)->FindEntry(pcFileName);
    return pkEntry ? pkEntry->m_spTexture.Get() : nullptr;
}

SgSourceTexture* CVeskSgTextureCache::GetTexture(const char* pcFileName) {
    if (!pcFileName) return nullptr;
    Entry* pkFailed = FindEntry(pcFileName);
    // An entry with a texture is a hit. An entry holding null is a past failure and is tried again
    // below.
    if (pkFailed && pkFailed->m_spTexture) return pkFailed->m_spTexture;

    std::string kKey(pcFileName);
    // "Data\Tex\Car.TGA" becomes the key "data/tex/car.tga", and below, the form
    // "data\tex\car.tga".
    for (char& c : kKey) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string kBackslashed(kKey);
    for (char& c : kBackslashed) c = c == '/' ? '\\' : c;

    SgSourceTexture* pkTexture = SgDynamicCast<SgSourceTexture>(SgFindSharedTexture(kKey.c_str()));
    // Textures registered elsewhere under backslashed names are still found.
    if (!pkTexture) pkTexture = SgDynamicCast<SgSourceTexture>(SgFindSharedTexture(kBackslashed.c_str()));
    SgPointer<SgSourceTexture> spTexture = pkTexture;
    if (!spTexture) {
        SgTexture::LoadOptions kOptions;
        kOptions.m_uiPixelLayout = 5;
        kOptions.m_uiMipMapMode = 0;
        kOptions.m_uiAlphaFormat = 3;
        spTexture = SgSourceTexture::CreateFromFile(kKey.c_str(), kOptions);
        // A fresh load is registered under the normalised key only.
        if (spTexture) SgAddSharedTexture(kKey.c_str(), spTexture);
    }
    // A failed name keeps its one entry, so that a request repeated every frame does not grow the
    // cache.
    if (pkFailed) {
        pkFailed->m_spTexture = spTexture;
    } else {
        // Stored even when null, so a failed name is not searched for and loaded as a new entry on
        // the next request.
        m_kEntries.push_back({VeskString(kKey.c_str()), spTexture});
    }
    return spTexture;
}
