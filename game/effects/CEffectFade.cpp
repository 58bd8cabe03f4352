/*
 * Prepares a scene subtree so it can fade through material alpha, and drives one object's fade
 * from start to removal. Load picks the settings: the node's own section, else the first wildcard
 * match in the shared file. Read layers those settings over the current values. Update is called
 * each frame with the level time; it calls Start when a trigger holds, ends at once for a moving
 * body that is not seen, and steps the delay and fade countdowns. While fading, SetAlpha writes
 * the countdown's fraction into every material of the subtree, preparing the node on the first
 * changed value only.
 */
#include "game/effects/CEffectFade.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskWildcard.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "shell/CVeskSgApplication.h"

namespace {

// The object's property of that kind, replaced first by a clone of its own when another object
// holds it too (the object's list holds one reference; any further one is someone else's).
template <class T>
T* OwnProperty(SgAVObject* pkObject, T* pkProperty) {
    // A count of one is the object's own reference, so the property is changed in place. Above
    // one, a change in place would show on every other holder too.
    if (pkProperty->GetRefCount() <= 1) return pkProperty;
    // The smart pointer holds the clone across the detach and the attach, so it stays alive until
    // the object's list takes its own reference.
    SgPointer<SgProperty> spClone = static_cast<SgProperty*>(pkProperty->Clone());
    pkObject->DetachProperty(pkProperty);
    pkObject->AttachProperty(spClone);
    return static_cast<T*>(spClone.Get());
}

}  // namespace

// Recurses through every child even after a material is found, because each child still needs its
// texturing and vertex colours set. The result is true when any object in the subtree has a
// material.
bool PrepareForFade(SgAVObject* pkObject, bool bPrivateMaterials) {
    if (!pkObject) return false;
    if (auto* pkTexturing = static_cast<SgTexturingProperty*>(pkObject->GetProperty(SgProperty::TEXTURING))) {
        // Only a differing mode is written, so a property that already suits stays shared and is
        // not cloned.
        if (pkTexturing->GetApplyMode() != SgTexturingProperty::DEFAULT_APPLY_MODE)
            OwnProperty(pkObject, pkTexturing)->SetApplyMode(SgTexturingProperty::DEFAULT_APPLY_MODE);
    }
    if (auto* pkColors = static_cast<SgVertexColorProperty*>(pkObject->GetProperty(SgProperty::VERTEX_COLOR))) {
        if (pkColors->GetSourceMode() != SgVertexColorProperty::SOURCE_EMISSIVE ||
            pkColors->GetLightingMode() != SgVertexColorProperty::LIGHTING_E_A_D) {
            // When a clone is made it replaces pkColors, so both setters act on the owned
            // property.
            pkColors = OwnProperty(pkObject, pkColors);
            pkColors->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
            pkColors->SetLightingMode(SgVertexColorProperty::LIGHTING_E_A_D);
        }
    }
    bool bHasMaterial = false;
    if (auto* pkMaterial = static_cast<SgMaterialProperty*>(pkObject->GetProperty(SgProperty::MATERIAL))) {
        bHasMaterial = true;
        // The return value is not needed: owning is what matters, so later alpha writes touch only
        // this object's copy.
        if (bPrivateMaterials) OwnProperty(pkObject, pkMaterial);
    }
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (PrepareForFade(pkNode->GetAt(i), bPrivateMaterials)) bHasMaterial = true;
        }
    }
    return bHasMaterial;
}

void PrepareNodeForFade(SgNode* pkNode) {
    if (!pkNode) return;
    // The existing alpha property is replaced rather than edited, so one shared with other objects
    // keeps its settings.
    pkNode->RemoveProperty(SgProperty::ALPHA);
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetAlphaTesting(false);
    pkNode->AttachProperty(pkAlpha);
    // The subtree gets private materials because SetSubtreeMaterialAlpha later writes into every
    // material in it. A subtree without any material gets the plain white one below, so there is
    // something to fade.
    if (!PrepareForFade(pkNode, true)) {
        auto* pkMaterial = new SgMaterialProperty;
        pkMaterial->SetAmbientColor(SgColor(1, 1, 1));
        pkMaterial->SetDiffuseColor(SgColor(1, 1, 1));
        pkMaterial->SetSpecularColor(SgColor(0, 0, 0));
        pkMaterial->SetEmittance(SgColor(0, 0, 0));
        pkMaterial->SetShineness(10.0f);
        pkMaterial->SetAlpha(1.0f);
        pkNode->AttachProperty(pkMaterial);
    }
    // Called last, so one update covers the new alpha property, any clones and the added material.
    pkNode->UpdateProperties();
}

void SetSubtreeMaterialAlpha(SgAVObject* pkObject, float fAlpha) {
    if (!pkObject) return;
    if (auto* pkMaterial = static_cast<SgMaterialProperty*>(pkObject->GetProperty(SgProperty::MATERIAL)))
        pkMaterial->SetAlpha(fAlpha);
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) SetSubtreeMaterialAlpha(pkNode->GetAt(i), fAlpha);
    }
}

