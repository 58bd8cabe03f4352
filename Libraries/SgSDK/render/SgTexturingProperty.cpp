/*
 * Implements the texturing property, which keeps an owned array of map slots. Each slot holds a
 * Map with a texture reference, clamp and filter modes, a texture-coordinate index and two shorts.
 * The bump slot holds a BumpMap that adds luma values and a 2x2 matrix. The property deletes its
 * maps when it is destroyed and before each load. LoadBinary builds the maps and queues texture
 * link ids and link counts, and LinkObject takes them back in that order to attach the textures.
 * SetMap and UpdateMultiTexture set m_bMultiTexture from whether any slot past 0 holds a map.
 */
#include "Libraries/SgSDK/render/SgTexturingProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"

SG_IMPLEMENT_RTTI(SgTexturingProperty, SgProperty);

namespace {

// Names indexed by mode value, whose order must follow the mode enums.
constexpr const char* s_apcTexturingClampNames[SgTexturingProperty::CLAMP_MAX_MODES] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T",
                                                                               "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
constexpr const char* s_apcTexturingFilterNames[SgTexturingProperty::FILTER_MAX_MODES] = {
    "FILTER_NEAREST",         "FILTER_BILERP",           "FILTER_TRILERP", "FILTER_NEAREST_MIPNEAREST",
    "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};

// Returns the viewer title for a slot index; any index not named here gets the decal title.
const char* SlotTitle(unsigned int uiSlot) {
    switch (uiSlot) {
        case SgTexturingProperty::DARK_INDEX:
            return "MultiTexture Dark Map";
        case SgTexturingProperty::DETAIL_INDEX:
            return "MultiTexture Detail Map";
        case SgTexturingProperty::GLOSS_INDEX:
            return "MultiTexture Gloss Map";
        case SgTexturingProperty::GLOW_INDEX:
            return "MultiTexture Glow Map";
        case SgTexturingProperty::BUMP_INDEX:
            return "MultiTexture Bump Map";
        default:
            return "MultiTexture Decal Map";
    }
}

}  // namespace

// ---- Map

SgTexturingProperty::Map::Map(SgTexture* pkTexture, unsigned int uiTexCoord, ClampMode eClamp, FilterMode eFilter)
    : m_spTexture(pkTexture), m_eClamp(eClamp), m_eFilter(eFilter), m_uiTexCoord(uiTexCoord) {}

SgTexturingProperty::Map::~Map() = default;

void SgTexturingProperty::Map::LoadBinary(SgStream& kStream) {
    // Queues the map's texture link id; the owning property's LinkObject attaches the texture
    // later.
    kStream.ReadLinkID();
    m_eClamp = kStream.ReadU32();
    m_eFilter = kStream.ReadU32();
    m_uiTexCoord = kStream.ReadU32();
    m_sL = static_cast<short>(kStream.ReadU16());
    m_sK = static_cast<short>(kStream.ReadU16());
    // Older files carry one more u16, which is read and dropped so the next field stays aligned.
    if (kStream.GetFileVersion() < NO_EXTRA_VALUE_VERSION) kStream.ReadU16();
}

void SgTexturingProperty::Map::SaveBinary(SgStream& kStream) {
    kStream.SaveLinkID(m_spTexture);
    kStream.WriteU32(m_eClamp);
    kStream.WriteU32(m_eFilter);
    kStream.WriteU32(m_uiTexCoord);
    kStream.WriteU16(static_cast<uint16_t>(m_sL));
    kStream.WriteU16(static_cast<uint16_t>(m_sK));
    // A zero pad for the older layout, matching the u16 the loader drops.
    if (kStream.GetFileVersion() < NO_EXTRA_VALUE_VERSION) kStream.WriteU16(0);
}

void SgTexturingProperty::Map::CopyFrom(const Map& kOther) {
    // The texture is shared by reference through the smart pointer, not duplicated.
    m_spTexture = kOther.m_spTexture;
    m_eClamp = kOther.m_eClamp;
    m_eFilter = kOther.m_eFilter;
    m_uiTexCoord = kOther.m_uiTexCoord;
    m_sL = kOther.m_sL;
    m_sK = kOther.m_sK;
}

bool SgTexturingProperty::Map::IsEqual(const Map& kOther) const {
    // Textures compare by content through IsEqual. Two null textures match, but a null and a
    // non-null texture do not.
    if (m_spTexture || kOther.m_spTexture) {
        if (!m_spTexture || !kOther.m_spTexture || !m_spTexture->IsEqual(kOther.m_spTexture)) return false;
    }
    return m_eClamp == kOther.m_eClamp && m_eFilter == kOther.m_eFilter && m_uiTexCoord == kOther.m_uiTexCoord &&
           m_sL == kOther.m_sL && m_sK == kOther.m_sK;
}

// ---- BumpMap

void SgTexturingProperty::BumpMap::LoadBinary(SgStream& kStream) {
    Map::LoadBinary(kStream);
    // The six floats follow the plain map record, which is why slot 5 must be read and written as
    // a bump map.
    m_fLumaScale = kStream.ReadF32();
    m_fLumaOffset = kStream.ReadF32();
    m_fBumpMat00 = kStream.ReadF32();
    m_fBumpMat01 = kStream.ReadF32();
    m_fBumpMat10 = kStream.ReadF32();
    m_fBumpMat11 = kStream.ReadF32();
}

void SgTexturingProperty::BumpMap::SaveBinary(SgStream& kStream) {
    Map::SaveBinary(kStream);
    kStream.WriteF32(m_fLumaScale);
    kStream.WriteF32(m_fLumaOffset);
    kStream.WriteF32(m_fBumpMat00);
    kStream.WriteF32(m_fBumpMat01);
    kStream.WriteF32(m_fBumpMat10);
    kStream.WriteF32(m_fBumpMat11);
}

void SgTexturingProperty::BumpMap::CopyFrom(const BumpMap& kOther) {
    Map::CopyFrom(kOther);
    m_fLumaScale = kOther.m_fLumaScale;
    m_fLumaOffset = kOther.m_fLumaOffset;
    m_fBumpMat00 = kOther.m_fBumpMat00;
    m_fBumpMat01 = kOther.m_fBumpMat01;
    m_fBumpMat10 = kOther.m_fBumpMat10;
    m_fBumpMat11 = kOther.m_fBumpMat11;
}

bool SgTexturingProperty::BumpMap::IsEqual(const BumpMap& kOther) const {
    return Map::IsEqual(kOther) && m_fLumaScale == kOther.m_fLumaScale && m_fLumaOffset == kOther.m_fLumaOffset &&
           m_fBumpMat00 == kOther.m_fBumpMat00 && m_fBumpMat01 == kOther.m_fBumpMat01 &&
           m_fBumpMat10 == kOther.m_fBumpMat10 && m_fBumpMat11 == kOther.m_fBumpMat11;
}

// ---- SgTexturingProperty

SgTexturingProperty::SgTexturingProperty() {
    // Seven stored empty slots, so that the used size, and the slot count saved, is seven.
    for (unsigned int i = 0; i < DEFAULT_SLOTS; ++i) m_kMaps.SetAt(i, nullptr);
}

SgTexturingProperty::SgTexturingProperty(SgPixelData* pkPixelData) : SgTexturingProperty() {
    // The texture is built from the pixel data with the default load options. The base map uses
    // texture coordinate 0, wrap in both directions and bilinear filtering. Setting the base slot
    // leaves m_bMultiTexture unchanged.
    SgSourceTexture* pkTexture = SgSourceTexture::CreateFromPixelData(pkPixelData, SgTexture::GetDefaultLoadOptions());
    Map* pkBase = new Map(pkTexture, 0, WRAP_S_WRAP_T, FILTER_BILERP);
    if (pkBase) SetMap(BASE_INDEX, pkBase);
}

SgTexturingProperty::~SgTexturingProperty() { DeleteMaps(); }

SgObject* SgTexturingProperty::CreateObject() { return new SgTexturingProperty; }

void SgTexturingProperty::DeleteMaps() {
    // The property owns each slot's map, and the emptied array is left with no slots.
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) delete m_kMaps.GetAt(i);
    m_kMaps.RemoveAll();
}

