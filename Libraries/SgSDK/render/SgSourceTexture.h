#pragma once
// A texture whose image comes from an image file or from pixel data that the application or a
// scene file supplies. File textures keep their name and the path it was found under; their
// pixels are read by the renderer when it prepares them, or on request. Scene files that name the
// same file path share one texture through the loader's shared texture map.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/render/SgTexture.h"

class SgPixelData;

class SgSourceTexture : public SgTexture {
    SG_DECLARE_RTTI
public:
    // Files older than this wrote pixel layout 4 for "as the image is" (5).
    static constexpr unsigned int PIXEL_LAYOUT_4_VERSION = SgMakeVersion(3, 3, 0, 12);

    // Frees the names and releases the pixel data.
    ~SgSourceTexture() override;

    // A texture of the file, no pixels read. While preloading is on every renderer prepares it at
    // once, in list order; null when one of them fails (the texture is then destroyed).
    static SgSourceTexture* CreateFromFile(const char* pcFileName, const LoadOptions& kOptions);
    // A texture holding the pixel data (reference added); prepared and returned as above.
    static SgSourceTexture* CreateFromPixelData(SgPixelData* pkPixelData, const LoadOptions& kOptions);
    // Every renderer of the list prepares the texture, in order; false at the first failure.
    bool PrepareOnAllRenderers();
    // Scales in-memory pixels down by the factor (2, 4, 8 or 16) by point sampling level 0; the
    // result has one level. Nothing happens for other factors, without pixel data, when a reduced
    // side would not stay above 1, and for compressed or palettised pixels.
    void ReduceSize(unsigned int uiFactor);

    // The global preload switch (on at start). The scene-file loader turns it off while it loads.
    static bool GetPreloadTextures() { return SgTextureGlobals::Get().m_bPreloadTextures; }
    static void SetPreloadTextures(bool bPreload) { SgTextureGlobals::Get().m_bPreloadTextures = bPreload; }

    static SgObject* CreateObject();
    // Record: the named-object record; u8 external; for a file its name (u32 length and the
    // characters), else u8 has-pixel-data and, when set, the pixel data's link id; then pixel
    // layout, mipmap mode and alpha format (u32 each) and a u8 flag.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Reduces in-memory pixels by the application's texture quality, then, while preloading is
    // on, prepares the texture on every renderer. False after a failure, else the preload switch.
    bool PostLinkObject() override;

    // The first renderer's device size, else the size of the pixel data's level 0, else 0.
    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;

    // Reads the file's pixels through the global image converter, offering the current pixel
    // data for reuse; without a readable file the texture has no pixel data. A texture without
    // a file name is left alone.
    virtual void LoadPixelDataFromFile();
    virtual void ReleasePixelData();

    const char* GetFileName() const { return m_pcFileName; }
    // The file name as found for reading.
    const char* GetPath() const { return m_pcPath; }
    SgPixelData* GetSourcePixelData() const { return m_spPixelData; }
    // The record's flag byte (1 at construction).
    unsigned char GetFlag() const { return m_ucFlag; }
    void SetFlag(unsigned char ucFlag) { m_ucFlag = ucFlag; }

protected:
    SgSourceTexture();
    explicit SgSourceTexture(const LoadOptions& kOptions);

private:
    // Preparation after creation: the texture, or null (and destroyed) when a renderer failed.
    static SgSourceTexture* FinishCreation(SgSourceTexture* pkTexture);

    char* m_pcFileName = nullptr;
    char* m_pcPath = nullptr;
    SgPointer<SgPixelData> m_spPixelData;
    unsigned char m_ucFlag = 1;
};

// Run-time class record only, for type tests; no such object is ever made.
class SgSourceCubeMap : public SgSourceTexture {
    SG_DECLARE_RTTI
public:
    SgSourceCubeMap() = delete;
};
