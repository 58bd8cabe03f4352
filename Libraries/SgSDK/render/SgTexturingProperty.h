#pragma once
// The textures an object is drawn with: an apply mode and a row of map slots. Slot 0 is the base
// map; slots 1 to 5 hold the dark, detail, gloss, glow and bump maps, and slots from 6 on any
// number of decal maps. A slot may be empty. The property owns its maps; the maps share their
// textures by reference.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTArray.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/SgSDK/render/SgTexture.h"

class SgPixelData;

class SgTexturingProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    enum MapSlot : unsigned int {
        BASE_INDEX = 0,
        DARK_INDEX = 1,
        DETAIL_INDEX = 2,
        GLOSS_INDEX = 3,
        GLOW_INDEX = 4,
        BUMP_INDEX = 5,
        DECAL_BASE = 6,
    };
    enum ClampMode : unsigned int {
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T = 1,
        WRAP_S_CLAMP_T = 2,
        WRAP_S_WRAP_T = 3,
        CLAMP_MAX_MODES = 4,
    };
    enum FilterMode : unsigned int {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
        FILTER_NEAREST_MIPNEAREST = 3,
        FILTER_NEAREST_MIPLERP = 4,
        FILTER_BILERP_MIPNEAREST = 5,
        FILTER_MAX_MODES = 6,
    };

    static constexpr unsigned int DEFAULT_APPLY_MODE = 2;
    static constexpr unsigned int DEFAULT_SLOTS = 7;
    static constexpr unsigned int SLOT_GROW_BY = 1;
    // Presence flags are one byte from this version on, four bytes before.
    static constexpr unsigned int BYTE_PRESENCE_VERSION = SgMakeVersion(4, 1, 0, 0);
    // Map records of older files carry one more 16-bit value, read and dropped.
    static constexpr unsigned int NO_EXTRA_VALUE_VERSION = SgMakeVersion(4, 1, 0, 16);
    // Files older than this have no bump slot: their entries from 5 on go one slot further.
    static constexpr unsigned int BUMP_SLOT_VERSION = SgMakeVersion(3, 3, 0, 13);

    // One slot's texture and how it is sampled. Not an engine object: the property owns it.
    class Map : public CVeskHeapObject {
    public:
        Map() = default;
        Map(SgTexture* pkTexture, unsigned int uiTexCoord, ClampMode eClamp = WRAP_S_WRAP_T,
            FilterMode eFilter = FILTER_NEAREST);
        // Releases the texture.
        virtual ~Map();
        Map(const Map&) = delete;
        Map& operator=(const Map&) = delete;

        // Record: the texture's link id (queued for the link pass), clamp, filter, coordinate
        // set, "m_sL" and "m_sK"; older files carry one more 16-bit value, dropped.
        virtual void LoadBinary(SgStream& kStream);
        virtual void SaveBinary(SgStream& kStream);

        // Copies everything but the texture, which is shared.
        void CopyFrom(const Map& kOther);
        // Textures both null or equal, and the sampling values equal.
        bool IsEqual(const Map& kOther) const;

        SgTexture* GetTexture() const { return m_spTexture; }
        void SetTexture(SgTexture* pkTexture) { m_spTexture = pkTexture; }
        unsigned int GetClampMode() const { return m_eClamp; }
        void SetClampMode(unsigned int eClamp) { m_eClamp = eClamp; }
        unsigned int GetFilterMode() const { return m_eFilter; }
        void SetFilterMode(unsigned int eFilter) { m_eFilter = eFilter; }
        unsigned int GetTextureIndex() const { return m_uiTexCoord; }
        void SetTextureIndex(unsigned int uiTexCoord) { m_uiTexCoord = uiTexCoord; }
        short GetL() const { return m_sL; }
        void SetL(short sL) { m_sL = sL; }
        short GetK() const { return m_sK; }
        void SetK(short sK) { m_sK = sK; }

    private:
        SgPointer<SgTexture> m_spTexture;
        unsigned int m_eClamp = WRAP_S_WRAP_T;
        unsigned int m_eFilter = FILTER_NEAREST;
        unsigned int m_uiTexCoord = 0;
        short m_sL = 0;
        short m_sK = -75;
    };

    // The map of slot 5: adds the luma scale and offset and the 2 x 2 bump matrix.
    class BumpMap : public Map {
    public:
        BumpMap() = default;
        // Record: the map record, then luma scale, luma offset and the matrix, row by row.
        void LoadBinary(SgStream& kStream) override;
        void SaveBinary(SgStream& kStream) override;

        void CopyFrom(const BumpMap& kOther);
        bool IsEqual(const BumpMap& kOther) const;

        float GetLumaScale() const { return m_fLumaScale; }
        void SetLumaScale(float fValue) { m_fLumaScale = fValue; }
        float GetLumaOffset() const { return m_fLumaOffset; }
        void SetLumaOffset(float fValue) { m_fLumaOffset = fValue; }
        float GetBumpMat00() const { return m_fBumpMat00; }
        float GetBumpMat01() const { return m_fBumpMat01; }
        float GetBumpMat10() const { return m_fBumpMat10; }
        float GetBumpMat11() const { return m_fBumpMat11; }
        void SetBumpMat(float f00, float f01, float f10, float f11) {
            m_fBumpMat00 = f00;
            m_fBumpMat01 = f01;
            m_fBumpMat10 = f10;
            m_fBumpMat11 = f11;
        }

    private:
        friend class SgTexturingProperty;
        float m_fLumaScale = 1.0f;
        float m_fLumaOffset = 0.0f;
        float m_fBumpMat00 = 0.5f;
        float m_fBumpMat01 = 0.0f;
        float m_fBumpMat10 = 0.0f;
        float m_fBumpMat11 = 0.5f;
    };

    // Apply mode 2 and seven empty slots.
    SgTexturingProperty();
    // A base map (wrapping, bilinear, coordinate set 0) whose texture is a new source texture
    // holding the pixel data, made with the default load options; the map has no texture when
    // preloading is on and a renderer cannot prepare it.
    explicit SgTexturingProperty(SgPixelData* pkPixelData);
    // Deletes every map.
    ~SgTexturingProperty() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the property record, the apply mode (u32), the slot count (u32) and per slot a
    // presence flag (u8 from BYTE_PRESENCE_VERSION on, u32 before) followed, when set, by the map
    // record (the bump-map record in slot 5). A slot count larger than the rest of the file can
    // hold fails the load.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return TEXTURING; }

    unsigned int GetApplyMode() const { return m_eApplyMode; }
    void SetApplyMode(unsigned int eApplyMode) { m_eApplyMode = eApplyMode; }
    bool IsMultiTexture() const { return m_bMultiTexture; }
    // Maps in slots above 5, as counted when the file's links were resolved.
    unsigned int GetDecalCount() const { return m_uiDecalCount; }

    // The slot array: its used size is one past the highest slot stored.
    const SgTArray<Map*>& GetMaps() const { return m_kMaps; }
    unsigned int GetMapCount() const { return m_kMaps.GetSize(); }
    Map* GetMap(unsigned int uiSlot) const { return m_kMaps.GetAt(uiSlot); }
    // Stores the map in the slot, growing the array when the slot is beyond it. The map that was
    // there is not deleted: it stays the caller's. Slot 5 takes only bump maps (or null); false
    // when the map is refused or the array cannot grow.
    bool SetMap(unsigned int uiSlot, Map* pkMap);

    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    SgTexture* GetBaseTexture() const;
    // Makes a base map with the map defaults when slot 0 is empty, then sets its texture or
    // filter.
    void SetBaseTexture(SgTexture* pkTexture);
    void SetBaseFilterMode(FilterMode eFilter);
    BumpMap* GetBumpMap() const { return static_cast<BumpMap*>(GetMap(BUMP_INDEX)); }

private:
    // Multi-texturing: any map in a slot above 0.
    void UpdateMultiTexture();
    void DeleteMaps();
    Map* MakeBaseMap();

    unsigned int m_eApplyMode = DEFAULT_APPLY_MODE;
    bool m_bMultiTexture = false;
    SgTArray<Map*> m_kMaps{DEFAULT_SLOTS, SLOT_GROW_BY};
    unsigned int m_uiDecalCount = 0;
};