SgObject* SgTexturingProperty::CreateClone() {
    SgTexturingProperty* pkClone = new SgTexturingProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->m_eApplyMode = m_eApplyMode;
    pkClone->m_uiDecalCount = m_uiDecalCount;
    pkClone->m_bMultiTexture = m_bMultiTexture;

    // The clone gets as many slots as this property, so that the two compare equal.
    const unsigned int uiSlots = m_kMaps.GetSize();
    pkClone->m_kMaps.RemoveAll();
    // The array is grown only when the needed size is past its allocated size. If growing fails,
    // the clone is returned with no slots.
    if (uiSlots > pkClone->m_kMaps.GetAllocatedSize() && !pkClone->m_kMaps.SetSize(uiSlots)) return pkClone;
    for (unsigned int i = 0; i < uiSlots; ++i) {
        const Map* pkMap = m_kMaps.GetAt(i);
        Map* pkCopy = nullptr;
        // SetMap and LoadBinary put only a BumpMap into the bump slot, so this static downcast
        // holds and the copy keeps the extra floats.
        if (pkMap && i == BUMP_INDEX) {
            BumpMap* pkBump = new BumpMap;
            if (pkBump) pkBump->CopyFrom(*static_cast<const BumpMap*>(pkMap));
            pkCopy = pkBump;
        } else if (pkMap) {
            pkCopy = new Map;
            if (pkCopy) pkCopy->CopyFrom(*pkMap);
        }
        // Empty slots stay null, so the clone keeps the source's slot count and positions.
        pkClone->m_kMaps.SetAt(i, pkCopy);
    }
    return pkClone;
}

