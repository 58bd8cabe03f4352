/*
 * Gives a game object run-time lighting and dynamic shadows. Load reads [Lighting] and, for quad
 * or volume types, builds one owned fixed shadow. Update lights the node by the sun and by the
 * lights in range, then runs UpdateShadows. UpdateShadows claims shadows into two slots through
 * Claim: the fixed shadow under a null light, or pooled shadow maps per light. It then refreshes,
 * ticks or drops each slot. Apply and SetShadowsEnabled pass the on/off switch to every slot's
 * shadow.
 */
#include "game/world/CVeskGameObjectLightingProperty.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObject.h"
#include "game/shadows/CVeskSgDynamicProjectedShadowQuad.h"
#include "game/shadows/CVeskSgDynamicShadowVolume.h"
#include "game/shadows/CVeskSgRealDynamicShadowMap.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "shell/CVeskSgApplication.h"

namespace {

constexpr const char* SECTION = "Lighting";

// A shadow of the pool handed back at once: free, without node or renderer, hidden.
void ReleaseNow(CVeskSgDynamicShadow* pkShadow) {
    // Returns a pooled shadow to a free state at once, without waiting for it to fade.
    pkShadow->m_iState = CVeskSgDynamicShadow::STATE_FREE;
    pkShadow->m_fFade = 0.0f;
    pkShadow->m_pkRenderer = nullptr;
    pkShadow->m_pkCasterNode = nullptr;
    pkShadow->Hide();
}

}  // namespace

CVeskGameObjectLightingProperty::CVeskGameObjectLightingProperty(SgAVObject* pkNode, CVeskSgShadowRenderer* pkShadowRenderer,
                                                                 CVeskGameObject* pkCaster)
    : m_pkShadowRenderer(pkShadowRenderer), m_pkNode(pkNode), m_kShadowPlane(SgPoint3(0.0f, 0.0f, 1.0f), 0.1f) {
    // The caster is kept as an object reference and cast back when a shadow needs it.
    m_kCaster = static_cast<CVeskObjectWithRefProp*>(pkCaster);
}

CVeskGameObjectLightingProperty::~CVeskGameObjectLightingProperty() { ClearSlots(); }

void CVeskGameObjectLightingProperty::ClearSlots() {
    for (Slot& kSlot : m_akSlots) {
        // The fixed shadow belongs to the unique pointer, so it is not released; only pooled maps
        // go back to the pool.
        if (kSlot.m_pkShadow && kSlot.m_pkShadow != m_pkFixedShadow.get()) ReleaseNow(kSlot.m_pkShadow);
        kSlot = Slot();
    }
}

