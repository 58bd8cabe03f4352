#pragma once
// A source image for direct copies to the back buffer (SgRenderer::Blt): an image file or pixel
// data in memory. Each renderer that prepares it hangs its own device data on it, as on a
// texture. Every live blit source is on one global list, so that a renderer being destroyed can
// find and drop its data.
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgLiveList.h"

class SgPixelData;

class SgBltSource : public SgObject {
    SG_DECLARE_RTTI
public:
    // One renderer's device data for a blit source. A renderer derives its own kind, which also
    // knows the renderer, and appends it to the chain. Each entry owns the next one and the blit
    // source owns the head, so deleting the head deletes the chain.
    class RendererData : public CVeskHeapObject {
    public:
        explicit RendererData(SgBltSource* pkSource) : m_pkSource(pkSource) {}
        virtual ~RendererData();
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        // Size of the device image.
        virtual unsigned int GetWidth() const = 0;
        virtual unsigned int GetHeight() const = 0;

        SgBltSource* GetSource() const { return m_pkSource; }
        RendererData* GetNext() const { return m_pkNext; }

    private:
        friend class SgBltSource;
        template <class T>
        friend void SgAppendRendererData(T*& rpkHead, T* pkData);
        template <class T>
        friend bool SgRemoveRendererData(T*& rpkHead, T* pkData);
        SgBltSource* m_pkSource;
        RendererData* m_pkNext = nullptr;
    };

    // No image; appended to the list.
    SgBltSource();
    // The image file; the name is copied and also becomes the path.
    explicit SgBltSource(const char* pcFileName);
    // The pixel data (reference added).
    explicit SgBltSource(SgPixelData* pkPixelData);
    // Frees the names, deletes the renderer data, leaves the list and releases the pixel data.
    ~SgBltSource() override;

    static SgObject* CreateObject();
    // Record: u8 external; for a file its name (u32 length and the characters), else u8
    // has-pixel-data and, when set, the pixel data's link id. The link pass has every renderer
    // prepare the blit source, in list order, up to the first that fails.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The first renderer's device size, else the size of the pixel data's level 0, else 0.
    virtual unsigned int GetWidth() const;
    virtual unsigned int GetHeight() const;

    // Every renderer of the list prepares the blit source, in order; false at the first failure.
    bool PrepareOnAllRenderers();

    const char* GetFileName() const { return m_pcFileName; }
    // The file name as found for reading.
    const char* GetPath() const { return m_pcPath; }
    SgPixelData* GetPixelData() const { return m_spPixelData; }

    // The head of the renderer data chain; null when no renderer prepared the blit source.
    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Appends the entry at the end of the chain; the blit source owns it from then on.
    void AddRendererData(RendererData* pkData);
    // Takes the entry out of the chain and deletes it (not the entries after it); false when it
    // is not in the chain.
    bool RemoveRendererData(RendererData* pkData);

    // The global list of live blit sources, oldest first.
    static SgBltSource* GetListHead();
    SgBltSource* GetListNext() const { return m_pkListNext; }
    SgBltSource* GetListPrevious() const { return m_pkListPrevious; }

private:
    void FreeNames();

    char* m_pcFileName = nullptr;
    char* m_pcPath = nullptr;
    SgPointer<SgPixelData> m_spPixelData;
    RendererData* m_pkRendererData = nullptr;
    friend class SgLiveList<SgBltSource>;
    SgBltSource* m_pkListPrevious = nullptr;
    SgBltSource* m_pkListNext = nullptr;
};
