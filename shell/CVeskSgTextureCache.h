#pragma once
// Source textures by file name, so that repeated requests do not read the image again; textures
// are shared with every other cache and scene file through the engine's shared texture map.
// Reference counted: a race level and its loading steps share one.
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskSgTextureCache : public CVeskRC {
public:
    CVeskSgTextureCache() = default;
    ~CVeskSgTextureCache() override = default;

    // Names compare without case and with '/' equal to '\'. A name whose load failed is tried
    // again on the next request; it keeps one entry however often it is asked for.
    SgSourceTexture* GetTexture(const char* pcFileName);
    // Never loads.
    SgSourceTexture* FindTexture(const char* pcFileName) const;

    int GetEntryCount() const { return static_cast<int>(m_kEntries.size()); }

private:
    struct Entry {
        VeskString m_kFileName;
        SgPointer<SgSourceTexture> m_spTexture;
    };
    Entry* FindEntry(const char* pcFileName);

    std::vector<Entry> m_kEntries;
};