void CVeskGameObjectLightingProperty::Load(CVeskIniFile* pkIni) {
    const CVeskIniSection* pkSection = pkIni ? pkIni->FindSection(SECTION) : nullptr;
    const auto kString = [pkSection](const char* pcKey, const char* pcDefault) {
        return pkSection ? VeskIniSectionGetString(pkSection, pcKey, pcDefault) : VeskString(pcDefault);
    };
    // Clamped to 0..2: "5" gives 2, "-1" gives 0, and text that is not a number gives 0, meaning
    // no shadow maps.
    m_iMaxNumShadows = std::clamp(std::atoi(kString("MaxNumShadows", "0").GetText()), 0, SLOT_COUNT);
    // Only exactly 1 turns run-time lighting on.
    m_bReceiveRuntimeLighting = std::atoi(kString("ReceiveRuntimeVantrelLighting", "0").GetText()) == 1;
    const VeskString kMode = kString("ShadowMode", "DynamicTexture");
    // Any other mode name keeps the previous mode.
    if (strcasecmp(kMode.GetText(), "DynamicTexture") == 0) {
        m_iShadowMode = 0;
    } else if (strcasecmp(kMode.GetText(), "Quad") == 0) {
        m_iShadowMode = 1;
    }
    const VeskString kType = kString("ShadowType", "Volume");
    // An unknown type name keeps the previous type.
    if (strcasecmp(kType.GetText(), "Map") == 0) {
        m_iShadowType = SHADOW_MAP;
    } else if (strcasecmp(kType.GetText(), "Quad") == 0) {
        m_iShadowType = SHADOW_QUAD;
    } else if (strcasecmp(kType.GetText(), "Volume") == 0) {
        m_iShadowType = SHADOW_VOLUME;
    }
    m_fCasterWidth = static_cast<float>(std::atof(kString("FakeShadowMapCasterWidth", "25").GetText()));
    // The length is read from the "Height" key.
    m_fCasterLength = static_cast<float>(std::atof(kString("FakeShadowMapCasterHeight", "53").GetText()));
    const VeskString kTextureName = kString("FakeShadowMapURL", "");
    const VeskString kShadowVrf = kString("ShadowVrf", "shadow.vrf");
    const VeskString kShadowNode = kString("ShadowNodeName", "ShadowNode");
    const float fMinHeight = static_cast<float>(std::atof(kString("ShadowMinHeight", "40").GetText()));
    const float fMaxHeight = static_cast<float>(std::atof(kString("ShadowMaxHeight", "100").GetText()));

    // The slots are cleared before the reset because ClearSlots compares each slot with the fixed
    // shadow to skip it; reset first, a slot would keep a freed pointer.
    ClearSlots();
    m_pkFixedShadow.reset();
    // Shadow maps need no fixed shadow, since they come from the renderer's pool every frame.
    if (!pkSection || (m_iShadowType != SHADOW_QUAD && m_iShadowType != SHADOW_VOLUME)) return;
    SgTexture* pkTexture = nullptr;
    // A texture is looked up only when a name is given and a renderer exists; otherwise the shadow
    // gets null.
    if (!kTextureName.IsEmpty() && m_pkShadowRenderer) {
        pkTexture = m_pkShadowRenderer->GetTextureCache()->GetTexture(
            CVeskSgApplication::DataPath("Bitmaps", kTextureName.GetText()).GetText());
    }
    CVeskGameObject* pkCaster = static_cast<CVeskGameObject*>(m_kCaster.Get());
    if (m_iShadowType == SHADOW_QUAD) {
        auto* pkQuad = new CVeskSgDynamicProjectedShadowQuad(pkTexture, pkCaster);
        pkQuad->m_fWidth = m_fCasterWidth;
        pkQuad->m_fLength = m_fCasterLength;
        m_pkFixedShadow.reset(pkQuad);
    } else {
        auto* pkVolume = new CVeskSgDynamicShadowVolume(kShadowVrf, kShadowNode, fMinHeight, fMaxHeight, pkTexture, pkCaster);
        pkVolume->m_fWidth = m_fCasterWidth;
        pkVolume->m_fLength = m_fCasterLength;
        m_pkFixedShadow.reset(pkVolume);
    }
}

template <class Maker>
void CVeskGameObjectLightingProperty::Claim(SgDynamicEffect* pkLight, int iSlots, uint32_t uiFrame, Maker kMake) {
    // First pass: a slot already holding this light is only re-stamped, so each light occupies at
    // most one slot.
    for (int i = 0; i < iSlots; ++i) {
        if (m_akSlots[i].m_pkShadow && m_akSlots[i].m_pkLight == pkLight) {
            m_akSlots[i].m_uiStamp = uiFrame;
            return;
        }
    }
    // Second pass: the first empty slot among the first iSlots is filled. With iSlots 0, or no
    // empty slot, nothing is claimed.
    for (int i = 0; i < iSlots; ++i) {
        Slot& kSlot = m_akSlots[i];
        if (kSlot.m_pkShadow) continue;
        CVeskSgDynamicShadow* pkShadow = kMake();
        // An empty pool leaves the slot empty.
        if (!pkShadow) return;
        kSlot.m_pkShadow = pkShadow;
        kSlot.m_pkLight = pkLight;
        kSlot.m_uiStamp = uiFrame;
        pkShadow->Attach(m_pkNode, m_pkShadowRenderer);
        pkShadow->m_kGroundPlane = m_kShadowPlane;
        pkShadow->m_iShadowMode = m_iShadowMode;
        pkShadow->m_bEnabled = m_bShadowsEnabled;
        pkShadow->SetEnabled(m_bShadowsEnabled);
        m_pkShadowNode = m_pkNode;
        return;
    }
}