void SgTexturingProperty::LoadBinary(SgStream& kStream) {
    SgProperty::LoadBinary(kStream);
    m_eApplyMode = kStream.ReadU32();
    const unsigned int uiVersion = kStream.GetFileVersion();
    // Two layout switches depend on the file version. The presence flag is a byte from
    // BYTE_PRESENCE_VERSION on and a u32 before it. A bump slot exists only from BUMP_SLOT_VERSION
    // on.
    const bool bBytePresence = uiVersion >= BYTE_PRESENCE_VERSION;
    const bool bBumpSlot = uiVersion >= BUMP_SLOT_VERSION;
    const unsigned int uiEntries = kStream.ReadU32();

    // The old maps are deleted before any check, so a failed load leaves the property with no
    // slots.
    DeleteMaps();
    // Every entry holds at least its presence flag.
    if (!kStream.CheckRemaining(uiEntries, bBytePresence ? 1 : 4)) return;
    // Old files have no bump slot, so their entries from 5 on land one slot further.
    const unsigned int uiSlots = (!bBumpSlot && uiEntries > BUMP_INDEX) ? uiEntries + 1 : uiEntries;
    if (!m_kMaps.SetSize(uiSlots)) {
        kStream.MarkDamaged();
        return;
    }
    // Slots are nulled so that entries whose flag is off read as empty.
    for (unsigned int i = 0; i < uiSlots; ++i) m_kMaps.SetAt(i, nullptr);

    for (unsigned int i = 0; i < uiEntries; ++i) {
        const bool bPresent = bBytePresence ? kStream.ReadU8() != 0 : kStream.ReadU32() != 0;
        // On a read fault the load stops before any link counts are queued.
        if (kStream.HasReadFault()) return;
        if (!bPresent) continue;
        // Example: an old file with 8 entries gets 9 slots. Entries 0 to 4 keep their index,
        // entries 5 to 7 fill slots 6 to 8, and slot 5 stays empty.
        const unsigned int uiSlot = (bBumpSlot || i < BUMP_INDEX) ? i : i + 1;
        // Only slot 5 gets a BumpMap, and in an old file no entry maps there.
        Map* pkMap = uiSlot == BUMP_INDEX ? new BumpMap : new Map;
        if (!pkMap) {
            kStream.MarkDamaged();
            return;
        }
        // The map record follows its presence flag directly in the stream.
        pkMap->LoadBinary(kStream);
        m_kMaps.SetAt(uiSlot, pkMap);
        if (kStream.HasReadFault()) return;
    }

    // The link pass finds the textures slot by slot: the slot count, then 1 for each slot that
    // holds a map (whose texture id was queued in the same order) and 0 for an empty one.
    kStream.AddLinkCount(uiSlots);
    for (unsigned int i = 0; i < uiSlots; ++i) kStream.AddLinkCount(m_kMaps.GetAt(i) ? 1 : 0);
    // Recomputes the multi-texture flag from the loaded slots.
    UpdateMultiTexture();
}

