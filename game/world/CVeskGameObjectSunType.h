#pragma once
// The sun of a level: a node whose first child is a light becomes the level's sun, registered with
// the level's shadow renderer, which lights and shadows the world with it. Vehicles' lighting
// makes the sun of a track from its "Sun" settings through CreateSunForLight.
#include <cstdint>

#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskIniFile;
class CVeskSgShadowRenderer;
class SgLight;

class CVeskGameObjectSun : public CVeskGameObject {
public:
    // Registers the light as the renderer's sun with the flags.
    CVeskGameObjectSun(const VeskString& kName, CVeskGameObjectType* pkType, CVeskSgShadowRenderer* pkRenderer,
                       SgLight* pkLight, uint32_t uiFlags);
    ~CVeskGameObjectSun() override;

    // The sun leaves the renderer with its level: a suspended level may already have replaced
    // the renderer it was registered with.
    void OnRemovedFromLevel() override;

    CVeskSgShadowRenderer* GetShadowRenderer() const { return m_pkShadowRenderer; }

private:
    CVeskSgShadowRenderer* m_pkShadowRenderer;
};

class CVeskGameObjectSunType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Sun";
    // The shadow renderer's flags that [LIGHTING] keys of a sun node switch on.
    static constexpr uint32_t FLAG_DYNAMIC = 0x2;
    static constexpr uint32_t FLAG_CAST_RUNTIME_SHADOW_MAPS = 0x40000;
    static constexpr uint32_t FLAG_CAST_RUNTIME_LIGHTING_ON_DYNAMIC = 0x80000;
    static constexpr uint32_t FLAG_CAST_RUNTIME_LIGHTING_ON_STATIC = 0x100000;

    CVeskGameObjectSunType();
    ~CVeskGameObjectSunType() override;

    // Only for a node whose first child is a light.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;

    // The flags of the [LIGHTING] keys that read exactly 1.
    static uint32_t ReadLightingFlags(CVeskIniFile* pkIni);
};

// A sun object of the level's "Sun" type for the light; the light no longer lights the nodes it
// listed. Null when the level has no such type.
CVeskGameObjectSun* CreateSunForLight(SgLight* pkLight, int iFlags, const CVeskGameFrameInfo& kInfo);
