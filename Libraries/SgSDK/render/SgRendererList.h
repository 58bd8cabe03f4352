#pragma once
// Every live renderer in creation order. Renderers enter at construction and leave at
// destruction; objects that renderers keep device data for walk the list to have the data made
// (Prepare...) and to have it dropped when they die (Purge...).
class SgBltSource;
class SgDynamicEffect;
class SgGeometryData;
class SgMaterialProperty;
class SgPalette;
class SgRenderer;
class SgScreenPolygon;
class SgScreenTexture;
class SgSkinPartition;
class SgSourceTexture;

class SgRendererList {
public:
    SgRendererList() = delete;

    static unsigned int GetCount();
    // Walks the list: the first renderer, then each one's successor; null at the end.
    static SgRenderer* GetHead();
    static SgRenderer* GetNext(const SgRenderer* pkRenderer);
    // Null for an index at or beyond the count.
    static SgRenderer* GetAt(unsigned int uiIndex);
    static bool Contains(const SgRenderer* pkRenderer);

    // For the renderer's construction and destruction. Removing a renderer that is not listed
    // does nothing.
    static void Add(SgRenderer* pkRenderer);
    static void Remove(SgRenderer* pkRenderer);

    // Each renderer in list order; a renderer may leave the list during its own call.
    static void PurgeGeometryData(SgGeometryData* pkData);
    static void PurgeMaterial(SgMaterialProperty* pkMaterial);
    static void PurgeEffect(SgDynamicEffect* pkEffect);
    static void ReleaseScreenTexture(SgScreenTexture* pkTexture);
    static void PurgeSkinPartition(SgSkinPartition* pkPartition);
    static void PurgeScreenPolygon(SgScreenPolygon* pkPolygon);

    // Each renderer in list order, stopping at the first that fails; true when none failed (also
    // when there is no renderer).
    static bool PrepareTexture(SgSourceTexture* pkTexture);
    static bool PrepareBltSource(SgBltSource* pkSource);
    // Each renderer in list order.
    static void PreparePalette(SgPalette* pkPalette);
};
