#pragma once
// The dynamic effects that reach an object: lights, projected lights, projected shadows and
// environment maps, each list in ascending order of effect index without duplicates (so that
// equal sets of effects give equal lists), the environment map and fog map in force, and whether
// any texture effect is present. The lists hold no references: effects take themselves out of
// the states cached below the nodes they leave.
#include "Libraries/SgSDK/core/SgRefObject.h"

class SgDynamicEffect;

class SgDynamicEffectState : public SgRefObject {
public:
    // Modes of texture effects.
    enum TextureMode : int {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
    };

    struct ListItem {
        ListItem* m_pkNext;
        SgDynamicEffect* m_pkEffect;
    };

    SgDynamicEffectState() = default;
    // The lists copied item by item, the flag and the two maps.
    SgDynamicEffectState(const SgDynamicEffectState& kState);
    SgDynamicEffectState& operator=(const SgDynamicEffectState&) = delete;
    ~SgDynamicEffectState() override;

    // A light goes into the light list; a texture effect into the list of its mode (an
    // environment map also becomes the environment map, a fog map only the fog map), which sets
    // the texture-effects flag. Null is ignored.
    void AddEffect(SgDynamicEffect* pkEffect);
    // Takes the effect out of its list and clears the environment or fog map when it is that map
    // (another environment map in the list does not take its place). Null is ignored.
    void RemoveEffect(SgDynamicEffect* pkEffect);
    // Same maps and the same effects in the same order in each list.
    bool IsEqual(const SgDynamicEffectState* pkOther) const;

    // Inserts before the first item with a greater index; false when the index is already
    // there or no item could be had.
    static bool AddEffectSorted(ListItem*& rpkList, SgDynamicEffect* pkEffect);
    // Removes the item with the effect's index, if any.
    static void RemoveEffectSorted(ListItem*& rpkList, const SgDynamicEffect* pkEffect);

    bool HasTextureEffects() const { return m_bTextureEffects; }
    const ListItem* GetLightList() const { return m_pkLightList; }
    const ListItem* GetProjectedLightList() const { return m_pkProjLightList; }
    const ListItem* GetProjectedShadowList() const { return m_pkProjShadowList; }
    const ListItem* GetEnvironmentMapList() const { return m_pkEnvMapList; }
    SgDynamicEffect* GetEnvironmentMap() const { return m_pkEnvironmentMap; }
    SgDynamicEffect* GetFogMap() const { return m_pkFogMap; }

private:
    static void FreeList(ListItem*& rpkList);
    static ListItem* CopyList(const ListItem* pkList);
    static bool ListsEqual(const ListItem* pkA, const ListItem* pkB);

    bool m_bTextureEffects = false;
    ListItem* m_pkLightList = nullptr;
    ListItem* m_pkProjLightList = nullptr;
    ListItem* m_pkProjShadowList = nullptr;
    ListItem* m_pkEnvMapList = nullptr;
    SgDynamicEffect* m_pkEnvironmentMap = nullptr;
    SgDynamicEffect* m_pkFogMap = nullptr;
};