void CVeskGameObjectLightingProperty::UpdateShadows(float fDt) {
    if (!m_pkShadowRenderer) return;
    const uint32_t uiFrame = m_pkShadowRenderer->GetFrame();
    if (m_bShadowsEnabled) {
        if (m_iShadowType == SHADOW_MAP) {
            CVeskGameObject* pkCaster = static_cast<CVeskGameObject*>(m_kCaster.Get());
            const auto kMap = [this, pkCaster]() -> CVeskSgDynamicShadow* {
                CVeskSgRealDynamicShadowMap* pkMap = m_pkShadowRenderer->GetFreeShadowMap(m_pkShadowRenderer->GetRenderer(), pkCaster);
                // A pooled map may have served another object before: it draws this caster now.
                if (pkMap) pkMap->SetCaster(pkCaster);
                return pkMap;
            };
            SgLight* pkSun = m_pkShadowRenderer->GetSunLight(0);
            // The sun is claimed before the other lights, so it gets the first free slot, and only
            // on objects lit above the threshold.
            if (pkSun && m_fLightLevel > SUN_MAP_LEVEL) Claim(pkSun, m_iMaxNumShadows, uiFrame, kMap);
            for (const CVeskSgShadowLightEntry* pkEntry : m_pkShadowRenderer->m_kShadowLightList) {
                if (pkEntry && pkEntry->m_pkLight && pkEntry->m_bCastsShadowMaps && pkEntry->IsInRange(m_pkNode)) {
                    Claim(pkEntry->m_pkLight, m_iMaxNumShadows, uiFrame, kMap);
                }
            }
        } else if (m_pkFixedShadow) {
            // The fixed shadow sits under a null light, so after its first claim the first pass
            // finds it and only re-stamps it.
            Claim(nullptr, SLOT_COUNT, uiFrame, [this]() { return m_pkFixedShadow.get(); });
        }
    }
    for (Slot& kSlot : m_akSlots) {
        CVeskSgDynamicShadow* pkShadow = kSlot.m_pkShadow;
        if (!pkShadow) continue;
        pkShadow->m_fLightAngle = m_fLightAngle;
        // A shadow claimed this frame is refreshed. An unclaimed one empties its slot once it
        // reports itself stale, and until then it keeps fading.
        if (kSlot.m_uiStamp == uiFrame) {
            pkShadow->Refresh();
        } else if (pkShadow->CheckStale()) {
            kSlot = Slot();
            continue;
        }
        // The fixed shadow has no light, so its light position is left as it was.
        if (kSlot.m_pkLight) pkShadow->m_kLightPosition = kSlot.m_pkLight->GetWorldTranslate();
        pkShadow->Tick(fDt);
    }
}

void CVeskGameObjectLightingProperty::Update(const CVeskGameFrameInfo& kInfo) {
    // The node is lit only when it is lit this frame, receives run-time lighting, and both the
    // renderer and the node exist.
    if (m_bLitThisFrame && m_bReceiveRuntimeLighting && m_pkShadowRenderer && m_pkNode) {
        m_pkShadowRenderer->LightBySun(m_pkNode, m_fLightLevel);
        // Lights can be attached only to a node, so other objects get only the sun.
        if (SgNode* pkNode = SgDynamicCast<SgNode>(m_pkNode)) {
            for (const CVeskSgShadowLightEntry* pkEntry : m_pkShadowRenderer->m_kLightList) {
                if (pkEntry && pkEntry->m_pkLight && pkEntry->m_bLightsObjects && pkEntry->IsInRange(m_pkNode)) {
                    pkEntry->m_pkLight->AttachAffectedNode(pkNode);
                }
            }
        }
    }
    // Shadows are updated every frame, whether or not lighting ran.
    UpdateShadows(kInfo.m_fFrameStep);
}

void CVeskGameObjectLightingProperty::PassSwitch(bool bOn) {
    for (Slot& kSlot : m_akSlots) {
        if (!kSlot.m_pkShadow) continue;
        kSlot.m_pkShadow->m_bEnabled = bOn;
        kSlot.m_pkShadow->SetEnabled(bOn);
    }
}

void CVeskGameObjectLightingProperty::Apply() {
    if (m_bEnabled) {
        PassSwitch(m_bShadowsEnabled);
        return;
    }
    // Disabling also clears the shadow switch, so enabling again keeps shadows off until
    // SetShadowsEnabled turns them on.
    m_bLitThisFrame = false;
    m_bShadowsEnabled = false;
    PassSwitch(false);
}

void CVeskGameObjectLightingProperty::SetShadowsEnabled(bool bOn) {
    m_bShadowsEnabled = bOn;
    PassSwitch(bOn);
}

void CVeskGameObjectLightingProperty::SetShadowCaster(CVeskGameObject* pkCaster) {
    m_kCaster = static_cast<CVeskObjectWithRefProp*>(pkCaster);
    // The fixed shadow follows the new caster at once; maps pick it up when they are next taken
    // from the pool.
    if (m_pkFixedShadow) m_pkFixedShadow->SetCaster(pkCaster);
}
