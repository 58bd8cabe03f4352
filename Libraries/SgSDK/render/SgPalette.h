#pragma once
// 256 colour entries of four bytes (R, G, B, A) for palettised pixel data, with the device data
// that renderers keep for it. Renderers compare the revision with the one their data recorded.
#include "Libraries/SgSDK/core/SgObject.h"

class SgPalette : public SgObject {
    SG_DECLARE_RTTI
public:
    enum : unsigned int { NUM_ENTRIES = 256, ENTRY_BYTES = NUM_ENTRIES * 4 };

    // A renderer's device data for one palette. Each entry owns the next one; the palette owns
    // the head, so deleting the head deletes the chain.
    class RendererData : public CVeskHeapObject {
    public:
        RendererData() = default;
        virtual ~RendererData();
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        RendererData* m_pkNext = nullptr;
    };

    // What the scene-file loader creates: no alpha, revision 1, entries zero.
    SgPalette();
    // A palette with the given entries (ENTRY_BYTES bytes).
    SgPalette(bool bAlpha, const unsigned char* pucEntries);
    ~SgPalette() override;

    // Asks every renderer to make its device data for the palette, in list order.
    void PrepareOnAllRenderers();
    // Takes another palette's contents in place: the device data is dropped and the revision
    // starts again at 1, so renderers make their data anew.
    void ReplaceContents(bool bAlpha, const unsigned char* pucEntries);

    bool GetAlpha() const { return m_bAlpha; }
    unsigned char* GetEntries() { return m_aucEntries; }
    const unsigned char* GetEntries() const { return m_aucEntries; }
    unsigned int GetRevision() const { return m_uiRevision; }
    // For code that edits the entries in place.
    void MarkAsChanged() { ++m_uiRevision; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* pkData) { m_pkRendererData = pkData; }

    static SgObject* CreateObject();
    // Record: u8 alpha flag, u32 entry count (written as 256, not used when read), the 1024 bytes
    // of entries. A loaded palette is prepared on every renderer.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

private:
    void DeleteRendererData();

    bool m_bAlpha = false;
    unsigned int m_uiRevision = 1;
    unsigned char m_aucEntries[ENTRY_BYTES] = {};
    RendererData* m_pkRendererData = nullptr;
};
