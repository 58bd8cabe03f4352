#pragma once
// The abstract image that render state refers to. A texturing property's map or a texture effect
// holds a texture; each renderer that prepares it hangs its own device data on it. Every live
// texture is on one global list, so that a renderer being destroyed can find and drop its data.
#include "Libraries/SgSDK/core/SgObjectNET.h"
#include "Libraries/SgSDK/render/SgLiveList.h"

class SgTexture : public SgObjectNET {
    SG_DECLARE_RTTI
public:
    // How the renderer is to hold the image; the texture only stores, streams and hands them on.
    enum PixelLayout : unsigned int {
        PIX_PALETTIZED_8 = 0,
        PIX_HIGH_COLOR_16 = 1,
        PIX_TRUE_COLOR_32 = 2,
        PIX_COMPRESSED = 3,
        // Files older than PIXEL_LAYOUT_4_VERSION meant "as the image is" by it.
        PIX_LAYOUT_4 = 4,
        PIX_DEFAULT = 5,
    };
    enum MipMapMode : unsigned int {
        MIP_NO = 0,
        MIP_YES = 1,
        MIP_DEFAULT = 2,
    };
    enum AlphaFormat : unsigned int {
        ALPHA_NONE = 0,
        ALPHA_BINARY = 1,
        ALPHA_SMOOTH = 2,
        ALPHA_DEFAULT = 3,
    };

    struct LoadOptions {
        unsigned int m_uiPixelLayout = PIX_DEFAULT;
        unsigned int m_uiMipMapMode = MIP_DEFAULT;
        unsigned int m_uiAlphaFormat = ALPHA_DEFAULT;

        bool operator==(const LoadOptions&) const = default;
    };

    // One renderer's device data for a texture. A renderer derives its own kind, which also knows
    // the renderer, and appends it to the texture's chain. Each entry owns the next one and the
    // texture owns the head, so deleting the head deletes the chain.
    class RendererData : public CVeskHeapObject {
    public:
        explicit RendererData(SgTexture* pkTexture) : m_pkTexture(pkTexture) {}
        virtual ~RendererData();
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        // Size of the device image.
        virtual unsigned int GetWidth() const = 0;
        virtual unsigned int GetHeight() const = 0;

        SgTexture* GetTexture() const { return m_pkTexture; }
        RendererData* GetNext() const { return m_pkNext; }

    private:
        friend class SgTexture;
        template <class T>
        friend void SgAppendRendererData(T*& rpkHead, T* pkData);
        template <class T>
        friend bool SgRemoveRendererData(T*& rpkHead, T* pkData);
        SgTexture* m_pkTexture;
        RendererData* m_pkNext = nullptr;
    };

    // Deletes the renderer data and leaves the global list.
    ~SgTexture() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    virtual unsigned int GetWidth() const = 0;
    virtual unsigned int GetHeight() const = 0;

    const LoadOptions& GetLoadOptions() const { return m_kLoadOptions; }
    void SetLoadOptions(const LoadOptions& kOptions) { m_kLoadOptions = kOptions; }

    // The head of the renderer data chain; null when no renderer prepared the texture.
    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Appends the entry at the end of the chain; the texture owns it from then on.
    void AddRendererData(RendererData* pkData);
    // Takes the entry out of the chain and deletes it (not the entries after it); false when it
    // is not in the chain.
    bool RemoveRendererData(RendererData* pkData);

    // The global list of live textures, oldest first.
    static SgTexture* GetListHead();
    SgTexture* GetListNext() const { return m_pkListNext; }
    SgTexture* GetListPrevious() const { return m_pkListPrevious; }

    // The options most callers create textures with; {PIX_DEFAULT, MIP_DEFAULT, ALPHA_DEFAULT}
    // unless changed.
    static const LoadOptions& GetDefaultLoadOptions();
    static void SetDefaultLoadOptions(const LoadOptions& kOptions);
    // Whether a texture asking for the default mipmap mode gets mipmap levels (on at start; the
    // application turns it off before it makes its first texture).
    static bool GetMipmapByDefault();
    static void SetMipmapByDefault(bool bMipmap);

protected:
    // Appends the texture to the global list.
    SgTexture();
    explicit SgTexture(const LoadOptions& kOptions);

    LoadOptions m_kLoadOptions;

private:
    void DeleteRendererData();

    RendererData* m_pkRendererData = nullptr;
    friend class SgLiveList<SgTexture>;
    SgTexture* m_pkListPrevious = nullptr;
    SgTexture* m_pkListNext = nullptr;
};

// Process-wide state of the textures, in one place so that tests can reset it.
struct SgTextureGlobals {
    // Every live texture, oldest first.
    SgLiveList<SgTexture> m_kLiveTextures;
    SgTexture::LoadOptions m_kDefaultLoadOptions;
    // While set, creating a source texture and linking a loaded one prepare it on every renderer.
    bool m_bPreloadTextures = true;
    bool m_bMipmapByDefault = true;
    // The application's texture-quality divisor; null keeps the engine's base rule.
    unsigned int (*m_pfnReductionFactor)(unsigned int uiWidth, unsigned int uiHeight) = nullptr;
    // The application side of the texture quality: the level stack (allocator-table storage)
    // and the two INI overrides, read on first use.
    int* m_piQualityLevels = nullptr;
    unsigned int m_uiQualityCount = 0;
    unsigned int m_uiQualityCapacity = 0;
    const char* m_pcApplicationIni = nullptr;
    bool m_bOverridesRead = false;
    bool m_bOverrideNormal = false;
    bool m_bOverrideLow = false;

    static SgTextureGlobals& Get();
    // Back to the state of a fresh run. The list of live textures is kept: it describes objects
    // that still exist.
    static void ResetForTests();
};