// Returns right after the first section it reads, so a node's own section wins over the shared
// file and only one wildcard section ever applies.
void CEffectFade::Load(CVeskIniFile* pkNodeIni, CVeskSgApplication* pkApplication) {
    if (CVeskIniSection* pkOwn = pkNodeIni ? pkNodeIni->FindSection(SECTION_NAME) : nullptr) {
        Read(pkOwn);
        return;
    }
    const char* pcName = m_spNode ? m_spNode->GetName() : nullptr;
    // An unnamed node cannot be matched by name, so the shared file is not loaded.
    if (!pcName || !*pcName) return;
    const VeskString kPath =
        pkApplication ? pkApplication->GetDataPath("INI", FILE_NAME) : CVeskSgApplication::DataPath("INI", FILE_NAME);
    CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->LoadFile(kPath, false);
    if (!pkFile) return;
    for (int i = 0; i < pkFile->GetSectionCount(); ++i) {
        CVeskIniSection* pkSection = pkFile->GetSection(i);
        if (CVeskWildcard(pkSection->GetString("Wildcard", "")).Match(pcName)) {
            Read(pkSection);
            return;
        }
    }
}

void CEffectFade::Read(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    m_bEnabled = pkSection->GetBool("Enabled", m_bEnabled);
    m_fDelayBeforeFade = pkSection->GetFloat("DelayBeforeFade", m_fDelayBeforeFade);
    m_fFadeTime = pkSection->GetFloat("FadeTime", m_fFadeTime);
    // Clamped so that Start sees 0 and, when there is no delay, finishes at once instead of
    // starting a negative countdown.
    if (m_fFadeTime < 0.0f) m_fFadeTime = 0.0f;
    m_fMaxSimulationTime = pkSection->GetFloat("MaxSimulationTime", m_fMaxSimulationTime);
    m_fMaxTimeSinceFirstCollision = pkSection->GetFloat("MaxTimeSinceFirstCollision", m_fMaxTimeSinceFirstCollision);
    m_bAllowAggressiveRemoval = pkSection->GetBool("AllowAggressiveRemoval", m_bAllowAggressiveRemoval);
    m_fMinInVisibleTime = pkSection->GetFloat("MinInVisibleTime", m_fMinInVisibleTime);
}

void CEffectFade::Start() {
    // Update calls Start every frame while a trigger holds; this guard makes those repeats do
    // nothing once the delay or fade is running.
    if (m_iState != STATE_WAITING || !m_bEnabled || m_bDone) return;
    // A delay of 0 or below skips the delay state. With the defaults (delay 3, fade 8) a start
    // waits 3, then fades over 8.
    if (m_fDelayBeforeFade > 0.0f) {
        m_kCountdown.Reset(m_fDelayBeforeFade);
        m_iState = STATE_DELAY;
    } else if (m_fFadeTime > 0.0f) {
        m_kCountdown.Reset(m_fFadeTime);
        m_iState = STATE_FADING;
    } else {
        m_bDone = true;
    }
}

void CEffectFade::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_bDone) return;
    const float fTime = kInfo.m_fTime;
    // -1 marks a resting body, so movement time is measured only while the body moves.
    const bool bMoving = m_fMovingSince != -1.0f;
    // Example: MaxSimulationTime 20, moving since 5, time 26: 26 - 5 = 21 > 20, so Start is
    // called. A limit of 0 or below turns this check off.
    if (m_fMaxSimulationTime > 0.0f && bMoving && fTime - m_fMovingSince > m_fMaxSimulationTime) Start();
    if (m_fMaxTimeSinceFirstCollision > 0.0f && m_bCollided && fTime - m_fFirstCollisionTime > m_fMaxTimeSinceFirstCollision)
        Start();
    // Removal without fading applies to an enabled moving body that was never drawn, or not drawn
    // for at least MinInVisibleTime. Example: last seen at 10.0, minimum 0.2, time 10.3: 0.3 >=
    // 0.2, so it is done at once.
    if (m_bAllowAggressiveRemoval && m_bEnabled && bMoving &&
        (m_fLastVisibleTime == -1.0f || fTime - m_fLastVisibleTime >= m_fMinInVisibleTime)) {
        m_bDone = true;
        return;
    }
    if (m_iState == STATE_DELAY) {
        // The code treats false from the countdown as run out. The fade starts then, and its first
        // alpha is written on the next frame.
        if (!m_kCountdown.Update(fTime)) {
            m_kCountdown.Reset(m_fFadeTime);
            m_iState = STATE_FADING;
        }
    } else if (m_iState == STATE_FADING) {
        if (m_kCountdown.Update(fTime)) {
            // SetAlpha ignores an unchanged fraction, so a frame with the same value writes
            // nothing.
            SetAlpha(m_kCountdown.GetFraction());
        } else {
            m_bDone = true;
        }
    }
}

void CEffectFade::SetAlpha(float fAlpha) {
    // m_fCurrentAlpha starts at 1, so a first call with 1 neither prepares the node nor writes any
    // material.
    if (fAlpha == m_fCurrentAlpha) return;
    m_fCurrentAlpha = fAlpha;
    SgNode* pkNode = SgDynamicCast<SgNode>(m_spNode.Get());
    if (!m_bPrepared) {
        // The flag is set before preparing, so preparation runs only once even when the bound
        // object is not an SgNode. In that case pkNode is null and the alpha write below does
        // nothing either.
        m_bPrepared = true;
        PrepareNodeForFade(pkNode);
    }
    SetSubtreeMaterialAlpha(pkNode, fAlpha);
}