void SgTexturingProperty::LinkObject(SgStream& kStream) {
    SgProperty::LinkObject(kStream);
    // The first count taken back is the slot count that LoadBinary queued. Each later count is
    // that slot's 0 or 1.
    const unsigned int uiSlots = kStream.GetNumberOfLinkIDs();
    m_uiDecalCount = 0;
    for (unsigned int i = 0; i < uiSlots; ++i) {
        // An empty slot queued 0 and has no link id, so no id is consumed for it.
        if (!kStream.GetNumberOfLinkIDs()) continue;
        SgTexture* pkTexture = kStream.GetObjectFromLinkID<SgTexture>();
        if (Map* pkMap = m_kMaps.GetAt(i)) pkMap->SetTexture(pkTexture);
        // Counts each filled slot after the bump slot as a decal, so maps in slots 6 and 7 give 2.
        if (i > BUMP_INDEX) ++m_uiDecalCount;
    }
}

bool SgTexturingProperty::RegisterStreamables(SgStream& kStream) {
    if (!SgProperty::RegisterStreamables(kStream)) return false;
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        const Map* pkMap = m_kMaps.GetAt(i);
        // Each map's texture is registered too; empty slots and maps without a texture are
        // skipped.
        if (pkMap && pkMap->GetTexture()) pkMap->GetTexture()->RegisterStreamables(kStream);
    }
    return true;
}

void SgTexturingProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    kStream.WriteU32(m_eApplyMode);
    const unsigned int uiVersion = kStream.GetFileVersion();
    const bool bBytePresence = uiVersion >= BYTE_PRESENCE_VERSION;
    const bool bBumpSlot = uiVersion >= BUMP_SLOT_VERSION;
    const unsigned int uiSlots = m_kMaps.GetSize();
    // Files without a bump slot cannot hold slot 5; its map is left out.
    const bool bSkipBump = !bBumpSlot && uiSlots > BUMP_INDEX;
    // Example: seven slots saved in a version without the bump slot write six entries. Slot 6 is
    // written as entry 5, which a loader of that version puts back into slot 6.
    kStream.WriteU32(bSkipBump ? uiSlots - 1 : uiSlots);
    for (unsigned int i = 0; i < uiSlots; ++i) {
        if (bSkipBump && i == BUMP_INDEX) continue;
        Map* pkMap = m_kMaps.GetAt(i);
        if (bBytePresence) {
            kStream.WriteU8(pkMap ? 1 : 0);
        } else {
            kStream.WriteU32(pkMap ? 1 : 0);
        }
        if (!pkMap) continue;
        // By slot, not by the map's kind: a loader reads a bump record exactly in slot 5.
        if (i == BUMP_INDEX) {
            // The qualified calls fix which record is written, whatever the map's dynamic type.
            static_cast<BumpMap*>(pkMap)->BumpMap::SaveBinary(kStream);
        } else {
            pkMap->Map::SaveBinary(kStream);
        }
    }
}

bool SgTexturingProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgTexturingProperty* pkOther = SgDynamicCast<SgTexturingProperty>(pkObject);
    if (!pkOther || m_eApplyMode != pkOther->m_eApplyMode) return false;
    const unsigned int uiSlots = m_kMaps.GetSize();
    // The slot counts must match, even when the extra slots are empty.
    if (uiSlots != pkOther->m_kMaps.GetSize()) return false;
    for (unsigned int i = 0; i < uiSlots; ++i) {
        const Map* pkMap = m_kMaps.GetAt(i);
        const Map* pkOtherMap = pkOther->m_kMaps.GetAt(i);
        if (!pkMap && !pkOtherMap) continue;
        if (!pkMap || !pkOtherMap) return false;
        // For the bump slot the luma and matrix floats are compared as well.
        const bool bEqual = i == BUMP_INDEX
                                ? static_cast<const BumpMap*>(pkMap)->IsEqual(*static_cast<const BumpMap*>(pkOtherMap))
                                : pkMap->IsEqual(*pkOtherMap);
        if (!bEqual) return false;
    }
    return true;
}

void SgTexturingProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        const Map* pkMap = m_kMaps.GetAt(i);
        if (!pkMap) continue;
        // Only filled slots are listed, each headed by its slot title and index.
        kStrings.Add(SgViewerString(SlotTitle(i), i));
        if (i == BUMP_INDEX) {
            const BumpMap* pkBump = static_cast<const BumpMap*>(pkMap);
            kStrings.Add(SgViewerString("m_fLumaScale", pkBump->m_fLumaScale));
            kStrings.Add(SgViewerString("m_fLumaOffset", pkBump->m_fLumaOffset));
            kStrings.Add(SgViewerString("m_fBumpMat00", pkBump->m_fBumpMat00));
            kStrings.Add(SgViewerString("m_fBumpMat01", pkBump->m_fBumpMat01));
            kStrings.Add(SgViewerString("m_fBumpMat10", pkBump->m_fBumpMat10));
            kStrings.Add(SgViewerString("m_fBumpMat11", pkBump->m_fBumpMat11));
        }
        kStrings.Add(SgViewerString("m_spTexture ", static_cast<const void*>(pkMap->GetTexture())));
        kStrings.Add(ViewerEnum("m_eClamp ", pkMap->GetClampMode(), s_apcTexturingClampNames, CLAMP_MAX_MODES));
        kStrings.Add(ViewerEnum("m_eFilter ", pkMap->GetFilterMode(), s_apcTexturingFilterNames, FILTER_MAX_MODES));
        kStrings.Add(SgViewerString("m_uiTexCoord ", pkMap->GetTextureIndex()));
        kStrings.Add(SgViewerString("m_sL", pkMap->GetL()));
        kStrings.Add(SgViewerString("m_sK", pkMap->GetK()));
    }
}

bool SgTexturingProperty::SetMap(unsigned int uiSlot, Map* pkMap) {
    // The bump slot takes only a BumpMap or null, which the static casts elsewhere rely on.
    if (uiSlot == BUMP_INDEX && pkMap && !dynamic_cast<BumpMap*>(pkMap)) return false;
    if (m_kMaps.SetAtGrow(uiSlot, pkMap) < 0) return false;
    // The base map does not count toward multi-texturing.
    if (uiSlot == BASE_INDEX) return true;
    if (pkMap) {
        m_bMultiTexture = true;
    } else {
        // Clearing a slot may leave no other map, so the flag is recomputed from all slots.
        UpdateMultiTexture();
    }
    return true;
}

void SgTexturingProperty::UpdateMultiTexture() {
    m_bMultiTexture = false;
    // The loop stops at the first map past slot 0. Maps in slots 0 and 6 give true, while a map in
    // slot 0 alone gives false.
    for (unsigned int i = 1; i < m_kMaps.GetSize() && !m_bMultiTexture; ++i)
        m_bMultiTexture = m_kMaps.GetAt(i) != nullptr;
}

SgTexture* SgTexturingProperty::GetBaseTexture() const {
    const Map* pkMap = GetBaseMap();
    return pkMap ? pkMap->GetTexture() : nullptr;
}

SgTexturingProperty::Map* SgTexturingProperty::MakeBaseMap() {
    Map* pkMap = GetBaseMap();
    if (pkMap) return pkMap;
    pkMap = new Map;
    // A new default map becomes the base. If SetMap fails, the map is deleted and null is
    // returned, so the callers set nothing.
    if (pkMap && !SetMap(BASE_INDEX, pkMap)) {
        delete pkMap;
        return nullptr;
    }
    return pkMap;
}

void SgTexturingProperty::SetBaseTexture(SgTexture* pkTexture) {
    // The base map is created first if none exists; SetBaseFilterMode does the same.
    if (Map* pkMap = MakeBaseMap()) pkMap->SetTexture(pkTexture);
}

void SgTexturingProperty::SetBaseFilterMode(FilterMode eFilter) {
    if (Map* pkMap = MakeBaseMap()) pkMap->SetFilterMode(eFilter);
}
